// How long the real program takes to quit with 1, 4 and 8 simulated
// keyboards open (the preload build of hidsim), each with a key held: from
// SIGTERM to the end of the process. The quit closes every keyboard (its
// threads joined, the release of what it holds written), so this is the wait
// that a logout or a tray Quit sees. Goal: under 1 s with eight keyboards.
// Every keyboard's release is checked too; a quit that left a key held is
// counted. Then the same with one keyboard while the GUI thread is held in a
// call it cannot leave (a preloaded library of the benchmark's own holds its
// event loop's wait), so the quit watch ends the program. Goal: under 2 s.
//
// Usage: bench_e2e_quit [rounds]      (default 3 per keyboard count)

#include "quorixProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kStartMs = 120000;

QString serialOf(int keyboard)
{
    return QStringLiteral("0123456789abcdef0123456789abc%1").arg(keyboard, 3, 10, QLatin1Char('0'));
}

QString keyboardsText(int count)
{
    QStringList keyboards;
    for (int i = 1; i <= count; ++i)
        keyboards << QStringLiteral("model=Board26|serial=") + serialOf(i);
    return keyboards.join(QLatin1Char(';'));
}

// Whether the last key report written to `keyboard` holds anything.
bool holdsAKey(const QuorixProcess::Reports& all, int keyboard)
{
    const hidsim::Report* last = nullptr;
    for (const QuorixProcess::Report& r : all) {
        if (r.keyboard == keyboard && r.written.data[0] == 0x01 && r.written.data[1] == 0x04)
            last = &r.written.data;
    }
    return last && std::any_of(last->begin() + 6, last->end(), [](uint8_t b) { return b != 0; });
}

// From SIGTERM to the end of the process in ms, or < 0 when it did not end;
// `held` counts the keyboards left holding a key.
double timeTheQuit(QuorixProcess& program, int keyboards, int* held)
{
    QElapsedTimer quitting;
    quitting.start();
    ::kill(pid_t(program.pid()), SIGTERM);
    if (!program.process().waitForFinished(kStartMs))
        return -1;
    const double ms = double(quitting.nsecsElapsed()) / 1e6;
    const QuorixProcess::Reports all = program.written();
    for (int i = 1; i <= keyboards; ++i)
        *held += holdsAKey(all, i) ? 1 : 0;
    return ms;
}

// The quit's duration in ms, or < 0 when the program could not be brought to
// the point of quitting; `held` counts the keyboards left holding a key.
double quitOnce(int keyboards, int* held)
{
    QuorixProcess program(keyboardsText(keyboards));
    if (!program.start())
        return -1;
    // The first keyboard is the current one; the others are open once their
    // transports have asked for their serials.
    if (!program.waitLoaded(QStringLiteral("Board26"), serialOf(1), kStartMs))
        return -1;
    const auto everyOneOpen = [keyboards](const QuorixProcess::Reports& all) {
        for (int i = 1; i <= keyboards; ++i) {
            if (std::none_of(all.begin(), all.end(), [i](const QuorixProcess::Report& r) {
                    return r.keyboard == i && r.written.data[0] == 0x01 && r.written.data[1] == 0x15;
                }))
                return false;
        }
        return true;
    };
    if (!program.waitWritten(everyOneOpen, kStartMs))
        return -1;
    for (int i = 1; i <= keyboards; ++i)
        program.control(QStringLiteral("keys %1 00 07").arg(i));
    if (!program.waitWritten(
            [&](const QuorixProcess::Reports& all) {
                for (int i = 1; i <= keyboards; ++i) {
                    if (!holdsAKey(all, i))
                        return false;
                }
                return true;
            },
            kStartMs))
        return -1;
    return timeTheQuit(program, keyboards, held);
}

// The quit's duration in ms with the GUI thread held, or < 0 when the
// program could not be brought to that point; `held` as above.
double quitWithTheGuiThreadHeld(int* held)
{
    QTemporaryDir trigger;
    if (!trigger.isValid())
        return -1;
    const QString hold = trigger.filePath(QStringLiteral("hold"));
    QuorixProcess program(keyboardsText(1));
    program.addEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(GUI_THREAD_HELD_PRELOAD));
    program.addEnvironment(QStringLiteral("QUORIX_TEST_HOLD_GUI"), hold);
    if (!program.start() || !program.waitLoaded(QStringLiteral("Board26"), serialOf(1), kStartMs))
        return -1;
    program.control(QStringLiteral("keys 1 00 07"));
    if (!program.waitWritten([](const QuorixProcess::Reports& all) { return holdsAKey(all, 1); }, kStartMs))
        return -1;
    QFile(hold).open(QIODevice::WriteOnly);
    // The same key again wakes the GUI thread, which is held at its next wait.
    program.control(QStringLiteral("keys 1 00 07"));
    if (!QuorixProcess::waitFor(
            [&] { return program.errorText().contains(QLatin1String("test: the GUI thread is held")); }, kStartMs))
        return -1;
    return timeTheQuit(program, 1, held);
}

// Runs `once` for the rounds and prints its figures beside the goal.
void measure(const QString& title, int rounds, int goalMs, const std::function<double(int*)>& once)
{
    std::vector<double> ms;
    int held = 0;
    int failed = 0;
    for (int i = 0; i < rounds; ++i) {
        const double quit = once(&held);
        if (quit < 0)
            ++failed;
        else
            ms.push_back(quit);
    }
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("%s: no round came to its quit\n", qPrintable(title));
        return;
    }
    std::printf("%s: quit p50 %.0f ms, max %.0f ms over %zu rounds (goal: < %d ms); "
                "keys left held %d, rounds that did not come to the quit %d\n",
                qPrintable(title), ms[ms.size() / 2], ms.back(), ms.size(), goalMs, held, failed);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    for (int keyboards : {1, 4, 8})
        measure(QStringLiteral("%1 keyboard(s)").arg(keyboards), rounds, 1000,
                [keyboards](int* held) { return quitOnce(keyboards, held); });
    measure(QStringLiteral("GUI thread held, 1 keyboard"), rounds, 2000, quitWithTheGuiThreadHeld);
    return 0;
}
