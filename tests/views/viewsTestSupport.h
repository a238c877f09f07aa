// Small helpers shared by the view tests: synthetic mouse and hover events
// sent the way the window system delivers them to a widget.
#pragma once

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace viewsTest {

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void press(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) { sendMouse(w, QEvent::MouseButtonPress, pos, b, b); }
inline void move(QWidget* w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton) { sendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held); }
inline void release(QWidget* w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) { sendMouse(w, QEvent::MouseButtonRelease, pos, b, Qt::NoButton); }

inline void enter(QWidget* w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(w->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(w, &e);
}

inline void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

}  // namespace viewsTest
