// Key answers of the real program under load, measured from the keyboard's
// side: from the moment a key report becomes readable to the moment its
// answer is written, beside a floor program that only blocks in its read and
// writes the answer at once, both on the simulated keyboard (preloaded) with
// the same injector inside them (keypathInjector.cpp), first on a quiet
// machine, then under a desktop-like load that the benchmark starts and stops
// itself:
//   stress-ng --cpu 8 --vm 4 --vm-bytes 512M --io 2 --hdd 2 --hdd-bytes 256M
// That load swings over seconds, so a round that measured the program for a
// few seconds and then the floor for the next few would compare them under
// different load. Each round therefore gives each of the two its reports in
// slices (10 by default) that alternate as program, floor, floor, program,
// ... (the next round starts with the floor), so both meet the same stretches
// of the load; a round's figures for each are those of its slices together.
// Answers are paired with reports by content. Printed per program and load:
// unanswered reports (lost or merged), p50, p99, p99.9, the share answered
// within 1 ms (one USB frame; unanswered reports count as late), the same
// quantiles split at the moment the reading thread's read took the report
// (readable -> read: the wait for the reader; read -> answer: the reader's
// own work and whatever it waited for), the reports
// declined to the GUI thread (their answers go out through the command queue,
// written by the transport's writing side; the reading side writes its own
// answers, and the commands queued before them, through its own handle), and
// the program/floor ratios, and where the answers later than 1 ms lost their
// time: the injector woke the reader late, the reader read late after the
// wake (it was not run), or it answered late after the read.
//
// Goals in every round: 0 unanswered and read -> answer p99 at most 0.5 ms;
// under load p99 at most twice the floor's and within 1 ms at least the
// floor's share less one point (with --realtime 1: at least the floor's share
// and p99 at most 1.5 times the floor's); on a quiet machine p50 at most 1.2
// times the floor's. After the totals each round's verdict is printed.
//
// --realtime 1 gives the reading threads (the program's "hidRead" threads and
// the floor's only thread) the SCHED_RR priority the program asks RealtimeKit
// for, as a machine with RealtimeKit would grant it (needs CAP_SYS_NICE).
//
// --program floor runs a second floor in the program's place: the verdicts of
// two equal programs show how far the per-round goals are decided by chance.
//
// Usage: bench_keypath_load [--reports N] [--rounds R] [--load quiet|stress|both]
//                           [--realtime 0|1] [--slices S] [--program quorix|floor]
//                           (defaults 3000 reports per round and program, 5, both, 0, 10, quorix)
// Slices hold whole press and release pairs, so an odd N is taken as N + 1.

#include "hidsim_commands.h"
#include "keyPairing.h"
#include "quorixProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kKeyboard = 1;
constexpr int kStartMs = 60000;
constexpr int kSettleMs = 2000;
constexpr double kLateUs = 1000;   // one USB frame
constexpr int kLoadRampMs = 5000;
const char kKeyboards[] = "model=Board26|serial=0123456789abcdef0123456789abcdef";

struct Round {
    std::vector<double> latencyUs;     // of the answered reports
    // Of the answered reports a read was seen to take: readable -> read and read -> answer.
    std::vector<double> waitUs;
    std::vector<double> workUs;
    size_t reports = 0;
    size_t unanswered = 0;
    size_t declined = 0;
    // Answers later than 1 ms by where the time went: the injector woke the
    // reader late (the simulated keyboard's doing, not the reader's), the
    // reader read late after it was woken, or it answered late after the read.
    size_t late = 0;
    size_t lateWake = 0;
    size_t lateRead = 0;
    size_t lateAnswer = 0;
    // A round is the union of its slices, the totals that of the rounds.
    void add(const Round& r)
    {
        latencyUs.insert(latencyUs.end(), r.latencyUs.begin(), r.latencyUs.end());
        waitUs.insert(waitUs.end(), r.waitUs.begin(), r.waitUs.end());
        workUs.insert(workUs.end(), r.workUs.begin(), r.workUs.end());
        reports += r.reports;
        unanswered += r.unanswered;
        declined += r.declined;
        late += r.late;
        lateWake += r.lateWake;
        lateRead += r.lateRead;
        lateAnswer += r.lateAnswer;
    }
};
using Totals = Round;

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(q * double(values.size())))];
}

double shareWithin(const std::vector<double>& latencyUs, size_t reports, double limitUs)
{
    const auto n = std::count_if(latencyUs.begin(), latencyUs.end(), [&](double v) { return v <= limitUs; });
    return reports ? 100.0 * double(n) / double(reports) : 0;
}

QString loadAverage()
{
    return QString::fromLatin1(QuorixProcess::readWhole(QStringLiteral("/proc/loadavg"))).section(QLatin1Char(' '), 0, 2);
}

// One subject under measure: the program or the floor, with its injector's FIFO.
struct Subject {
    const char* name;
    QString fifo;
    QString result;
};

bool makeFifo(const QString& path)
{
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Pairs the answers the round wrote with its reports. Answers written through
// a handle that read nothing were given on the GUI thread (the program's
// writing side has a handle of its own).
Round analyse(const QByteArray& text)
{
    Round round;
    std::vector<uint64_t> readableAt;
    std::vector<uint64_t> readAt;   // 0: no read was seen to take it
    std::vector<uint64_t> wokenAt;
    std::set<int> readingHandles;
    std::vector<hidsim::Written> written;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("H ")) {
            readingHandles.insert(line.mid(2).toInt());
            continue;
        }
        if (line.startsWith("R ")) {
            const QList<QByteArray> fields = line.mid(2).split(' ');
            readableAt.push_back(fields.value(0).toULongLong());
            readAt.push_back(fields.value(1).toULongLong());
            wokenAt.push_back(fields.value(3).toULongLong());
            continue;
        }
        int id = 0;
        hidsim::Written w{};
        if (!line.isEmpty() && hidsim::parseWrittenLine(line.toStdString(), &id, &w))
            written.push_back(w);
    }
    round.reports = readableAt.size();
    const keyPairing::AnswerUsage same = [](uint8_t usage) { return usage; };
    const size_t paired = keyPairing::pairAnswers(written, readableAt, same, [&](const hidsim::Written& w, size_t j) {
        round.latencyUs.push_back(keyPairing::microsecondsBetween(readableAt[j], w.timeNs));
        if (const uint64_t read = readAt[j]) {
            round.waitUs.push_back(keyPairing::microsecondsBetween(readableAt[j], read));
            round.workUs.push_back(keyPairing::microsecondsBetween(read, w.timeNs));
        }
        if (!readingHandles.count(w.handle))
            ++round.declined;
        if (keyPairing::microsecondsBetween(readableAt[j], w.timeNs) <= kLateUs)
            return;
        ++round.late;
        const uint64_t read = readAt[j];
        // Each stretch of more than half the limit; one answer can count in more than one.
        if (wokenAt[j] && keyPairing::microsecondsBetween(readableAt[j], wokenAt[j]) > kLateUs / 2)
            ++round.lateWake;
        if (read && wokenAt[j] && keyPairing::microsecondsBetween(std::max(readableAt[j], wokenAt[j]), read) > kLateUs / 2)
            ++round.lateRead;
        if (read && keyPairing::microsecondsBetween(read, w.timeNs) > kLateUs / 2)
            ++round.lateAnswer;
    });
    round.unanswered = round.reports - paired;
    return round;
}

// One slice of a round: `reports` key reports into one subject, its figures
// added to `out`.
bool runSlice(const Subject& subject, int reports, Round* out)
{
    QFile::remove(subject.result);
    const int fd = ::open(QFile::encodeName(subject.fifo).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray line = "run " + QByteArray::number(kKeyboard) + ' ' + QByteArray::number(reports) + ' '
        + QFile::encodeName(subject.result) + '\n';
    const bool sent = ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    if (!sent)
        return false;
    QElapsedTimer clock;
    clock.start();
    // The reports take a millisecond each; only then is the result close, and
    // the wait for it is a small part of a slice.
    QThread::msleep(unsigned(reports));
    while (!QFile::exists(subject.result)) {
        if (clock.elapsed() > reports + 60000)
            return false;
        QThread::msleep(1);
    }
    out->add(analyse(QuorixProcess::readWhole(subject.result)));
    return true;
}

// How many of a subject's `reports` in a round its slice `k` of `slices`
// takes: whole press and release pairs, spread evenly, so no slice leaves a
// key held.
int sliceReports(int reports, int slices, int k)
{
    const int pairs = reports / 2;
    return 2 * (pairs / slices + (k < pairs % slices ? 1 : 0));
}

// The goals a round is held to, with the program's and the floor's figures of
// that round; the goals missed, or none.
std::vector<std::string> missedGoals(const Round& program, const Round& floor, bool stressed, bool realtime)
{
    std::vector<std::string> missed;
    auto say = [&](const char* format, auto... values) {
        char text[160];
        std::snprintf(text, sizeof text, format, values...);
        missed.emplace_back(text);
    };
    // NaN (nothing measured) misses every goal it is compared with.
    if (program.unanswered > 0)
        say("unanswered %zu > 0", program.unanswered);
    const double work99 = quantile(program.workUs, 0.99);
    if (!(work99 <= 500))
        say("read -> answer p99 %.0f us > 500 us", work99);
    if (stressed) {
        const double within = shareWithin(program.latencyUs, program.reports, 1000);
        const double floorWithin = shareWithin(floor.latencyUs, floor.reports, 1000);
        const double slack = realtime ? 0 : 1;
        if (!(within >= floorWithin - slack)) {
            if (realtime)
                say("within 1 ms %.2f %% < %.2f %%", within, floorWithin);
            else
                say("within 1 ms %.2f %% < %.2f %% - 1", within, floorWithin);
        }
        const double p99 = quantile(program.latencyUs, 0.99);
        const double floorP99 = quantile(floor.latencyUs, 0.99);
        const double factor = realtime ? 1.5 : 2;
        if (!(p99 <= factor * floorP99))
            say("p99 %.0f us > %.1f x %.0f us", p99, factor, floorP99);
    } else {
        const double p50 = quantile(program.latencyUs, 0.5);
        const double floorP50 = quantile(floor.latencyUs, 0.5);
        if (!(p50 <= 1.2 * floorP50))
            say("p50 %.0f us > 1.2 x %.0f us", p50, floorP50);
    }
    return missed;
}

void printVerdicts(const std::vector<Round>& program, const std::vector<Round>& floor, bool stressed, bool realtime)
{
    for (size_t r = 0; r < program.size() && r < floor.size(); ++r) {
        const std::vector<std::string> missed = missedGoals(program[r], floor[r], stressed, realtime);
        std::string why;
        for (const std::string& m : missed)
            why += (why.empty() ? "" : "; ") + m;
        std::printf("  round %zu: %s%s\n", r + 1, missed.empty() ? "met" : "missed: ", why.c_str());
    }
    std::fflush(stdout);
}

// p50, p99 and p99.9 of one stage.
void printStage(const char* stage, const std::vector<double>& us)
{
    std::printf("      %-17s p50 %.0f us, p99 %.0f us, p99.9 %.0f us (%zu answers)\n", stage, quantile(us, 0.5),
                quantile(us, 0.99), quantile(us, 0.999), us.size());
}

void printRound(const char* name, int round, const Round& r)
{
    std::printf("  round %d %-7s unanswered %zu of %zu, p50 %.0f us, p99 %.0f us, p99.9 %.0f us, within 1 ms "
                "%.2f %%, declined to the GUI thread %zu\n",
                round, name, r.unanswered, r.reports, quantile(r.latencyUs, 0.5), quantile(r.latencyUs, 0.99),
                quantile(r.latencyUs, 0.999), shareWithin(r.latencyUs, r.reports, 1000), r.declined);
    printStage("readable -> read", r.waitUs);
    printStage("read -> answer", r.workUs);
    std::fflush(stdout);
}

void printTotals(const char* load, const Totals& program, const Totals& floor)
{
    auto line = [](const char* name, const Totals& t) {
        std::printf("  %-7s unanswered %zu of %zu, p50 %.0f us, p99 %.0f us, p99.9 %.0f us, within 1 ms %.2f %%, "
                    "declined to the GUI thread %zu\n",
                    name, t.unanswered, t.reports, quantile(t.latencyUs, 0.5), quantile(t.latencyUs, 0.99),
                    quantile(t.latencyUs, 0.999), shareWithin(t.latencyUs, t.reports, 1000), t.declined);
    };
    auto late = [](const Totals& t) {
        std::printf("      later than 1 ms: %zu; of them woken more than 0.5 ms late by the injector %zu, read more "
                    "than 0.5 ms after the wake %zu, answered more than 0.5 ms after the read %zu\n",
                    t.late, t.lateWake, t.lateRead, t.lateAnswer);
    };
    std::printf("%s, all rounds:\n", load);
    line("program", program);
    printStage("readable -> read", program.waitUs);
    printStage("read -> answer", program.workUs);
    late(program);
    line("floor", floor);
    printStage("readable -> read", floor.waitUs);
    printStage("read -> answer", floor.workUs);
    late(floor);
    auto ratio = [&](double q) { return quantile(program.latencyUs, q) / quantile(floor.latencyUs, q); };
    std::printf("  program/floor: p50 %.2f, p99 %.2f, p99.9 %.2f\n", ratio(0.5), ratio(0.99), ratio(0.999));
    std::fflush(stdout);
}

constexpr int kReadingThreadPriority = 10;   // what the program asks RealtimeKit for

// Threads of `pid` whose name is `name` (its main thread when empty) get the
// reading thread's real-time priority. False when none could be raised.
bool raiseThreads(qint64 pid, const QByteArray& name)
{
    bool raised = false;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray comm = QuorixProcess::readWhole(tasks + '/' + tid + QStringLiteral("/comm")).trimmed();
        if (name.isEmpty() ? tid.toLongLong() != pid : comm != name)
            continue;
        sched_param param{};
        param.sched_priority = kReadingThreadPriority;
        raised = sched_setscheduler(pid_t(tid.toLongLong()), SCHED_RR, &param) == 0 || raised;
    }
    return raised;
}

// Starts a floor program whose injector listens on `fifo`.
bool startFloor(QProcess* process, const QString& fifo)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(HIDSIM_PRELOAD_LIBRARY ":" KEYPATH_INJECTOR));
    env.insert(QStringLiteral("HIDSIM_KEYBOARDS"), QString::fromLatin1(kKeyboards));
    env.remove(QStringLiteral("HIDSIM_WRITTEN"));
    env.remove(QStringLiteral("HIDSIM_CONTROL"));
    env.insert(QStringLiteral("BENCH_KEYPATH_CONTROL"), fifo);
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(KEYPATH_FLOOR), QStringList());
    return process->waitForStarted(10000) && process->waitForReadyRead(30000);
}

bool runLoad(const QString& load, int reports, int rounds, int slices, const QString& work, bool realtime,
             bool floorAgainstFloor)
{
    const bool stressed = load == QLatin1String("stress");
    QProcess stress;
    if (stressed) {
        // The hdd workers write in their working folder: a temporary one.
        stress.setWorkingDirectory(work);
        stress.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        stress.start(QStringLiteral("stress-ng"),
                     {"--cpu", "8", "--vm", "4", "--vm-bytes", "512M", "--io", "2", "--hdd", "2", "--hdd-bytes",
                      "256M", "--quiet"});
        if (!stress.waitForStarted(10000)) {
            std::fprintf(stderr, "stress-ng did not start\n");
            return false;
        }
        QThread::msleep(kLoadRampMs);
    }
    const Subject program{"program", work + "/program.fifo", work + "/program.result"};
    const Subject floor{"floor", work + "/floor.fifo", work + "/floor.result"};
    QFile::remove(program.fifo);
    QFile::remove(floor.fifo);
    bool ok = makeFifo(program.fifo) && makeFifo(floor.fifo);

    // In a calibration run a second floor stands in for the program.
    QuorixProcess quorix(QString::fromLatin1(kKeyboards));
    QProcess stand;
    if (floorAgainstFloor) {
        ok = ok && startFloor(&stand, program.fifo);
    } else {
        quorix.setRecordWritten(false);
        quorix.addEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(KEYPATH_INJECTOR));
        quorix.addEnvironment(QStringLiteral("BENCH_KEYPATH_CONTROL"), program.fifo);
        ok = ok && quorix.start()
            && quorix.waitLoaded(QStringLiteral("Board26"), QStringLiteral("0123456789abcdef0123456789abcdef"),
                                 kStartMs);
    }
    QProcess floorProcess;
    ok = ok && startFloor(&floorProcess, floor.fifo);
    if (ok && realtime) {
        // The floor reads on its main thread; the injectors' threads stay as
        // they are in both.
        ok = (floorAgainstFloor ? raiseThreads(stand.processId(), QByteArray()) : raiseThreads(quorix.pid(), "hidRead"))
            && raiseThreads(floorProcess.processId(), QByteArray());
        if (!ok)
            std::fprintf(stderr, "no real-time priority could be set (CAP_SYS_NICE?)\n");
    }
    if (!ok) {
        std::fprintf(stderr, "the program or the floor did not start\n");
    } else {
        QThread::msleep(kSettleMs);
        std::printf("%s%s%s (load average at start %s), %d rounds of %d key reports at 1000/s, in %d alternating "
                    "slices:\n",
                    qPrintable(load), realtime ? ", reading threads real-time" : "",
                    floorAgainstFloor ? ", a second floor in the program's place" : "", qPrintable(loadAverage()),
                    rounds, reports, slices);
        Totals programTotals, floorTotals;
        std::vector<Round> programRounds, floorRounds;
        for (int r = 1; r <= rounds && ok; ++r) {
            // Program, floor, floor, program, ...: each pair of slices has one
            // of each, and which goes first alternates from pair to pair and
            // from round to round, so neither always meets a stretch's first
            // moments.
            const Subject* order[2] = {&program, &floor};
            if (r % 2 == 0)
                std::swap(order[0], order[1]);
            Round programRound, floorRound;
            for (int k = 0; k < 2 * slices && ok; ++k) {
                const Subject* s = order[((k + 1) / 2) % 2];
                ok = runSlice(*s, sliceReports(reports, slices, k / 2), s == &program ? &programRound : &floorRound);
            }
            if (!ok)
                break;
            for (const Subject* s : order)
                printRound(s->name, r, s == &program ? programRound : floorRound);
            programTotals.add(programRound);
            floorTotals.add(floorRound);
            programRounds.push_back(programRound);
            floorRounds.push_back(floorRound);
        }
        if (!ok) {
            std::fprintf(stderr, "a round did not finish\n");
        } else {
            printTotals(qPrintable(load), programTotals, floorTotals);
            printVerdicts(programRounds, floorRounds, stressed, realtime);
        }
        std::printf("  load average at end %s\n", qPrintable(loadAverage()));
    }
    for (QProcess* floorLike : {&floorProcess, &stand}) {
        floorLike->terminate();
        floorLike->waitForFinished(10000);
    }
    if (!floorAgainstFloor)
        quorix.terminate(30000);
    if (stressed) {
        // stress-ng stops its own workers when it is told to stop.
        stress.terminate();
        stress.waitForFinished(30000);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int reports = 3000;
    int rounds = 5;
    QString load = QStringLiteral("both");
    bool realtime = false;
    int slices = 10;
    bool floorAgainstFloor = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reports") == 0)
            reports = std::max(2, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--slices") == 0)
            slices = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--load") == 0)
            load = QString::fromLatin1(argv[i + 1]);
        else if (std::strcmp(argv[i], "--realtime") == 0)
            realtime = std::atoi(argv[i + 1]) != 0;
        else if (std::strcmp(argv[i], "--program") == 0)
            floorAgainstFloor = std::strcmp(argv[i + 1], "floor") == 0;
    }
    // Slices hold whole press and release pairs.
    reports += reports % 2;
    slices = std::min(slices, reports / 2);
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    bool ok = true;
    for (const QString& l : {QStringLiteral("quiet"), QStringLiteral("stress")}) {
        if (load == QLatin1String("both") || load == l)
            ok = runLoad(l, reports, rounds, slices, work.path(), realtime, floorAgainstFloor) && ok;
    }
    return ok ? 0 : 1;
}
