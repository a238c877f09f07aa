#pragma once
// A test that ctest starts runs in a home of its own, made fresh for the run
// inside the folder its registration names (QUORIX_TEST_HOME, which HOME is
// set to): two runs of one build's tests side by side (the test command
// beside scripts/test-under-load.sh, or two people's) never share a data
// folder, a profile file, ProfileConfig.ini or Qt's runtime folder, which a
// test's set-up empties and fills as its own. Made before the application
// object reads any of them; removed when the run ends. A test started by hand
// with another HOME keeps that one.

#include <QByteArray>
#include <QDir>
#include <QString>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

namespace quorixtest {

class RunHome
{
public:
    RunHome()
    {
        const QByteArray registered = qgetenv("QUORIX_TEST_HOME");
        if (registered.isEmpty() || qgetenv("HOME") != registered)
            return;
        const QByteArray runs = registered + "/runs";
        if (::mkdir(runs.constData(), 0700) != 0 && !QDir(QString::fromLocal8Bit(runs)).exists())
            return;
        std::string made = runs.toStdString() + "/XXXXXX";
        if (!::mkdtemp(made.data()))
            return;
        m_path = QByteArray::fromStdString(made);
        // Qt wants its runtime folder private.
        if (::mkdir((m_path + "/run").constData(), 0700) != 0)
            return;
        qputenv("HOME", m_path);
        qputenv("XDG_DATA_HOME", m_path + "/data");
        qputenv("XDG_CONFIG_HOME", m_path + "/config");
        qputenv("XDG_CACHE_HOME", m_path + "/cache");
        qputenv("XDG_RUNTIME_DIR", m_path + "/run");
    }
    ~RunHome()
    {
        if (!m_path.isEmpty())
            QDir(QString::fromLocal8Bit(m_path)).removeRecursively();
    }
    RunHome(const RunHome&) = delete;
    RunHome& operator=(const RunHome&) = delete;

private:
    QByteArray m_path;
};

} // namespace quorixtest
