// The tray's menu driven with xdotool; see trayMenu.h.

#include "trayMenu.h"

#include "quorixProcess.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>

bool TrayMenu::open()
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"),
                                             QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                             QStringLiteral("^panel$"), QStringLiteral("getwindowgeometry"),
                                             QStringLiteral("--shell")});
    if (!search.waitForFinished(30000) || search.exitCode() != 0)
        return false;
    QMap<QByteArray, int> geometry;
    for (const QByteArray& line : search.readAllStandardOutput().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            geometry.insert(line.left(equals), line.mid(equals + 1).trimmed().toInt());
    }
    const int height = geometry.value("HEIGHT");
    m_x = QString::number(geometry.value("X") + geometry.value("WIDTH") - height / 2);
    m_y = QString::number(geometry.value("Y") + height / 2);
    return click();
}

bool TrayMenu::quit(QuorixProcess& program)
{
    for (int attempt = 0; attempt < 5 && program.isRunning(); ++attempt) {
        if (attempt > 0)
            click();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"),
                                                      QStringLiteral("50"), QStringLiteral("Up"),
                                                      QStringLiteral("Return")});
        program.process().waitForFinished(5000);
    }
    return !program.isRunning();
}

bool TrayMenu::click()
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), m_x, m_y,
                                                         QStringLiteral("click"), QStringLiteral("3")})
        == 0;
}
