// Profile switches and the first key of a start, timed from the keyboard's
// side: the real program with one simulated keyboard (preloaded), on three
// profile files placed in the keyboard's folder before the start (default,
// full, damaged: see switchProfileFiles.h).
//
// Printed per file:
//   first key   start -> the first answer of B with its stored function (B is
//               pressed and let go every 10 ms from the start), and the same
//               from the end of the start-up waits (the program's debug line
//               that the keyboard's folder is loaded);
//   switch      A pressed and let go, then B pressed at once: from A's press
//               to the answer of B with the new profile's function (median and
//               worst of the rounds);
//   quit        a quit signal (SIGTERM and SIGINT in turn) -> the end, median
//               and worst of the rounds, sent at each moment that may be slow:
//                 start    at once, before any of the program's code runs
//                          (it starts with the signals blocked, as a parent
//                          may leave them, so the signal waits for the
//                          program's own handler);
//                 window   as the main window is being built;
//                 load     as the keyboard's folder is loaded;
//                 switch   as the switch A asks for begins (its reload);
//                 idle     with everything loaded and the keys answered.
//               A round that the signal ends without the program's own quit
//               (exit code other than 0) is counted beside the figures.
// Then once, without a profile file in the keyboard's folder:
//   quit        the signal sent as the folder is loaded, where the program
//   at a save   writes the keyboard's new profile file; the file must be
//               whole afterwards (there and complete, or not there at all);
// and once with a keyboard whose every identification attempt is refused:
//   quit        the signal sent as the window is built (the start-up asks
//   window      that keyboard three times, pausing after each request).
// Goals: switch <= 50 ms (default, full), <= 200 ms (damaged); first key
// within 0.5 s after the start-up waits; quit within 1 s at every moment.
//
// With "lights", only switches between two profiles lit alike, static and
// then custom (default file, ProfileConfig.ini naming the type): the switch
// as above (p50, p90, worst) and the keyboard effect to the side light, whose
// reports are queued together. Goals, also under scripts/test-under-load.sh's
// stress mix: effect to side light p50 <= 3 ms; a custom-lit switch within
// 1.2 x a static one.
//
// Usage: bench_profile_switch [switches [quit rounds]]      (default 10 3)
//        bench_profile_switch lights [switches]             (default 30)

#include "hidReport.h"
#include "keyPairing.h"
#include "quorixProcess.h"
#include "switchProfileFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <time.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kStartMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
using namespace switchProfileFiles;

uint64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

// The time the keyboard received the first answer carrying `usage` at or
// after `fromNs`; 0 when there is none yet.
uint64_t answeredAt(const QuorixProcess& program, uint8_t usage, uint64_t fromNs)
{
    for (const QuorixProcess::Report& r : program.written()) {
        const hidsim::Report& data = r.written.data;
        if (r.written.timeNs >= fromNs && data.size() > hidReport::kPayloadOffset + 8
            && data[1] == hidReport::CmdKeyboard && keyPairing::answerCarries(data, usage))
            return r.written.timeNs;
    }
    return 0;
}

double ms(uint64_t fromNs, uint64_t toNs)
{
    return double(int64_t(toNs - fromNs)) / 1e6;
}

// The monotonic time of the program's first debug line containing `text`
// (its lines are stamped with the boot clock, which runs with it here); 0
// when not yet written.
uint64_t markAt(const QuorixProcess& program, const char* text)
{
    for (const QString& line : program.errorText().split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String(text)))
            continue;
        bool ok = false;
        const double at = line.trimmed().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
        if (ok)
            return uint64_t(at * 1e9);
    }
    return 0;
}

bool placeIn(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The profile file, and ProfileConfig.ini when given one.
bool placeFile(QuorixProcess& program, const QByteArray& content, const QByteArray& settings = QByteArray())
{
    const QString folder = program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial);
    if (!QDir().mkpath(folder))
        return false;
    return placeIn(folder + QStringLiteral("/quorixProFile.xml"), content)
        && (settings.isEmpty() || placeIn(folder + QStringLiteral("/ProfileConfig.ini"), settings));
}

// From the first keyboard effect at or after `fromNs` to the first side
// effect after it; -1 when either is missing.
double effectToSide(const QuorixProcess& program, uint64_t fromNs)
{
    uint64_t effect = 0;
    for (const QuorixProcess::Report& r : program.written()) {
        const hidsim::Report& data = r.written.data;
        if (r.written.timeNs < fromNs || data[0] != 0x01)
            continue;
        if (!effect && data[1] == hidReport::CmdKeyboardEffect)
            effect = r.written.timeNs;
        else if (effect && data[1] == hidReport::CmdSideEffect)
            return ms(effect, r.written.timeNs);
    }
    return -1;
}

const char kFolderMark[] = "onInitLoadHid m_currentDeviceSnInfo";

const char kWindowMark[] = "Into DMainWidget INIT";
const char kSwitchMark[] = "m_session.profileIndex():2";

enum class Moment { Start, Window, Load, Switch, Idle };

struct MomentName {
    Moment moment;
    const char* name;
};
const MomentName kMoments[] = {{Moment::Start, "start"}, {Moment::Window, "window"}, {Moment::Load, "load"},
                               {Moment::Switch, "switch"}, {Moment::Idle, "idle"}};

struct QuitFigures {
    std::vector<double> times;
    int notOwnQuit = 0;     // ended by the signal's default action or with a failure code
};

struct Figures {
    double firstKey = -1, afterWaits = -1, switchMedian = -1, switchWorst = -1;
    std::vector<double> switches, effectToSide;
    int switchesSeen = 0, oldTableAnswers = 0;
    QuitFigures quit[std::size(kMoments)];
};

bool measureStart(const QByteArray& content, Figures* out)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    if (!placeFile(program, content))
        return false;
    const uint64_t started = nowNs();
    if (!program.start())
        return false;
    uint64_t answered = 0;
    QElapsedTimer timer;
    timer.start();
    while (!answered && timer.elapsed() < kStartMs && program.isRunning()) {
        program.control(QStringLiteral("keys 1 00 05"));
        program.control(QStringLiteral("keys 1 00"));
        QThread::msleep(10);
        answered = answeredAt(program, kUsageX, started);
    }
    const uint64_t folder = markAt(program, kFolderMark);
    program.terminate(30000);
    if (!answered)
        return false;
    out->firstKey = ms(started, answered);
    out->afterWaits = folder ? ms(folder, answered) : -1;
    return true;
}

// Starts the program on that profile file (and ProfileConfig.ini) and waits
// until profile 1 answers.
bool startForSwitches(QuorixProcess& program, const QByteArray& content, const QByteArray& settings = QByteArray())
{
    if (!placeFile(program, content, settings) || !program.start()
        || !program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs))
        return false;
    QElapsedTimer timer;
    timer.start();
    const uint64_t begun = nowNs();
    while (!answeredAt(program, kUsageX, begun) && timer.elapsed() < kStartMs) {
        program.control(QStringLiteral("keys 1 00 05"));
        program.control(QStringLiteral("keys 1 00"));
        QThread::msleep(20);
    }
    return answeredAt(program, kUsageX, begun) != 0;
}

// Switch number `i` (to profile 2 when even, back to 1 when odd), timed.
bool switchOnce(QuorixProcess& program, int i, Figures* out)
{
    const uint8_t expected = i % 2 == 0 ? kUsageZ : kUsageX;
    const uint8_t old = i % 2 == 0 ? kUsageX : kUsageZ;
    const uint64_t pressed = nowNs();
    program.control(QStringLiteral("keys 1 00 04"));
    program.control(QStringLiteral("keys 1 00"));
    program.control(QStringLiteral("keys 1 00 05"));
    program.control(QStringLiteral("keys 1 00"));
    uint64_t answered = 0;
    const bool seen = QuorixProcess::waitFor([&] {
        answered = answeredAt(program, expected, pressed);
        return answered != 0 || answeredAt(program, old, pressed) != 0;
    }, 10000);
    if (!seen)
        return false;
    if (!answered) {
        // B was answered from the old table: the switch was not awaited.
        ++out->oldTableAnswers;
        QuorixProcess::waitFor([&] { return (answered = answeredAt(program, expected, pressed)) != 0; }, 200);
        program.control(QStringLiteral("keys 1 00 05"));
        program.control(QStringLiteral("keys 1 00"));
        QuorixProcess::waitFor([&] { return (answered = answeredAt(program, expected, pressed)) != 0; }, 10000);
        if (!answered)
            return false;
    }
    out->switches.push_back(ms(pressed, answered));
    double gap = -1;
    QuorixProcess::waitFor([&] { return (gap = effectToSide(program, pressed)) >= 0; }, 1000);
    if (gap >= 0)
        out->effectToSide.push_back(gap);
    return true;
}

void closeSwitches(Figures* out)
{
    std::vector<double> times = out->switches;
    std::sort(times.begin(), times.end());
    out->switchesSeen = int(times.size());
    out->switchMedian = times[times.size() / 2];
    out->switchWorst = times.back();
}

bool measureSwitches(const QByteArray& content, int switches, Figures* out)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    if (!startForSwitches(program, content))
        return false;
    for (int i = 0; i < switches; ++i) {
        QThread::msleep(200);
        if (!switchOnce(program, i, out))
            return false;
    }
    program.terminate(30000);
    closeSwitches(out);
    return true;
}

int countOf(const QuorixProcess& program, const char* text)
{
    return program.errorText().count(QLatin1String(text));
}

// B answered with profile 1's function: its table is loaded.
bool firstProfileAnswers(QuorixProcess& program)
{
    const uint64_t begun = nowNs();
    return QuorixProcess::waitFor([&] {
        program.control(QStringLiteral("keys 1 00 05"));
        program.control(QStringLiteral("keys 1 00"));
        return answeredAt(program, kUsageX, begun) != 0;
    }, kStartMs);
}

// Brings the program to `moment`, sends the signal and times the end; null
// content leaves the keyboard's folder without a profile file.
bool measureQuit(const QByteArray* content, Moment moment, int signalNumber, QuitFigures* out,
                 QByteArray* profileAfter = nullptr, const QString& keyboardFields = QString())
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial) + keyboardFields);
    if (content && !placeFile(program, *content))
        return false;
    program.setQuitSignalsBlocked(moment == Moment::Start);
    if (!program.start())
        return false;
    const auto seen = [&](const char* mark) {
        return QuorixProcess::waitFor([&] { return markAt(program, mark) != 0 || !program.isRunning(); }, kStartMs)
            && program.isRunning();
    };
    bool ready = true;
    switch (moment) {
    case Moment::Start:
        break;
    case Moment::Window:
        ready = seen(kWindowMark);
        break;
    case Moment::Load:
        ready = seen(kFolderMark);
        break;
    case Moment::Switch: {
        ready = program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs)
            && firstProfileAnswers(program);
        const int before = countOf(program, kSwitchMark);
        program.control(QStringLiteral("keys 1 00 04"));
        program.control(QStringLiteral("keys 1 00"));
        ready = ready && QuorixProcess::waitFor([&] { return countOf(program, kSwitchMark) > before; }, kStartMs);
        break;
    }
    case Moment::Idle:
        ready = program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs)
            && firstProfileAnswers(program);
        QThread::msleep(300);
        break;
    }
    if (!ready)
        return false;
    const uint64_t sent = nowNs();
    if (!program.quitBySignal(signalNumber, 30000))
        return false;
    out->times.push_back(ms(sent, nowNs()));
    if (program.process().exitStatus() != QProcess::NormalExit || program.process().exitCode() != 0)
        ++out->notOwnQuit;
    if (profileAfter)
        *profileAfter = QuorixProcess::readWhole(program.dataFolder() + QStringLiteral("/UserConfig/Board26/")
                                                 + QLatin1String(kSerial) + QStringLiteral("/quorixProFile.xml"));
    return true;
}

double percentile(std::vector<double> values, int p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * size_t(p) / 100)];
}

// A switch to a profile whose keyboard light the keyboard runs itself
// (static) and to a custom-lit one (the grid's chunks, a pause, the effect):
// the first answer after the switch, and the keyboard effect to the side
// light, whose reports go out together. The two programs run side by side
// and switch in turn, so a machine whose load comes and goes loads both alike.
int measureLights(int switches)
{
    struct Lit {
        const char* name;
        int ledType;
    };
    const Lit lits[] = {{"static", 0}, {"custom", 10}};
    std::vector<std::unique_ptr<QuorixProcess>> programs;
    Figures figures[std::size(lits)];
    for (const Lit& lit : lits) {
        programs.push_back(std::make_unique<QuorixProcess>(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial)));
        const QByteArray settings = "[Profile]\nlastKeyboardLightType=" + QByteArray::number(lit.ledType) + "\n";
        if (!startForSwitches(*programs.back(), litFile(lit.ledType), settings)) {
            std::fprintf(stderr, "%s: the program did not answer\n", lit.name);
            return 1;
        }
    }
    for (int i = 0; i < switches; ++i) {
        for (size_t l = 0; l < std::size(lits); ++l) {
            QThread::msleep(100);
            if (!switchOnce(*programs[l], i, &figures[l])) {
                std::fprintf(stderr, "%s: the program did not answer\n", lits[l].name);
                return 1;
            }
        }
    }
    for (const auto& program : programs)
        program->terminate(30000);
    const double staticMedian = percentile(figures[0].switches, 50);
    for (size_t l = 0; l < std::size(lits); ++l) {
        const Figures& f = figures[l];
        const double median = percentile(f.switches, 50);
        std::printf("%-8s switch p50 %6.1f ms, p90 %6.1f ms, worst %6.1f ms of %zu", lits[l].name, median,
                    percentile(f.switches, 90), percentile(f.switches, 100), f.switches.size());
        if (l > 0)
            std::printf(" (p50 %.2f x static, goal <= 1.2)", median / staticMedian);
        std::printf("\n         keyboard effect to side light p50 %5.1f ms, p90 %5.1f ms, worst %5.1f ms of %zu "
                    "(goal p50 <= 3)\n",
                    percentile(f.effectToSide, 50), percentile(f.effectToSide, 90), percentile(f.effectToSide, 100),
                    f.effectToSide.size());
        if (f.oldTableAnswers)
            std::printf("         %d answered from the old table\n", f.oldTableAnswers);
    }
    return 0;
}

int signalOfRound(int round)
{
    return round % 2 == 0 ? SIGTERM : SIGINT;
}

bool measureQuits(const QByteArray& content, int rounds, Figures* out)
{
    for (size_t m = 0; m < std::size(kMoments); ++m) {
        for (int r = 0; r < rounds; ++r) {
            if (!measureQuit(&content, kMoments[m].moment, signalOfRound(r), &out->quit[m]))
                return false;
        }
    }
    return true;
}

void printQuit(const char* name, QuitFigures q, const char* note = "")
{
    std::sort(q.times.begin(), q.times.end());
    std::printf("    %-8s median %6.0f ms, worst %6.0f ms of %zu (goal 1000)%s", name, q.times[q.times.size() / 2],
                q.times.back(), q.times.size(), note);
    if (q.notOwnQuit)
        std::printf(", %d not ended by the program's own quit", q.notOwnQuit);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Inherited by the program: debug lines stamped with the clock.
    qputenv("QT_MESSAGE_PATTERN", "%{time boot} %{message}");
    if (argc > 1 && std::strcmp(argv[1], "lights") == 0) {
        const int switches = argc > 2 ? std::atoi(argv[2]) : 30;
        if (switches < 1) {
            std::fprintf(stderr, "usage: bench_profile_switch lights [switches]\n");
            return 2;
        }
        return measureLights(switches);
    }
    const int switches = argc > 1 ? std::atoi(argv[1]) : 10;
    const int quitRounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (switches < 1 || quitRounds < 1) {
        std::fprintf(stderr, "usage: bench_profile_switch [switches [quit rounds]]\n");
        return 2;
    }
    struct File {
        const char* name;
        QByteArray content;
        double switchGoal;
    };
    const File files[] = {{"default", defaultFile(), 50}, {"full", fullFile(), 50}, {"damaged", damagedFile(), 200}};
    for (const File& file : files) {
        Figures f;
        if (!measureStart(file.content, &f) || !measureSwitches(file.content, switches, &f)
            || !measureQuits(file.content, quitRounds, &f)) {
            std::fprintf(stderr, "%s: the program did not answer\n", file.name);
            return 1;
        }
        std::printf("%-8s %8.2f MiB\n", file.name, file.content.size() / 1048576.0);
        std::printf("  first key  %7.0f ms from start, %6.0f ms after the start-up waits (goal 500)\n", f.firstKey,
                    f.afterWaits);
        std::printf("  switch     median %6.1f ms, worst %6.1f ms of %d (goal %.0f)%s\n", f.switchMedian,
                    f.switchWorst, f.switchesSeen, file.switchGoal,
                    f.oldTableAnswers ? qPrintable(QStringLiteral(", %1 answered from the old table")
                                                        .arg(f.oldTableAnswers))
                                      : "");
        std::printf("  quit after SIGTERM/SIGINT\n");
        for (size_t m = 0; m < std::size(kMoments); ++m)
            printQuit(kMoments[m].name, f.quit[m]);
    }

    QuitFigures atSave;
    int torn = 0;
    for (int r = 0; r < quitRounds; ++r) {
        QByteArray after;
        if (!measureQuit(nullptr, Moment::Load, signalOfRound(r), &atSave, &after)) {
            std::fprintf(stderr, "new file: the program did not answer\n");
            return 1;
        }
        // The save finished before the quit, or never began.
        if (!after.isEmpty() && !after.endsWith("</Parameters>\n"))
            ++torn;
    }
    std::printf("new file\n  quit after SIGTERM/SIGINT\n");
    printQuit("at save", atSave, torn ? qPrintable(QStringLiteral(", %1 file(s) half-written").arg(torn)) : "");

    // Every attempt of the start-up's exchange is refused (a firmware text
    // with ':'), so the window's build asks the keyboard three times.
    QuitFigures unidentified;
    for (int r = 0; r < quitRounds; ++r) {
        if (!measureQuit(nullptr, Moment::Window, signalOfRound(r), &unidentified, nullptr,
                         QStringLiteral("|firmware=x:y,Board26,z"))) {
            std::fprintf(stderr, "unidentified keyboard: the program did not answer\n");
            return 1;
        }
    }
    std::printf("a keyboard that never identifies\n  quit after SIGTERM/SIGINT\n");
    printQuit("window", unidentified);
    return 0;
}
