#pragma once
// Small helpers for the forms that are written by hand in the shape of
// Designer forms (settings dialog, firmware dialog, home page): one named
// widget, one styled-panel frame, one box layout, each a line.

#include <QBoxLayout>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <initializer_list>

namespace formBuild {

template <typename W>
W* named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Every frame of the forms has the styled-panel shape with a raised shadow;
// its style sheet decides what is drawn.
inline QFrame* frame(QWidget* parent, const char* name, const QString& style = QString())
{
    auto* f = named<QFrame>(parent, name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    if (!style.isEmpty())
        f->setStyleSheet(style);
    return f;
}

// Margins left, top, right, bottom; -1 keeps the forms' default of 11.
template <typename L>
L* box(QWidget* parent, const char* name, int spacing, std::initializer_list<int> margins)
{
    auto* l = new L(parent);
    l->setObjectName(QLatin1String(name));
    l->setSpacing(spacing);
    const int* v = margins.begin();
    auto m = [](int x) { return x < 0 ? 11 : x; };
    l->setContentsMargins(m(v[0]), m(v[1]), m(v[2]), m(v[3]));
    return l;
}

// A style-sheet url() of a file path, quoted, so a path with blanks,
// parentheses or quotes stays one url.
inline QString quotedUrl(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    path.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1String("url(\"") + path + QLatin1String("\")");
}

// Takes the first n items out of a layout; their widgets leave their parent
// at once and are deleted at the next return to the event loop.
inline void removeFirstItems(QLayout* layout, int n)
{
    for (int i = 0; i < n; ++i) {
        QLayoutItem* item = layout->takeAt(0);
        if (!item)
            return;
        if (QWidget* w = item->widget()) {
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}

// Each button keeps its form's compact width unless its label, with the
// padding its style sheet gives it, needs more in the current language.
inline void fitButtonWidths(std::initializer_list<QPushButton*> buttons, int compact)
{
    for (QPushButton* button : buttons) {
        if (button)
            button->setMaximumWidth(qMax(compact, button->sizeHint().width()));
    }
}

} // namespace formBuild
