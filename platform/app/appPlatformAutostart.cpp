#include "appPlatformAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One argument of an Exec key. Inside double quotes the characters ", `, $
// and \ take a backslash; then the whole value is a string value, whose own
// escape rule doubles every backslash; and % starts a field code, so it is
// doubled too.
QString quoteExecArgument(const QString& arg)
{
    QString quoted;
    quoted.reserve(arg.size() + 8);
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A path as a plain string value (TryExec): backslashes doubled, blanks and
// tabs escaped, so a reader's trimming around '=' cannot change it.
QString escapeStringValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char(' '))
            escaped += QLatin1String("\\s");
        else if (c == QLatin1Char('\t'))
            escaped += QLatin1String("\\t");
        else
            escaped += c;
    }
    return escaped;
}

bool fitsOnOneLine(const QString& s)
{
    return !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')) && !s.contains(QChar(0));
}

} // namespace

namespace appPlatform {

QString autostartEntryPath(const QString& appName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + appName + QStringLiteral(".desktop");
}

QString desktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList parts;
    for (const QString& s : QStringList(program) + arguments) {
        if (!fitsOnOneLine(s))
            return QString();
        parts << quoteExecArgument(s);
    }
    return parts.join(QLatin1Char(' '));
}

QString installedLauncher(const QString& program)
{
    const QFileInfo info(program);
    const QString launcher = QDir::cleanPath(info.absolutePath() + QStringLiteral("/../../bin/") + info.fileName());
    const QString target = info.canonicalFilePath();
    // Only a launcher that leads to this very file: a program of the same name
    // that happens to lie there is another program.
    if (!target.isEmpty() && QFileInfo(launcher).canonicalFilePath() == target)
        return launcher;
    return program;
}

bool writeAutostartEntry(const QString& appName, const QString& program, const QStringList& arguments)
{
    const QString started = installedLauncher(program);
    const QString exec = desktopExecLine(started, arguments);
    if (exec.isEmpty() || appName.isEmpty() || !fitsOnOneLine(appName) || appName.contains(QLatin1Char('/')))
        return false;
    const QString path = autostartEntryPath(appName);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // TryExec names the same program, so that once it is removed (the package
    // uninstalled) the desktop skips the entry instead of failing to start it.
    const QString entry = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=%1\n"
        "TryExec=%2\n"
        "Exec=%3\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n").arg(appName, escapeStringValue(started), exec);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = entry.toUtf8();
    // commit() would put a file cut short by a failed last flush in place of
    // the old entry: the bytes must be on disk first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool removeAutostartEntry(const QString& appName)
{
    QFile file(autostartEntryPath(appName));
    return !file.exists() || file.remove();
}

} // namespace appPlatform
