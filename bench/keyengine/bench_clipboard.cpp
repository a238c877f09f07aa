// What another program's clipboard costs a text key's paste, on a real X
// server (run under xvfb-run): the key-function engine on a real transport to
// the simulated keyboard, answering on its reading thread, a text key
// pressed while another X client owns the clipboard. Measured: the press's
// time from readable to its Ctrl+V written (the snapshot of what the
// clipboard held is taken in between), and whether what the owner held is
// back, byte for byte, once the paste is over.
//
// Owners, with the goals the README's bounds give (the answers' 40 ms, the
// first piece's 40 ms, the 40 ms pause, all data's 250 ms and 64 MiB, 64
// formats); run it under scripts/test-under-load.sh's stress mix as well,
// where the goals are the same:
//   none     - nobody owns the clipboard: the floor;
//   prompt   - a 3 MiB picture and 6 MiB of text, handed over in pieces of
//              256 KiB (INCR) at once; goal: back byte for byte, within 300 ms;
//   pieces   - 200 formats of 300 KiB, each in pieces, the text among them;
//              goal: the text and the first 63 others back byte for byte,
//              within 300 ms;
//   large    - a 60 MiB picture, under the cap on all data but more than
//              250 ms of pieces: goal: within 300 ms (not back);
//   huge     - 100 MB in pieces of 256 KiB, past the cap; goal: within
//              300 ms (not back);
//   drip     - text in pieces of 4 KiB, each sent 10 ms after it is asked
//              for, for ever; goal: within 300 ms;
//   hung     - never answers; goal: the paste costs at most 60 ms;
//   silent   - announces the text in pieces, then sends none; goal: at most
//              100 ms (the answer, then the first piece's 40 ms);
//   stalled  - starts handing the text over in pieces, then stops sending;
//              goal: at most 60 ms (its pieces, then the 40 ms pause);
//   late     - the same, answering each request 18 ms late, so its pieces
//              start near the end of the 40 ms bound; goal: at most 100 ms
//              (two late answers, its pieces, then the pause);
//   formats  - lists 400,000 targets (1,002 distinct), the text after a
//              thousand others; goal: at most 100 ms, and the text back.
//
// Usage: xvfb-run -a bench_clipboard [rounds] [scenario|all]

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
    // The formats of the owner's that must come back byte for byte; none:
    // nothing is checked.
    std::function<std::vector<clipboardtest::Offered>(const OwnerSettings&)> back;
};

std::vector<clipboardtest::Offered> everyFormat(const OwnerSettings& owner)
{
    return owner.formats;
}

// The text and the first others, up to the formats taken.
std::vector<clipboardtest::Offered> textFirstWithinTheCap(const OwnerSettings& owner)
{
    std::vector<clipboardtest::Offered> taken;
    for (const clipboardtest::Offered& f : owner.formats) {
        if (f.target == "UTF8_STRING")
            taken.push_back(f);
    }
    for (const clipboardtest::Offered& f : owner.formats) {
        if (f.target != "UTF8_STRING" && int(taken.size()) < clipboardLoan::before.formats)
            taken.push_back(f);
    }
    return taken;
}

std::vector<clipboardtest::Offered> textOnly(const OwnerSettings& owner)
{
    std::vector<clipboardtest::Offered> text;
    for (const clipboardtest::Offered& f : owner.formats) {
        if (f.target == "UTF8_STRING")
            text.push_back(f);
    }
    return text;
}

OwnerSettings promptOwner()
{
    OwnerSettings s;
    s.formats = {{"image/png", clipboardtest::patternBytes(3 * 1024 * 1024, 7)},
                 {"UTF8_STRING", clipboardtest::patternText(6 * 1024 * 1024, 8)}};
    return s;
}

OwnerSettings manyInPiecesOwner()
{
    OwnerSettings s;
    for (int i = 0; i < 200; ++i) {
        const QByteArray target = i == 100 ? QByteArray("UTF8_STRING") : "application/x-quorix-bench-" + QByteArray::number(i);
        s.formats.push_back({target, i == 100 ? clipboardtest::patternText(300 * 1024, 11)
                                              : clipboardtest::patternBytes(300 * 1024, 12 + unsigned(i))});
    }
    return s;
}

OwnerSettings largeOwner()
{
    OwnerSettings s;
    s.formats = {{"image/png", clipboardtest::patternBytes(60 * 1024 * 1024, 13)}};
    return s;
}

OwnerSettings hugeOwner()
{
    OwnerSettings s;
    s.formats = {{"image/png", clipboardtest::patternBytes(100 * 1000 * 1000, 10)}};
    return s;
}

OwnerSettings dripOwner()
{
    OwnerSettings s;
    s.formats = {{"UTF8_STRING", clipboardtest::patternText(8 * 1024 * 1024, 14)}};
    s.pieceBytes = 4096;
    s.pieceAfterMs = 10;
    return s;
}

OwnerSettings silentOwner()
{
    OwnerSettings s;
    s.formats = {{"UTF8_STRING", clipboardtest::patternText(3 * 1024 * 1024, 9), 0}};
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
        patient.replyMs = 10000;
        patient.idleMs = 1000;
        patient.transferMs = 60000;
        // Qt offers the text under more names than it came with.
        patient.formats = 1000;
        taken = clipboardSnapshot::take(patient);
        done = true;
    });
    runUntil([&] { return done.load(); }, 60000);
    reader.join();
    return taken;
}

// Whether every format of `expected` is back, byte for byte.
bool restored(const std::vector<clipboardtest::Offered>& expected)
{
    const std::optional<clipboardSnapshot::snapshot> back = readBack();
    if (!back)
        return false;
    for (const clipboardtest::Offered& f : expected) {
        const auto found = std::find_if(back->formats.begin(), back->formats.end(), [&](const clipboardSnapshot::format& b) {
            return b.target == QLatin1String(f.target);
        });
        if (found == back->formats.end() || found->data != f.data) {
            std::fprintf(stderr, "%s: %s; %d formats back\n", f.target.constData(),
                         found == back->formats.end() ? "not back" : "other bytes", int(back->formats.size()));
            return false;
        }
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
    const std::vector<clipboardtest::Offered> expected =
        settings && scenario.back ? scenario.back(*settings) : std::vector<clipboardtest::Offered>();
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
        if (!expected.empty() && restored(expected))
            ++back;
    }
    const benchSupport::Percentiles cost = benchSupport::percentiles(costMs);
    std::printf("%-8s press -> Ctrl+V written: p50 %.1f ms, p99 %.1f ms, max %.1f ms (%d of %d answered); goal: %s",
                scenario.name, cost.p50, cost.p99, cost.max, answered, rounds, scenario.goal);
    if (!expected.empty())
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

    BenchProfile profile(store, host.path);
    keyFunctionEngine engine(&host);
    engine.setProfileSource(&profile.source);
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
    std::printf("bounds: first answer %d ms, later answers and first pieces %d ms, next piece %d ms, all the rest "
                "%d ms and %d MiB, %d of the first %d formats listed\n",
                within.answerMs, within.replyMs, within.idleMs, within.transferMs,
                within.transferBytes / (1024 * 1024), within.formats, within.listed);
    const Scenario scenarios[] = {
        {"none", nullptr, "the floor", nullptr},
        {"prompt", promptOwner, "<= 300 ms, back byte for byte", everyFormat},
        {"pieces", manyInPiecesOwner, "<= 300 ms, the text and 63 others back byte for byte", textFirstWithinTheCap},
        {"large", largeOwner, "<= 300 ms", nullptr},
        {"huge", hugeOwner, "<= 300 ms", nullptr},
        {"drip", dripOwner, "<= 300 ms", nullptr},
        {"hung", hungOwner, "<= 60 ms", nullptr},
        {"silent", silentOwner, "<= 100 ms", nullptr},
        {"stalled", stalledOwner, "<= 60 ms", nullptr},
        {"late", lateStalledOwner, "<= 100 ms", nullptr},
        {"formats", manyFormatsOwner, "<= 100 ms, the text back", textOnly},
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
