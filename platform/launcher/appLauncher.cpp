#include "appLauncher.h"

#include "processSpawn.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

// The desktop's openers in the order they are tried: the freedesktop.org one
// first, then those of desktops that come without it.
const struct {
    const char* program;
    const char* command;  // a first argument it needs, or null
} kOpeners[] = {
    {"xdg-open", nullptr}, {"gio", "open"},        {"kde-open5", nullptr},
    {"kde-open", nullptr}, {"exo-open", nullptr},  {"gnome-open", nullptr},
};

} // namespace

appLauncher::appLauncher(processSpawn::failureReport report)
    : m_report(std::move(report))
{
}

appLauncher::~appLauncher() = default;

void appLauncher::fail(const QString& what, const QString& target, const QString& reason) const
{
    processSpawn::tell(m_report, what, target, reason);
}

// Hands `target` to the first opener there is, started like any program so
// that it and what it opens inherit nothing of ours. False, said to the
// report, when there is none or it is refused.
bool appLauncher::openWithDesktop(const QString& target, const QString& failure) const
{
    for (const auto& opener : kOpeners) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(opener.program));
        if (program.isEmpty())
            continue;
        QStringList arguments;
        if (opener.command)
            arguments << QLatin1String(opener.command);
        arguments << target;
        QString error;
        if (processSpawn::startDetached(program, arguments, m_report, failure, &error))
            return true;
        fail(failure, target, error);
        return false;
    }
    fail(failure, target, QStringLiteral("no program to open it with"));
    return false;
}

bool appLauncher::launch(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A relative path would name whatever lies under the program's working
    // directory at the moment of the press.
    const QFileInfo info(path);
    if (info.isRelative()) {
        // Said as a line without a reason: "<what>: <path>".
        fail(QStringLiteral("Application not opened, its path is not absolute"), path, QString());
        return false;
    }
    if (!info.isFile() || !info.isExecutable())
        return openWithDesktop(path, QStringLiteral("File not opened"));
    QString error;
    if (processSpawn::startDetached(path, QStringList(), m_report, QStringLiteral("Application not started"), &error))
        return true;
    fail(QStringLiteral("Application not started"), path, error);
    return false;
}

bool appLauncher::openUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    return openWithDesktop(url.toString(QUrl::FullyEncoded), QStringLiteral("Link not opened"));
}
