/*
 * A frameless, always-on-top tool dialog, drawn as a dark rounded panel with a drop shadow and an
 * optional triangle pointing at its anchor. The constructor sets up the translucency, the shadow
 * and a filter on itself that hides the panel when it loses activation. setContentWidget places
 * the content inside the painted body, with margins that follow the arrow direction. The caller
 * sizes the panel and sets the arrow's x before showing it, and paintEvent reads both.
 */
#include "ArrowWidget.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

ArrowWidget::ArrowWidget(int direction, QWidget* parent)
    : QDialog(parent)
{
    // The translucent background leaves the 15-pixel band around the painted body clear, so only
    // the body, its arrow and the shadow show.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    setWindowOpacity(0.9);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::gray);
    shadow->setBlurRadius(15);
    setGraphicsEffect(shadow);
    // The dialog filters its own events so that a WindowDeactivate, such as a click elsewhere,
    // closes it like a popup.
    installEventFilter(this);
    m_direction = direction;
}

ArrowWidget::~ArrowWidget() = default;

void ArrowWidget::setSize(int width, int height)
{
    setFixedSize(width, height);
}

void ArrowWidget::setArrowX(int x)
{
    m_arrowX = x;
}

void ArrowWidget::setContentWidget(QWidget* content)
{
    // The layout is created with this as its parent, so this method is meant to be called once per
    // panel.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(content);
    layout->setSpacing(0);
    // The top margin of 25 for direction 0 matches the body, which starts at y 25 below the arrow.
    // Otherwise the content gets an even 15.
    layout->setContentsMargins(15, m_direction == 0 ? 25 : 15, 15, 15);
}

bool ArrowWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate)
        hide();
    return QDialog::eventFilter(watched, event);
}

void ArrowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20, 255));

    const int ax = m_arrowX;
    const int w = width();
    const int h = height();
    QPainterPath path;
    if (m_direction == 0) {
        // With the default arrowX of 50, the triangle's base runs from x 50 to 65 at y 25, and its
        // tip is at (57, 15), just over the body's top edge.
        path.addPolygon(QPolygonF({QPointF(ax, 25), QPointF(ax + 7, 15), QPointF(ax + 15, 25)}));
        path.addRoundedRect(QRectF(15, 25, w - 30, h - 40), 5, 5);
    } else if (m_direction == 1) {
        // The arrow hangs from the bottom: its base is at h - 15, where the body ends, and its tip
        // is at h.
        path.addPolygon(QPolygonF({QPointF(ax, h - 15), QPointF(ax + 7, h), QPointF(ax + 15, h - 15)}));
        path.addRoundedRect(QRectF(15, 15, w - 30, h - 30), 5, 5);
    } else {
        path.addRoundedRect(QRectF(15, 15, w - 30, h - 30), 5, 5);
    }
    painter.drawPath(path);
}
