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

namespace smoketest {

// Set in the other run's environment: that run says its data location and
// ends before any test of it runs (sayDataLocation.cpp), so it is a helper
// of the run that asked, not a run of test cases of its own.
inline constexpr char kSayDataLocation[] = "QUORIX_TEST_SAY_DATA_LOCATION";

inline QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// The data location the other run said, or what it printed instead.
inline QString dataLocationOfAnotherRun()
{
    const QString registered = qEnvironmentVariable("QUORIX_TEST_HOME");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), registered);
    for (const char* name : {"DATA", "CONFIG", "CACHE"}) {
        environment.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(name)),
                           registered + QLatin1Char('/') + QString::fromLatin1(name).toLower());
    }
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), registered + QStringLiteral("/run"));
    environment.insert(QLatin1String(kSayDataLocation), QStringLiteral("1"));
    QProcess other;
    other.setProcessEnvironment(environment);
    other.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!other.waitForFinished(60000))
        return QStringLiteral("(no end within 60 s)");
    const QString said = QString::fromLocal8Bit(other.readAllStandardOutput());
    const int at = said.indexOf(QStringLiteral("data location: "));
    if (at < 0)
        return said + QString::fromLocal8Bit(other.readAllStandardError());
    return said.mid(at + 15).section(QLatin1Char('\n'), 0, 0);
}

} // namespace smoketest
