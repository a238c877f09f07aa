// What the real program costs while it sits in the background with idle
// keyboards (simulated, through the preload build; one unless said otherwise): CPU time per second of
// wall time, and voluntary context switches per second, of the main thread
// (/proc/<pid>/status) and of all the program's threads together
// (/proc/<pid>/task/*/status). Measured after start-up has settled.
//
// Usage: bench_e2e_idle [seconds [keyboards]]      (default 10 s, 1 keyboard)

#include "quorixProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kStartMs = 60000;
constexpr int kSettleMs = 2000;

struct Sample {
    qint64 wallNs = 0;
    double cpuSeconds = 0;             // user + system, all threads
    long long mainSwitches = 0;        // voluntary, main thread
    long long allSwitches = 0;         // voluntary, every thread
    int threads = 0;
};

long long voluntarySwitches(const QString& statusPath)
{
    for (const QByteArray& line : QuorixProcess::readWhole(statusPath).split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(int(sizeof "voluntary_ctxt_switches:") - 1).trimmed().toLongLong();
    }
    return 0;
}

bool sample(qint64 pid, const QElapsedTimer& clock, Sample* out)
{
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    // The name in parentheses may hold blanks; utime and stime are the 12th
    // and 13th fields after it.
    const QByteArray stat = QuorixProcess::readWhole(proc + QStringLiteral("/stat"));
    const int close = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (close < 0 || fields.size() < 13)
        return false;
    const double tick = double(sysconf(_SC_CLK_TCK));
    out->wallNs = clock.nsecsElapsed();
    out->cpuSeconds = double(fields[11].toLongLong() + fields[12].toLongLong()) / tick;
    out->mainSwitches = voluntarySwitches(proc + QStringLiteral("/status"));
    out->allSwitches = 0;
    const QStringList tasks = QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks)
        out->allSwitches += voluntarySwitches(proc + QStringLiteral("/task/") + task + QStringLiteral("/status"));
    out->threads = tasks.size();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int keyboards = argc > 2 ? std::atoi(argv[2]) : 1;
    if (seconds <= 0 || keyboards < 1 || keyboards > 9) {
        std::fprintf(stderr, "usage: bench_e2e_idle [seconds [keyboards]]\n");
        return 2;
    }

    // The first keyboard becomes the current one; its folder tells when
    // start-up is over.
    const QString serial = QStringLiteral("0123456789abcdef0123456789abcdef");
    QStringList fields;
    for (int i = 0; i < keyboards; ++i)
        fields << QStringLiteral("model=Board26|serial=") + (i == 0 ? serial : serial.left(31) + QString::number(i));
    QuorixProcess program(fields.join(QLatin1Char(';')));
    program.setRecordWritten(false);
    if (!program.start()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // Start-up is over once the keyboard's folder is loaded; the settling
    // time covers the profile's light reports that follow.
    if (!program.waitLoaded(QStringLiteral("Board26"), serial, kStartMs))
        return 1;
    QThread::msleep(kSettleMs);

    QElapsedTimer clock;
    clock.start();
    Sample before, after;
    if (!sample(program.pid(), clock, &before))
        return 1;
    QThread::msleep(static_cast<unsigned long>(seconds * 1000));
    if (!sample(program.pid(), clock, &after) || !program.isRunning()) {
        std::fprintf(stderr, "the program ended during the measurement\n");
        return 1;
    }
    program.terminate(30000);

    const double wall = double(after.wallNs - before.wallNs) / 1e9;
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / wall;
    std::printf("quorix, %d idle keyboard(s), %.1f s measured after start-up (%d threads):\n", keyboards, wall,
                after.threads);
    std::printf("  CPU time                      %.4f s per s (%.1f %% of one core)\n", cpu, cpu * 100);
    std::printf("  voluntary context switches    %.0f per s, main thread\n",
                double(after.mainSwitches - before.mainSwitches) / wall);
    std::printf("                                %.0f per s, all threads\n",
                double(after.allSwitches - before.allSwitches) / wall);
    return 0;
}
