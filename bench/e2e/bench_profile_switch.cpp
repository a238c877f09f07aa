// Profile switches and the first key of a start, timed from the keyboard's
// side: the real program with one simulated keyboard (preloaded), on three
// profile files placed in the keyboard's folder before the start:
//   default - two profiles as the program makes them, small custom lights;
//   full    - a legal file near the 4 MiB limit: three profiles, each with
//             256 key items and custom-light data;
//   damaged - 10,000 key items in the first profile.
// In every file key A switches to the other profile and key B is remapped,
// to X in profile 1 and to Z in profile 2, so an answer tells which profile's
// table answered it.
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
// Usage: bench_profile_switch [switches [quit rounds]]      (default 10 3)

#include "hidReport.h"
#include "keyPairing.h"
#include "quorixProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <time.h>

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kStartMs = 60000;
const char kSerial[] = "0123456789abcdef0123456789abcdef";
constexpr uint8_t kUsageA = 0x04, kUsageB = 0x05, kUsageX = 0x1B, kUsageZ = 0x1D;
constexpr qint64 kSizeGoal = 4 * 1024 * 1024 - 64 * 1024; // near the cap, under it

uint64_t nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

QByteArray keyItem(int code, int operateType, const QByteArray& value)
{
    return "      <item keyCode=\"" + QByteArray::number(code) + "\" keyChar=\"K\" operateType=\""
           + QByteArray::number(operateType) + "\" repeatNum=\"1\" mode=\"1\" Value=\"" + value + "\" />\n";
}

// A's switch and B's remap, then `fillers` text items on other keys.
QByteArray keyItems(int profile, int fillers)
{
    QByteArray items = keyItem(kUsageA, 7, profile == 1 ? "2" : "1")
                       + keyItem(kUsageB, 0, QByteArray::number(profile == 1 ? kUsageX : kUsageZ));
    for (int i = 0; i < fillers; ++i)
        items += keyItem(6 + i % 250, 6, QByteArray("typed text ").repeated(8) + QByteArray::number(i));
    return items;
}

QByteArray customLed(int index, int keys)
{
    QByteArray text = "      <customLed index=\"" + QByteArray::number(index) + "\" name=\"Custom\" isUsing=\"UnUsing\" "
                      "usingFlagIndex=\"-1\">\n";
    for (int k = 0; k < keys; ++k)
        text += "        <item keyCode=\"" + QByteArray::number(k) + "\" codeName=\"Key\" indexX=\""
                + QByteArray::number(k / 22) + "\" indexY=\"" + QByteArray::number(k % 22)
                + "\" colorR=\"255\" colorG=\"128\" colorB=\"0\" transparentNum=\"128\" />\n";
    return text + "      </customLed>\n";
}

QByteArray profile(int index, const QByteArray& items, const QByteArray& lights)
{
    return "  <config index=\"" + QByteArray::number(index) + "\" name=\"Profile" + QByteArray::number(index)
           + "\" proFileAppName=\"\" proFileAppIco=\"\">\n"
             "    <light0><item ledKeyboardOrSide=\"0\" ledType=\"2\" ledBrightness=\"4\" ledSpeed=\"2\" ledModeR=\"255\" "
             "ledModeG=\"0\" ledModeB=\"0\" ledBgR=\"0\" ledBgG=\"0\" ledBgB=\"0\" ledDirection=\"0\" ledModeType=\"0\" "
             "ledOpenOrClose=\"0\" ledUpdate=\"0\" /></light0>\n"
             "    <light1><item ledKeyboardOrSide=\"1\" ledType=\"2\" ledBrightness=\"4\" ledSpeed=\"2\" ledModeR=\"0\" "
             "ledModeG=\"255\" ledModeB=\"0\" ledBgR=\"0\" ledBgG=\"0\" ledBgB=\"0\" ledDirection=\"0\" "
             "ledModeType=\"0\" ledOpenOrClose=\"0\" ledUpdate=\"0\" /></light1>\n"
             "    <light2 />\n    <customColor />\n    <customLight>\n"
           + lights + "    </customLight>\n    <ribbon />\n    <macro>\n" + items
           + "    </macro>\n    <dpi />\n    <function>\n      <Setting feature1=\"0\" feature2=\"0\" feature3=\"0\" "
             "feature4=\"1\" />\n    </function>\n    <bindMacro />\n  </config>\n";
}

QByteArray fileOf(const QByteArray& profiles)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n" + profiles + "</Parameters>\n";
}

QByteArray defaultFile()
{
    const QByteArray lights = customLed(0, 104) + customLed(1, 12) + customLed(2, 0) + customLed(3, 0) + customLed(4, 0);
    return fileOf(profile(1, keyItems(1, 0), lights) + profile(2, keyItems(2, 0), lights));
}

QByteArray fullFile()
{
    constexpr int kProfiles = 3;
    QByteArray profiles;
    const qint64 perProfile = kSizeGoal / kProfiles;
    for (int p = 1; p <= kProfiles; ++p) {
        const QByteArray items = keyItems(p == 1 ? 1 : 2, 254);
        QByteArray lights;
        int index = 0;
        while (profile(p, items, lights).size() + customLed(0, 132).size() < perProfile)
            lights += customLed(index++, 132);
        profiles += profile(p, items, lights);
    }
    return fileOf(profiles);
}

QByteArray damagedFile()
{
    return fileOf(profile(1, keyItems(1, 9998), customLed(0, 104)) + profile(2, keyItems(2, 0), customLed(0, 104)));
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

bool placeFile(QuorixProcess& program, const QByteArray& content)
{
    const QString folder = program.dataFolder() + QStringLiteral("/UserConfig/Board26/") + QLatin1String(kSerial);
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + QStringLiteral("/quorixProFile.xml"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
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

bool measureSwitches(const QByteArray& content, int switches, Figures* out)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    if (!placeFile(program, content) || !program.start()
        || !program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs))
        return false;
    // Profile 1 answers before the first switch.
    QElapsedTimer timer;
    timer.start();
    const uint64_t begun = nowNs();
    while (!answeredAt(program, kUsageX, begun) && timer.elapsed() < kStartMs) {
        program.control(QStringLiteral("keys 1 00 05"));
        program.control(QStringLiteral("keys 1 00"));
        QThread::msleep(20);
    }
    std::vector<double> times;
    for (int i = 0; i < switches; ++i) {
        const uint8_t expected = i % 2 == 0 ? kUsageZ : kUsageX;
        const uint8_t old = i % 2 == 0 ? kUsageX : kUsageZ;
        QThread::msleep(200);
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
        times.push_back(ms(pressed, answered));
    }
    program.terminate(30000);
    std::sort(times.begin(), times.end());
    out->switchesSeen = int(times.size());
    out->switchMedian = times[times.size() / 2];
    out->switchWorst = times.back();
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
    const int switches = argc > 1 ? std::atoi(argv[1]) : 10;
    const int quitRounds = argc > 2 ? std::atoi(argv[2]) : 3;
    if (switches < 1 || quitRounds < 1) {
        std::fprintf(stderr, "usage: bench_profile_switch [switches [quit rounds]]\n");
        return 2;
    }
    // Inherited by the program: debug lines stamped with the clock.
    qputenv("QT_MESSAGE_PATTERN", "%{time boot} %{message}");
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
