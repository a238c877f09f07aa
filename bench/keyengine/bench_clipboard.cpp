// What another program's clipboard costs a text key's paste, on a real X
// server (run under xvfb-run): the key-function engine on a real transport to
// the simulated keyboard, answering on its reading thread, a text key
// pressed while another X client owns the clipboard. Measured: the press's
// time from readable to its Ctrl+V written (the snapshot of what the
// clipboard held is taken in between), and whether what the owner held is
// back, byte for byte, once the paste is over.
//
// Owners:
//   none     - nobody owns the clipboard: the floor;
//   prompt   - a 3 MiB picture and 6 MiB of text, handed over in pieces of
//              256 KiB (INCR) at once; goal: back byte for byte;
//   huge     - a 37.5 MiB picture, likewise: back when it comes within the
//              250 ms that all pieces may take;
//   hung     - never answers; goal: the paste costs at most 60 ms;
//   stalled  - starts handing the text over in pieces, then stops sending;
//              goal: at most 60 ms;
//   late     - the same, answering each request 18 ms late, so its pieces
//              start near the end of the 40 ms bound: the worst case of a
//              hung owner; goal: at most 60 ms;
//   formats  - lists 400,000 targets (1,002 distinct), the text after a
//              thousand others; goal: at most 100 ms, and the text back.
//
// Usage: xvfb-run -a bench_clipboard [rounds] [none|prompt|huge|hung|stalled|late|formats|all]

#include "MainHidInterFace.h"
#include "benchKeyHost.h"
#include "benchSupport.h"
#include "clipboardLoan.h"
#include "clipboardOwner.h"
#include "clipboardSnapshot.h"
#include "hidReport.h"
#include "hidsim.h"
#include "keyFunctionEngine.h"
#include "keyTable.h"
#include "keyboardIdentity.h"
#include "xmlInterface.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using clipboardtest::ClipboardOwner;
using clipboardtest::OwnerSettings;

namespace {

constexpr uint8_t kTextKey = 0x3B;  // F2
constexpr uint8_t kV = 0x19;

struct Scenario {
    const char* name;
    std::function<OwnerSettings()> owner;  // none: nobody owns the clipboard
    const char* goal;
    bool restores;  // what the owner held must come back
};

OwnerSettings promptOwner()
{
    OwnerSettings s;
    s.formats = {{"image/png", clipboardtest::patternBytes(3 * 1024 * 1024, 7)},
                 {"UTF8_STRING", clipboardtest::patternText(6 * 1024 * 1024, 8)}};
    return s;
}

OwnerSettings hugeOwner()
{
    OwnerSettings s;
    s.formats = {{"image/png", clipboardtest::patternBytes(75 * 512 * 1024, 10)}};
    return s;
}

OwnerSettings hungOwner()
{
    OwnerSettings s;
    s.formats = {{"UTF8_STRING", "never handed over"}};
    s.answerAfterMs = -1;
    return s;
}

OwnerSettings stalledOwner()
{
    OwnerSettings s;
    s.formats = {{"UTF8_STRING", clipboardtest::patternText(3 * 1024 * 1024, 9), 2}};
    return s;
}

OwnerSettings lateStalledOwner()
{
    OwnerSettings s = stalledOwner();
    s.answerAfterMs = 18;
    return s;
}

OwnerSettings manyFormatsOwner()
{
    OwnerSettings s;
    for (int i = 0; i < 1000; ++i)
        s.formats.push_back({"application/x-quorix-bench-" + QByteArray::number(i), QByteArray::number(i)});
    s.formats.push_back({"UTF8_STRING", "the text"});
    const size_t cycle = s.formats.size() + 1;
    s.listed.reserve(400000);
    for (size_t i = 0; i < 400000; ++i)
        s.listed.push_back(i % cycle == 0 ? QByteArray("TARGETS") : s.formats[i % cycle - 1].target);
    return s;
}

// Runs the event loop until `done` holds or `timeoutMs` passes.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(1);
    if (!done())
        loop.exec();
    return done();
}

std::optional<hidsim::Written> keyAnswer(int keyboard, bool withV)
{
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (w.data[1] != hidReport::CmdKeyboard)
            continue;
        const auto keys = w.data.begin() + hidReport::kPayloadOffset + 2;
        if ((std::find(keys, keys + 6, kV) != keys + 6) == withV)
            return w;
    }
    return std::nullopt;
}

hidsim::Report keyInput(uint8_t usage)
{
    const unsigned char keys[8] = {0, 0, usage};
    return hidReport::keyboardReport(keys);
}

// The clipboard as another X client reads it now; this thread's event loop
// runs meanwhile, as this process is its owner.
std::optional<clipboardSnapshot::snapshot> readBack()
{
    std::optional<clipboardSnapshot::snapshot> taken;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        clipboardSnapshot::bounds patient;
        patient.answerMs = 10000;
        patient.idleMs = 1000;
        patient.transferMs = 60000;
        taken = clipboardSnapshot::take(patient);
        done = true;
    });
    runUntil([&] { return done.load(); }, 60000);
    reader.join();
    return taken;
}

// Whether every format the owner held is back, byte for byte.
bool restored(const OwnerSettings& owner)
{
    const std::optional<clipboardSnapshot::snapshot> back = readBack();
    if (!back)
        return false;
    for (const clipboardtest::Offered& f : owner.formats) {
        // The many-formats owner's others are past the cap by design.
        if (!owner.listed.empty() && f.target != "UTF8_STRING")
            continue;
        const auto found = std::find_if(back->formats.begin(), back->formats.end(), [&](const clipboardSnapshot::format& b) {
            return b.target == QLatin1String(f.target);
        });
        if (found == back->formats.end() || found->data != f.data)
            return false;
    }
    return true;
}

void run(const Scenario& scenario, int rounds, int keyboard)
{
    std::vector<double> costMs;
    int back = 0;
    int answered = 0;
    const std::optional<OwnerSettings> settings =
        scenario.owner ? std::optional<OwnerSettings>(scenario.owner()) : std::nullopt;
    for (int round = 0; round < rounds; ++round) {
        std::unique_ptr<ClipboardOwner> owner;
        if (settings) {
            owner = std::make_unique<ClipboardOwner>(*settings);
            if (!owner->waitOwning()) {
                std::fprintf(stderr, "the owner could not take the clipboard\n");
                return;
            }
        } else if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
        }
        hidsim::clearWritten(keyboard);
        const uint64_t pressed = hidsim::inject(keyboard, keyInput(kTextKey));
        if (!runUntil([&] { return keyAnswer(keyboard, true).has_value(); }, 30000))
            continue;
        ++answered;
        costMs.push_back(double(keyAnswer(keyboard, true)->timeNs - pressed) / 1e6);
        hidsim::inject(keyboard, keyInput(0));
        runUntil([&] { return keyAnswer(keyboard, false).has_value(); }, 30000);
        // The settle is 0: what the clipboard held is put back at the next turns.
        benchSupport::runEvents(50);
        if (settings && scenario.restores && restored(*settings))
            ++back;
    }
    const benchSupport::Percentiles cost = benchSupport::percentiles(costMs);
    std::printf("%-8s press -> Ctrl+V written: p50 %.1f ms, p99 %.1f ms, max %.1f ms (%d of %d answered); goal: %s",
                scenario.name, cost.p50, cost.p99, cost.max, answered, rounds, scenario.goal);
    if (settings && scenario.restores)
        std::printf("; back byte for byte %d of %d", back, rounds);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler(benchSupport::dropDebugOutput);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "runs on an X server: xvfb-run -a %s\n", argv[0]);
        return 1;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string wanted = argc > 2 ? argv[2] : "all";

    QTemporaryDir dir;
    xmlInterface store;
    BenchHost host;
    host.path = QFile::encodeName(dir.filePath(QStringLiteral("quorixProFile.xml")));
    if (!store.CreateXmlFile(host.path) || !store.InsertProFileNode(host.path, "1", "Profile1", "", "")
        || !store.UpDateFunctionSetting(host.path, "1", "1", "1", "0", "1")
        || !store.InsertKeyItem(host.path, "1", QByteArray::number(kTextKey), "Key", "6", "1", "1", "typed text")) {
        std::fprintf(stderr, "cannot write the profile file\n");
        return 1;
    }

    hidsim::reset();
    const int keyboard = hidsim::addKeyboard(hidsim::KeyboardConfig{});
    hidsim::ReplyBehaviour silent;
    silent.drop = true;
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdSerialInquiry, silent);

    keyFunctionEngine engine(&host);
    engine.setXmlInterface(&store);
    keyFunctionTable table;
    customKeyInfo info = unassignedKeyRecord(kTextKey);
    store.SelectKeyItem(host.path, "1", QByteArray::number(kTextKey), &info);
    table.set(kTextKey, keyFunctionItem::of(info));
    engine.loadKeyTable(table);
    clipboardLoan::settleMs = 0;

    MainHidInterFace hid(1, QStringLiteral("Board26"));
    QObject receiver;
    QObject::connect(&hid, &MainHidInterFace::sigHidDataArrived, &receiver,
                     [&engine](const hidReport::Frame& data, int length, int, bool answered) {
                         engine.onHidDataArrived(data.data(), length, answered);
                     });
    hid.setAnswerer(&engine);
    if (hid.hidOpenPath(keyboardIdentity::vendorId, keyboardIdentity::productId,
                        QString::fromStdString(hidsim::path(keyboard))) != 0) {
        std::fprintf(stderr, "cannot open the simulated keyboard\n");
        return 1;
    }
    hid.start();
    engine.setCurrentHid(&hid);
    benchSupport::runEvents(1000);
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdHandShake, silent);

    const clipboardSnapshot::bounds& within = clipboardLoan::before;
    std::printf("bounds: answers %d ms, next piece %d ms, all pieces %d ms, all data %d MiB, %d of the first %d "
                "formats listed\n",
                within.answerMs, within.idleMs, within.transferMs, within.transferBytes / (1024 * 1024),
                within.formats, within.listed);
    const Scenario scenarios[] = {
        {"none", nullptr, "the floor", false},
        {"prompt", promptOwner, "back byte for byte", true},
        {"huge", hugeOwner, "back within the bounds", true},
        {"hung", hungOwner, "<= 60 ms", false},
        {"stalled", stalledOwner, "<= 60 ms", false},
        {"late", lateStalledOwner, "<= 60 ms", false},
        {"formats", manyFormatsOwner, "<= 100 ms", true},
    };
    for (const Scenario& s : scenarios) {
        if (wanted == "all" || wanted == s.name)
            run(s, rounds, keyboard);
    }
    hid.setAnswerer(nullptr);
    engine.setCurrentHid(nullptr);
    hid.hidApi_Close();
    return 0;
}
