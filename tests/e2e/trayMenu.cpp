// The tray's menu driven with xdotool; see trayMenu.h.

#include "trayMenu.h"

#include "quorixProcess.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>

// Runs "xdotool search --sync <search> getwindowgeometry --shell" and reads its KEY=value lines
// into a map. A key the output lacks reads as 0, so any run that ends with code 0 within the 30 s
// gives a rectangle.
std::optional<QRect> xdotoolWindowGeometry(const QStringList& search)
{
    QProcess xdotool;
    const QStringList arguments = QStringList{QStringLiteral("search"), QStringLiteral("--sync")} + search
                                  + QStringList{QStringLiteral("getwindowgeometry"), QStringLiteral("--shell")};
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(30000) || xdotool.exitCode() != 0)
        return std::nullopt;
    QMap<QByteArray, int> geometry;
    for (const QByteArray& line : xdotool.readAllStandardOutput().split('\n')) {
        const int equals = line.indexOf('=');
        // A position above 0 skips lines with no '=' or no key, such as the empty piece after the
        // last newline.
        if (equals > 0)
            geometry.insert(line.left(equals), line.mid(equals + 1).trimmed().toInt());
    }
    return QRect(geometry.value("X"), geometry.value("Y"), geometry.value("WIDTH"), geometry.value("HEIGHT"));
}

bool TrayMenu::open()
{
    const std::optional<QRect> panel = xdotoolWindowGeometry(
        {QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^panel$")});
    if (!panel)
        return false;
    const int height = panel->height();
    // The icon is taken as a square at the right end of the panel: its centre lies half the
    // panel's height in from the right edge and half way down. A panel at (1000, 0), 200 wide and
    // 24 high, gives the point (1188, 12).
    m_x = QString::number(panel->x() + panel->width() - height / 2);
    m_y = QString::number(panel->y() + height / 2);
    return click();
}

bool TrayMenu::quit(QuorixProcess& program)
{
    // The first try uses the menu that open() left showing; each later one right-clicks again
    // first, in case the menu or the keys were lost. That makes at most five tries of up to 5 s
    // each.
    for (int attempt = 0; attempt < 5 && program.isRunning(); ++attempt) {
        if (attempt > 0)
            click();
        // Up, then Return, chooses an entry of the open menu with the keyboard, 50 ms between
        // keys.
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                                      QStringLiteral("50"), QStringLiteral("Up"),
                                                      QStringLiteral("Return")});
        program.process().waitForFinished(5000);
    }
    return !program.isRunning();
}

// A right-click (button 3) at the point open() worked out; before open() both coordinates are
// empty.
bool TrayMenu::click()
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), m_x, m_y,
                                                         QStringLiteral("click"), QStringLiteral("3")})
        == 0;
}
