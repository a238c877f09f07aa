// See dialogButtonStyle.h.

#include "dialogButtonStyle.h"

#include <QApplication>

dialogButtonStyle::dialogButtonStyle(const QString& baseKey)
    : QProxyStyle(baseKey)
{
}

int dialogButtonStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const
{
    // Returning zero makes Qt's dialog button boxes build their buttons without icons.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace {
// Room added on each side of a push button's label.
const int kLabelRoom = 5;
} // namespace

QSize dialogButtonStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                          const QWidget* widget) const
{
    QSize needed = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Only push buttons grow, by kLabelRoom on each side. A width of 80 from the base style
    // becomes 90.
    if (type == CT_PushButton)
        needed.rwidth() += 2 * kLabelRoom;
    return needed;
}

void dialogButtonStyle::install()
{
    // An existing dialogButtonStyle is kept, so calling install twice does not stack one proxy
    // over another.
    if (qobject_cast<dialogButtonStyle*>(QApplication::style()))
        return;
    // The base key is the current style's object name, so the proxy wraps the same desktop style.
    // QApplication takes ownership of the new style.
    QApplication::setStyle(new dialogButtonStyle(QApplication::style()->objectName()));
}
