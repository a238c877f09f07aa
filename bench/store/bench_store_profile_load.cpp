// Time from opening a profile file to the key table set, as a profile switch
// after a change on disk does it (one read of the whole file into the profile
// store's model, then the key table from it), on two files:
//   full    - a legal file near the 4 MiB limit: 256 key items and the rest
//             custom-light data (goal: 50 ms);
//   damaged - 10,000 key items in one profile (goal: 200 ms).
//
// Usage: bench_store_profile_load [--runs N]

#include "benchKeyHost.h"
#include "keyFunctionEngine.h"
#include "profileSession.h"
#include "profileStore.h"
#include "xmlInterface.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr qint64 kSizeGoal = 4 * 1024 * 1024 - 64 * 1024; // near the cap, under it

// The store's diagnostics would drown the figures; warnings still show.
void dropDebugOutput(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

QByteArray keyItem(int code, int value)
{
    return "      <item keyCode=\"" + QByteArray::number(code) + "\" keyChar=\"Key\" operateType=\"6\" repeatNum=\"1\" "
           "mode=\"1\" Value=\"" + QByteArray("typed text ").repeated(20) + QByteArray::number(value) + "\" />\n";
}

QByteArray profileFile(int keyItems, bool fillWithLights)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
                      "  <config index=\"1\" name=\"Profile1\" proFileAppName=\"\" proFileAppIco=\"\">\n"
                      "    <light0 />\n    <light1 />\n    <light2 />\n    <customColor />\n    <customLight>\n";
    QByteArray tail = "    </customLight>\n    <ribbon />\n    <macro>\n";
    for (int i = 0; i < keyItems; ++i)
        tail += keyItem(i % 256, i);
    tail += "    </macro>\n    <dpi />\n    <function>\n      <Setting feature1=\"0\" feature2=\"0\" feature3=\"0\" "
            "feature4=\"1\" />\n    </function>\n    <bindMacro />\n  </config>\n</Parameters>\n";
    int preset = 0;
    while (fillWithLights && text.size() + tail.size() < kSizeGoal - 16 * 1024) {
        text += "      <customLed index=\"" + QByteArray::number(preset) + "\" name=\"Custom\" isUsing=\"UnUsing\" "
                "usingFlagIndex=\"-1\">\n";
        for (int k = 0; k < 132 && text.size() + tail.size() < kSizeGoal - 16 * 1024; ++k)
            text += "        <item keyCode=\"" + QByteArray::number(k) + "\" codeName=\"Key\" indexX=\""
                    + QByteArray::number(k / 22) + "\" indexY=\"" + QByteArray::number(k % 22)
                    + "\" colorR=\"255\" colorG=\"128\" colorB=\"0\" transparentNum=\"128\" />\n";
        text += "      </customLed>\n";
        ++preset;
    }
    return text + tail;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// What the switch does: one read of the file, then the whole table built and
// handed to the engine.
// Wall time, and the CPU time of this thread, which a busy machine does not
// stretch.
double loadMs(ProfileStore& store, keyFunctionEngine& engine, double* cpuMs)
{
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    store.refreshModel();
    store.loadKeyTable(engine);
    *cpuMs = threadCpuMs() - cpuStart;
    return timer.nsecsElapsed() / 1e6;
}

void run(const char* name, const QByteArray& content, int runs, double goalMs)
{
    QTemporaryDir dir;
    ProfileSession session;
    session.open(dir.path(), QStringLiteral("Board"), QStringLiteral("Serial"));
    QFile file(QFile::decodeName(session.profileXmlPath()));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::fprintf(stderr, "cannot write the profile file\n");
    file.close();
    session.setProfileIndex(1);
    xmlInterface xml;
    ProfileStore store(session);
    store.setXml(&xml);
    BenchHost host;
    keyFunctionEngine engine(&host);
    std::vector<double> ms;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        double cpuMs = 0;
        ms.push_back(loadMs(store, engine, &cpuMs));
        cpu.push_back(cpuMs);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%-8s %5.2f MiB, %5d keys listed: wall median %6.1f ms, worst %6.1f ms; cpu median %6.1f ms, "
                "worst %6.1f ms; goal %3.0f ms\n",
                name, content.size() / 1048576.0, int(session.readKeyItems(xml).keys.size()), ms[ms.size() / 2],
                ms.back(), cpu[cpu.size() / 2], cpu.back(), goalMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropDebugOutput);
    int runs = 15;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    run("full", profileFile(256, true), runs, 50);
    run("damaged", profileFile(10000, false), runs, 200);
    return 0;
}
