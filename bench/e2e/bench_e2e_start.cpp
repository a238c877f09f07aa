// How long the real program takes from its start to its window, with one
// simulated keyboard (the preload build of hidsim), and where that time goes.
// Each round starts the program twice on one home folder: a first start, which
// creates the keyboard's folder and profile file, and a later start, which
// finds them. The phases come from the program's own debug lines, stamped by
// Qt with the monotonic clock (QT_MESSAGE_PATTERN "%{time boot}"):
//   construction   start of the process -> enumeration begins
//   exchange       the device-information exchange of the enumeration
//   serial wait    enumeration end -> the keyboard's folder is loaded
//   load           the folder, profile file and first profile
//   to window      start of the process -> "main window shown"
// Then the start to window while a bus daemon of the benchmark's own stops
// answering at some step of a connection (goal: 3 s whatever a bus does): the
// system bus, the session bus, which Qt's accessibility reaches for under a
// real X server (with DISPLAY set; offscreen it never does), and both at once.
// Last, with both stalled, SIGTERM as soon as both daemons have their
// connection (the start is waiting for them) to the end of the process.
//
// Usage: bench_e2e_start [rounds]      (default 5)

#include "quorixProcess.h"
#include "stalledBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <csignal>
#include <iterator>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int kStartMs = 60000;
const char* const kSerial = "0123456789abcdef0123456789abcdef";

// The debug lines that end each phase, in the order they are written.
struct Mark {
    const char* name;
    const char* text;
};
const Mark kMarks[] = {
    {"enumeration", "INTO getuUsbHidDeviceList"},
    {"exchanged", "hidStructInfoList.size()"},
    {"folder", "onInitLoadHid m_currentDeviceSnInfo"},
    {"profile", "Chang profile"},
    {"window", "main window shown"},
};

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The first time each mark appears, in seconds of the monotonic clock.
std::map<std::string, double> marksOf(const QString& debugOutput)
{
    std::map<std::string, double> found;
    for (const QString& line : debugOutput.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        const int blank = trimmed.indexOf(QLatin1Char(' '));
        if (blank <= 0)
            continue;
        bool ok = false;
        const double at = trimmed.left(blank).toDouble(&ok);
        if (!ok)
            continue;
        for (const Mark& mark : kMarks) {
            if (!found.count(mark.name) && trimmed.contains(QLatin1String(mark.text)))
                found[mark.name] = at;
        }
    }
    return found;
}

struct Start {
    double construction = -1, exchange = -1, serialWait = -1, load = -1, toWindow = -1, toLoaded = -1;
};

double span(const std::map<std::string, double>& marks, const char* from, const char* to)
{
    const auto a = marks.find(from), b = marks.find(to);
    return a != marks.end() && b != marks.end() ? b->second - a->second : -1;
}

bool runOnce(QuorixProcess& program, Start* out)
{
    const double startedAt = monotonicSeconds();
    if (!program.start())
        return false;
    if (!program.waitLoaded(QStringLiteral("Board26"), QLatin1String(kSerial), kStartMs))
        return false;
    std::map<std::string, double> marks;
    const bool complete = QuorixProcess::waitFor([&] {
        marks = marksOf(program.errorText());
        return marks.count("window") && marks.count("profile");
    }, kStartMs);
    program.terminate(30000);
    if (!complete)
        return false;
    marks["started"] = startedAt;
    out->construction = span(marks, "started", "enumeration");
    out->exchange = span(marks, "enumeration", "exchanged");
    out->serialWait = span(marks, "exchanged", "folder");
    out->load = span(marks, "folder", "profile");
    out->toWindow = span(marks, "started", "window");
    out->toLoaded = span(marks, "started", "profile");
    return true;
}

double median(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const char* title, const std::vector<Start>& starts)
{
    auto column = [&](double Start::*field) {
        std::vector<double> v;
        for (const Start& s : starts)
            v.push_back(s.*field);
        return median(v) * 1000;
    };
    std::printf("%s (median of %zu, ms):\n", title, starts.size());
    std::printf("  construction %7.0f   exchange %7.0f   serial wait %7.0f   load %7.0f\n",
                column(&Start::construction), column(&Start::exchange), column(&Start::serialWait),
                column(&Start::load));
    std::printf("  to window    %7.0f   to profile applied %7.0f\n", column(&Start::toWindow),
                column(&Start::toLoaded));
}

struct StallCase {
    const char* name;
    bool system;   // the system bus stalls
    bool session;  // the session bus stalls
    StalledBus::Stops stops;
};

const StallCase kStalls[] = {
    {"system bus, stops after the login's first line", true, false, StalledBus::Stops::AfterFirstLine},
    {"system bus, never answers Hello", true, false, StalledBus::Stops::BeforeHello},
    {"session bus, never answers", false, true, StalledBus::Stops::AtOnce},
    {"session bus, stops after the login's first line", false, true, StalledBus::Stops::AfterFirstLine},
    {"session bus, never answers Hello", false, true, StalledBus::Stops::BeforeHello},
    {"both buses, never answer Hello", true, true, StalledBus::Stops::BeforeHello},
};

// The program pointed at the stalled buses of a case.
struct OnStalledBuses {
    explicit OnStalledBuses(const StallCase& stall)
        : system(stall.stops)
        , session(stall.stops)
        , program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial))
    {
        program.setRecordWritten(false);
        if (stall.system)
            program.addEnvironment(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.address());
        if (stall.session) {
            program.addEnvironment(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address());
            if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
                program.addEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
                program.addEnvironment(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
            }
        }
    }
    bool listening() const { return system.isListening() && session.isListening(); }

    StalledBus system;
    StalledBus session;
    QuorixProcess program;
};

// Start to window in seconds with the program pointed at stalled buses, or
// -1 when no window came within the time.
double toWindowOnStalledBus(const StallCase& stall)
{
    OnStalledBuses on(stall);
    if (!on.listening())
        return -1;
    const double startedAt = monotonicSeconds();
    if (!on.program.start())
        return -1;
    std::map<std::string, double> marks;
    const bool shown = QuorixProcess::waitFor([&] {
        marks = marksOf(on.program.errorText());
        return marks.count("window") > 0;
    }, kStartMs);
    on.program.terminate(30000);
    return shown ? marks["window"] - startedAt : -1;
}

// From SIGTERM, sent while the start waits for both stalled buses, to the end
// of the process, in seconds; -1 when the program could not be brought there
// or did not end.
double quitWhileTheBusesAreAsked()
{
    OnStalledBuses on(kStalls[std::size(kStalls) - 1]);
    if (!on.listening() || !on.program.start())
        return -1;
    if (!QuorixProcess::waitFor([&] { return on.system.connections() > 0 && on.session.connections() > 0; },
                                kStartMs))
        return -1;
    QElapsedTimer quitting;
    quitting.start();
    ::kill(pid_t(on.program.pid()), SIGTERM);
    if (!on.program.process().waitForFinished(kStartMs))
        return -1;
    return double(quitting.nsecsElapsed()) / 1e9;
}

void printStalls(int rounds)
{
    std::printf("start to window on a stalled bus (%s for the session bus; goal: < 3000 ms):\n",
                qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "under X");
    for (const StallCase& stall : kStalls) {
        std::vector<double> ms;
        int noWindow = 0;
        for (int round = 0; round < rounds; ++round) {
            const double seconds = toWindowOnStalledBus(stall);
            if (seconds < 0)
                ++noWindow;
            else
                ms.push_back(seconds * 1000);
        }
        std::sort(ms.begin(), ms.end());
        if (ms.empty()) {
            std::printf("  %-50s no window in %d rounds\n", stall.name, rounds);
            continue;
        }
        std::printf("  %-50s p50 %5.0f ms   max %5.0f ms   no window %d of %d\n", stall.name, ms[ms.size() / 2],
                    ms.back(), noWindow, rounds);
        std::fflush(stdout);
    }
    std::vector<double> ms;
    for (int round = 0; round < rounds; ++round) {
        const double seconds = quitWhileTheBusesAreAsked();
        if (seconds >= 0)
            ms.push_back(seconds * 1000);
    }
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("SIGTERM while both stalled buses are asked, to the end: not measured in %d rounds\n", rounds);
        return;
    }
    std::printf("SIGTERM while both stalled buses are asked, to the end (goal: at once):\n"
                "  p50 %5.0f ms   max %5.0f ms   in %zu of %d rounds\n",
                ms[ms.size() / 2], ms.back(), ms.size(), rounds);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: bench_e2e_start [rounds]\n");
        return 2;
    }
    // Inherited by the program: every debug line stamped with the clock read above.
    qputenv("QT_MESSAGE_PATTERN", "%{time boot} %{message}");

    std::vector<Start> first, later;
    for (int round = 0; round < rounds; ++round) {
        QuorixProcess program(QStringLiteral("model=Board26|serial=") + QLatin1String(kSerial));
        program.setRecordWritten(false);
        Start a, b;
        if (!runOnce(program, &a) || !runOnce(program, &b)) {
            std::fprintf(stderr, "round %d: the program did not start\n", round + 1);
            return 1;
        }
        first.push_back(a);
        later.push_back(b);
    }
    print("first start, new keyboard folder", first);
    print("later start", later);
    printStalls(rounds);
    return 0;
}
