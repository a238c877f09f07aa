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
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void dialogButtonStyle::install()
{
    if (qobject_cast<dialogButtonStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new dialogButtonStyle(QApplication::style()->objectName()));
}
