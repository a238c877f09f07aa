#pragma once
// Another run of this test program, started as ctest starts it (HOME and the
// XDG folders at the home its registration names) while this one runs, and
// asked for the data location it was given: the smoke tests hold every run to
// a home of its own.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace smoketest {

inline QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// What the run asked for by `arguments` prints, read back by dataLocationOfAnotherRun().
inline void sayDataLocation()
{
    std::printf("data location: %s\n", qPrintable(dataLocation()));
    std::fflush(stdout);
}

// The data location the other run said, or what it printed instead.
inline QString dataLocationOfAnotherRun(const QStringList& arguments)
{
    const QString registered = qEnvironmentVariable("QUORIX_TEST_HOME");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), registered);
    for (const char* name : {"DATA", "CONFIG", "CACHE"}) {
        environment.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(name)),
                           registered + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), registered + QStringLiteral("/run"));
    QProcess other;
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(), arguments);
    if (!other.waitForFinished(60000))
        return QStringLiteral("(no end within 60 s)");
    const QString said = QString::fromLocal8Bit(other.readAllStandardOutput());
    const int at = said.indexOf(QStringLiteral("data location: "));
    if (at < 0)
        return said;
    return said.mid(at + 15).section(QLatin1Char('\n'), 0, 0);
}

} // namespace smoketest
