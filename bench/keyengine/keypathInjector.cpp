// Preloaded after the simulated keyboard into the process under measure (the
// real program or the floor program): injects key reports from inside that
// process, at 1000 per second on an absolute schedule, and keeps the moment
// each became readable and what the process wrote back in memory until the
// round is over, so no file I/O of the simulator's runs beside the process
// being measured. Driven through the FIFO named by BENCH_KEYPATH_CONTROL, one
// line per run (a slice of a benchmark round):
//   run <keyboard id> <reports> <result file>
// After the last report the run waits until every report has an answer paired
// with it, the way the benchmark pairs them, or at most kSettleMs, so a short
// run costs little more than its reports.
// The result file (written whole, then renamed into place) holds a line
// "H <handle>" for each handle that read a report, one line
// "R <readable ns> <read ns> <handle> <woken ns>" per report in order (the
// report's first read, of whichever handle; read 0 and handle -1: no read
// took it; woken: when the injection had woken the readers), then every
// report written since the round began as the simulator's written-record lines.

#include "hidsim.h"
#include "hidsim_commands.h"
#include "keyPairing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr long kPeriodNs = 1000000;
// The longest wait for answers still on their way when the last report has
// gone in.
constexpr int kSettleMs = 1500;

hidsim::Report keyReport(int i)
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = 0x04;
    r[5] = 9;
    r[8] = keyPairing::pressedUsage(i);
    return r;
}

void runRound(int keyboard, int reports, const std::string& resultPath)
{
    std::vector<uint64_t> readableAt(size_t(reports), 0);
    // When the injection had woken the report's readers: the stretch from
    // readable to here is the injector's own, no reader's.
    std::vector<uint64_t> wokenAt(size_t(reports), 0);
    // The preloaded keyboard keeps what is written only for a reader that asks.
    hidsim::keepWritten(true);
    hidsim::clearWritten(keyboard);
    hidsim::collectReads(true);
    hidsim::takeReads();
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (int i = 0; i < reports; ++i) {
        next.tv_nsec += kPeriodNs;
        while (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
        readableAt[size_t(i)] = hidsim::inject(keyboard, keyReport(i));
        wokenAt[size_t(i)] = hidsim::nowNs();
    }
    const keyPairing::AnswerUsage same = [](uint8_t usage) { return usage; };
    const auto allAnswered = [&](const std::vector<hidsim::Written>& written) {
        return keyPairing::pairAnswers(written, readableAt, same, [](const hidsim::Written&, size_t) {})
            == readableAt.size();
    };
    hidsim::waitWritten(keyboard, allAnswered, kSettleMs);

    // The first read of each report, of whichever handle, and the handles
    // that read at all.
    std::unordered_map<uint64_t, hidsim::ReadOf> readAt;
    std::set<int> readingHandles;
    for (const hidsim::ReadOf& r : hidsim::takeReads()) {
        if (r.keyboard != keyboard)
            continue;
        readAt.emplace(r.readableNs, r);
        readingHandles.insert(r.handle);
    }
    hidsim::collectReads(false);
    std::ostringstream out;
    for (int handle : readingHandles)
        out << "H " << handle << '\n';
    for (size_t i = 0; i < readableAt.size(); ++i) {
        const uint64_t t = readableAt[i];
        const auto read = readAt.find(t);
        const bool taken = read != readAt.end();
        out << "R " << t << ' ' << (taken ? read->second.readNs : 0) << ' ' << (taken ? read->second.handle : -1)
            << ' ' << wokenAt[i] << '\n';
    }
    for (const hidsim::Written& w : hidsim::written(keyboard))
        out << hidsim::writtenLine(keyboard, w);
    hidsim::clearWritten(keyboard);
    hidsim::keepWritten(false);
    const std::string temporary = resultPath + ".part";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << out.str();
    }
    std::rename(temporary.c_str(), resultPath.c_str());
}

void serve(std::string fifoPath)
{
    for (;;) {
        // Blocks until the benchmark opens its end; each opening sends lines.
        std::ifstream fifo(fifoPath);
        if (!fifo)
            return;
        std::string line;
        while (std::getline(fifo, line)) {
            std::istringstream words(line);
            std::string verb, resultPath;
            int keyboard = 0;
            int reports = 0;
            if (words >> verb >> keyboard >> reports >> resultPath && verb == "run" && reports > 0)
                runRound(keyboard, reports, resultPath);
            else
                std::fprintf(stderr, "keypath injector: not understood: %s\n", line.c_str());
        }
    }
}

__attribute__((constructor)) void keypathInjectorStart()
{
    const char* path = std::getenv("BENCH_KEYPATH_CONTROL");
    if (!path)
        return;
    const std::string fifoPath = path;
    // Programs this one starts must not compete for the lines.
    unsetenv("BENCH_KEYPATH_CONTROL");
    std::thread(serve, fifoPath).detach();
}

} // namespace
