#pragma once
// The look the settings dialogs' own title bars share.

#include <QString>

namespace titleBarStyle {

// The close button at the right of the title bar (20 x 20).
inline QString closeButton()
{
    return QStringLiteral("QPushButton{border-image:url(:/images/mainpage/closeWindowDef.png);}"
                          "QPushButton:hover,QPushButton:pressed{border-image:url(:/images/mainpage/closeWindowSel.png);}");
}

} // namespace titleBarStyle
