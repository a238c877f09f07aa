#pragma once
// The program's style: the desktop's own, except that the buttons of Qt's
// dialogs (file dialogs, message boxes) carry no icon. With one, Qt's styles
// place a right-to-left label from the wrong side, so the text lands past
// the button's left edge, and a button relabelled after the dialog was laid
// out (a file dialog's "Open" turned "Choose") has no room for icon and text.
// A push button also asks for a few pixels more than the desktop's style
// gives, so a long translation keeps some room inside the button's border.

#include <QProxyStyle>

class dialogButtonStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the style of that key (QStyleFactory), the desktop's when empty.
    explicit dialogButtonStyle(const QString& baseKey = QString());

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // Makes it the application's style, over the one it has.
    static void install();
};
