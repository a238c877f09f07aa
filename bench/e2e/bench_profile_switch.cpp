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
//   quit        SIGTERM sent as the keyboard's folder is loaded -> the end.
// Goals: switch <= 50 ms (default, full), <= 200 ms (damaged); first key
// within 0.5 s after the start-up waits; quit within 1 s.
//
// Usage: bench_profile_switch [switches]      (default 10)

#include "hidReport.h"
#include "keyPairing.h"
#include "quorixProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <time.h>

#include <algorithm>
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

struct Figures {
    double firstKey = -1, afterWaits = -1, switchMedian = -1, switchWorst = -1, quit = -1;
    int switchesSeen = 0, oldTableAnswers = 0;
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

bool measureQuit(const QByteArray& content, Figures* out)
{
    QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
    if (!placeFile(program, content) || !program.start())
        return false;
    if (!QuorixProcess::waitFor([&] { return markAt(program, kFolderMark) != 0; }, kStartMs))
        return false;
    const uint64_t sent = nowNs();
    if (!program.terminate(30000))
        return false;
    out->quit = ms(sent, nowNs());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int switches = argc > 1 ? std::atoi(argv[1]) : 10;
    if (switches < 1) {
        std::fprintf(stderr, "usage: bench_profile_switch [switches]\n");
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
            || !measureQuit(file.content, &f)) {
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
        std::printf("  quit       %7.0f ms after SIGTERM at the load (goal 1000)\n", f.quit);
    }
    return 0;
}
