// Soak of the real program (simulated keyboard through the preload build):
// random 64-byte input reports at a given rate for a given time, then plug
// and unplug cycles of the keyboard. Prints the program's resident memory,
// threads, open files and the size of its debug output and daily log before
// and after, the rate reached, and whether a key is still answered at the end.
//
// The preload build cannot send udev notices, so a plug cycle here is the
// keyboard going away and coming back under the same path while the program
// keeps its (then dead) handle; the in-process tests cover the notices.
//
// Usage: bench_soak [reports-per-second [seconds [plug-cycles]]]
//        (defaults 1000, 60, 100)

#include "quorixProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

constexpr int kStartMs = 60000;
constexpr int kAnswerMs = 5000;

struct Sample {
    long long rssKb = 0;
    int threads = 0;
    int files = 0;
    long long stderrBytes = 0;
    long long logBytes = 0;
};

long long folderBytes(const QString& folder)
{
    long long total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

Sample sample(QuorixProcess& program, long long stderrBytes)
{
    Sample s;
    const QString proc = QStringLiteral("/proc/%1").arg(program.pid());
    for (const QByteArray& line : QuorixProcess::readWhole(proc + QStringLiteral("/status")).split('\n')) {
        if (line.startsWith("VmRSS:"))
            s.rssKb = line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    s.threads = QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    s.files = QDir(proc + QStringLiteral("/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
    s.stderrBytes = stderrBytes;
    s.logBytes = folderBytes(program.dataFolder() + QStringLiteral("/LogCollect"));
    return s;
}

void print(const char* when, const Sample& s)
{
    std::printf("  %-8s RSS %6lld kB  threads %3d  open files %3d  debug output %9lld B  daily log %8lld B\n", when,
                s.rssKb, s.threads, s.files, s.stderrBytes, s.logBytes);
}

hidsim::Report frame(std::initializer_list<uint8_t> head)
{
    hidsim::Report r{};
    std::copy(head.begin(), head.end(), r.begin());
    return r;
}

bool keyAnswered(QuorixProcess& program)
{
    const hidsim::Report pressed = frame({0x01, 0x04, 0, 0, 0, 9, 0, 0, 0x04});
    const auto count = [&](const QuorixProcess::Reports& all) {
        int n = 0;
        for (const QuorixProcess::Report& r : all)
            n += r.keyboard == 1 && r.written.data == pressed;
        return n;
    };
    const int before = count(program.written());
    program.control(QStringLiteral("keys 1 00 04"));
    const bool answered =
        program.waitWritten([&](const QuorixProcess::Reports& all) { return count(all) > before; }, kAnswerMs);
    program.control(QStringLiteral("keys 1 00"));
    return answered;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rate = argc > 1 ? std::atoi(argv[1]) : 1000;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    const int cycles = argc > 3 ? std::atoi(argv[3]) : 100;
    if (rate <= 0 || seconds <= 0 || cycles < 0) {
        std::fprintf(stderr, "usage: bench_soak [reports-per-second [seconds [plug-cycles]]]\n");
        return 2;
    }

    const QString serial = QStringLiteral("0123456789abcdef0123456789abcdef");
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + serial);
    if (!program.start()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    if (!program.waitLoaded(QStringLiteral("Board26"), serial, kStartMs))
        return 1;
    QThread::msleep(2000);
    long long stderrBytes = program.errorText().toUtf8().size();
    const bool answeredBefore = keyAnswered(program);
    const Sample before = sample(program, stderrBytes);

    // Random reports, paced in 10 ms slices; byte 0 stays the report id.
    std::mt19937 random(12345);
    QElapsedTimer clock;
    clock.start();
    long long sent = 0;
    while (clock.elapsed() < qint64(seconds * 1000) && program.isRunning()) {
        const long long due = (long long)(double(clock.elapsed()) * rate / 1000.0);
        for (; sent < due; ++sent) {
            QString line = QStringLiteral("report 1 01");
            for (int i = 1; i < 64; ++i)
                line += QStringLiteral(" %1").arg(random() & 0xFF, 2, 16, QLatin1Char('0'));
            program.control(line);
        }
        QThread::msleep(10);
    }
    const double floodSeconds = clock.elapsed() / 1000.0;
    QThread::msleep(1000);
    stderrBytes = program.errorText().toUtf8().size();
    const bool answeredAfterFlood = program.isRunning() && keyAnswered(program);
    const Sample afterFlood = sample(program, stderrBytes);

    for (int i = 0; i < cycles && program.isRunning(); ++i) {
        program.control(QStringLiteral("unplug 1"));
        QThread::msleep(50);
        program.control(QStringLiteral("plug 1"));
        QThread::msleep(50);
    }
    QThread::msleep(1000);
    stderrBytes = program.errorText().toUtf8().size();
    const bool running = program.isRunning();
    const Sample afterPlug = running ? sample(program, stderrBytes) : Sample();

    std::printf("quorix soak: %lld random reports in %.1f s (%.0f per s asked, %.0f reached), %d plug cycles\n", sent,
                floodSeconds, double(rate), sent / floodSeconds, cycles);
    print("before", before);
    print("flood", afterFlood);
    if (running)
        print("plugging", afterPlug);
    std::printf("  key answered: before %s, after the flood %s; running at the end: %s\n", answeredBefore ? "yes" : "no",
                answeredAfterFlood ? "yes" : "no", running ? "yes" : "no");
    program.terminate(30000);
    return running && answeredAfterFlood ? 0 : 1;
}
