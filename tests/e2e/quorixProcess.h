#pragma once
// The real program as a child process on simulated keyboards (the preload
// build of hidsim), offscreen, with home and data folders of its own that go
// away with this object. What the program writes to the keyboards is read
// back from the HIDSIM_WRITTEN record; key presses go in through the control
// FIFO. The program is the build's, or the one QUORIX_E2E_PROGRAM names (an
// installed copy, tests/install/).

#include "hidsim.h"

#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <vector>

class QuorixProcess
{
public:
    struct Report {
        int keyboard;                  // hidsim keyboard id, 1, 2, ...
        hidsim::Written written;
    };
    using Reports = std::vector<Report>;

    // `keyboards` is the HIDSIM_KEYBOARDS text.
    explicit QuorixProcess(const QString& keyboards);
    ~QuorixProcess();                  // kills the program if it still runs

    // Off: no HIDSIM_WRITTEN or HIDSIM_READ record, and no thread of ours in
    // the program that keeps them (for measuring the program alone). Set
    // before start().
    void setRecordWritten(bool on) { m_recordWritten = on; }
    // On: the program starts with SIGTERM, SIGINT and SIGHUP blocked, as a
    // parent may leave them, so a signal sent at once is still pending when
    // its code first runs. Set before start().
    void setQuitSignalsBlocked(bool on) { m_quitSignalsBlocked = on; }
    // On: the program starts with SIGHUP ignored, as nohup starts it. Set
    // before start().
    void setHangUpIgnored(bool on) { m_hangUpIgnored = on; }
    // Sends the signal and waits for the end.
    bool quitBySignal(int signalNumber, int timeoutMs);
    // One more variable for the program (LD_PRELOAD: a library preloaded
    // after the simulated keyboard). Set before start().
    void addEnvironment(const QString& name, const QString& value) { m_extraEnvironment.append({name, value}); }
    bool start();
    qint64 pid() const;
    bool isRunning() const;

    // The program this object starts, and how the desktop should start it:
    // QUORIX_E2E_LAUNCHER for an installed copy, else the program itself.
    static QString program();
    static QString launcher();
    // The autostart entry the program writes on its first start.
    QString autostartEntry() const;

    // The program's data location (QStandardPaths::AppDataLocation as the
    // program sees it): UserConfig, LogCollect and dump are under it.
    QString dataFolder() const;

    // The reports written so far, in time order; a line still being written
    // is left out.
    Reports written() const;
    // The input reports the program's reads took so far, in the order read,
    // each with the handle that read it (every handle reads its own copy).
    Reports read() const;
    // Polls the record until `done` holds, the program ends or the time is up.
    bool waitWritten(const std::function<bool(const Reports&)>& done, int timeoutMs) const;
    // Polls until `done` holds or the time is up.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs);

    // One line to the control FIFO ("keys 1 00 04").
    bool control(const QString& line) const;

    // Waits until the keyboard of this model and serial number is loaded
    // (its ProfileConfig.ini is there) while the program runs; on failure
    // prints the end of the program's debug output to standard error.
    bool waitLoaded(const QString& model, const QString& serial, int timeoutMs) const;
    // A whole file of the system's own, such as /proc/<pid>/status; empty
    // when it cannot be read.
    static QByteArray readWhole(const QString& path);
    // Sends SIGTERM and waits for the end.
    bool terminate(int timeoutMs);
    QProcess& process() { return m_process; }
    // The program's standard error (its debug output), for failure messages.
    QString errorText() const;
    // Every daily log file of the program, oldest first, as one text.
    QString dailyLogText() const;

private:
    static Reports recordIn(const QString& path);

    QTemporaryDir m_home;
    QString m_keyboards;
    bool m_recordWritten = true;
    bool m_quitSignalsBlocked = false;
    bool m_hangUpIgnored = false;
    QList<QPair<QString, QString>> m_extraEnvironment;
    QProcess m_process;
};
