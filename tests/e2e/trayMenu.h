#pragma once
// The tray's "Quit", the last entry of the icon's menu, chosen with the
// pointer and the keyboard as a user does, under a real X server whose tray
// host is trayer (tests/frame/with_tray.sh): trayer's panel holds the one
// icon. Opening the menu and choosing are taken again should one be lost on
// the way.

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QuorixProcess;

// The place and size of the window an xdotool search finds (the arguments
// after "search"); nothing when none is found within 30 s.
std::optional<QRect> xdotoolWindowGeometry(const QStringList& search);

class TrayMenu
{
public:
    // Right-clicks the icon; false when trayer's panel is not found.
    bool open();
    // Chooses "Quit" and waits for the program to end; true once it has.
    bool quit(QuorixProcess& program);

private:
    bool click();
    QString m_x, m_y;
};
