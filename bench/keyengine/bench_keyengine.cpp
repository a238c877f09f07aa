// Key-answer latency of the key-function engine alone on a real transport to
// the simulated keyboard (see benchKeyAnswer.h), answering on the transport's
// reading thread as the device page has it, and the decoder's own share.
//
// Scenarios:
//   plain     - keys without functions, game mode off;
//   remapped  - every key remapped, some to combinations;
//   gamemode  - game mode on with Alt held, so every answer reads the
//               game-mode switches from the profile file.
//
// Usage: bench_keyengine [--reports N] [--scenario plain|remapped|gamemode|all]

#include "benchKeyAnswer.h"

#include "MainHidInterFace.h"
#include "benchKeyHost.h"
#include "keyFunctionEngine.h"
#include "keyboardIdentity.h"
#include "xmlInterface.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <string>

using namespace benchKeyAnswer;

namespace {

using keyboardIdentity::productId;
using keyboardIdentity::vendorId;
constexpr uint8_t kLeftAlt = 0x04;

// False when a write of the profile did not reach its file.
bool prepareProfile(xmlInterface& store, const QByteArray& path, const std::string& scenario)
{
    bool written = store.CreateXmlFile(path) && store.InsertProFileNode(path, "1", "Profile1", "", "")
                   && store.UpDateFunctionSetting(path, "1", "1", "1", "0", "1");
    if (scenario != "remapped")
        return written;
    for (int k = 0; k < 20 && written; ++k) {
        const QByteArray code = QByteArray::number(0x04 + k);
        if (k % 4 == 0)
            written = store.InsertKeyItem(path, "1", code, "Key", "2", "1", "1", "5," + QByteArray::number(0x04 + 19 - k));
        else
            written = store.InsertKeyItem(path, "1", code, "Key", "0", "1", "1", QByteArray::number(0x04 + 19 - k));
    }
    return written;
}

void loadProfile(xmlInterface& store, const QByteArray& path, keyFunctionEngine& engine)
{
    keyFunctionTable table;
    QList<QByteArray> codes;
    store.SelectAllKeyCodes(path, "1", codes);
    for (const QByteArray& code : codes) {
        customKeyInfo info = unassignedKeyRecord(code.toInt());
        store.SelectKeyItem(path, "1", code, &info);
        table.set(code.toInt(), keyFunctionItem::of(info));
    }
    engine.loadKeyTable(table);
}

void keyAnswerLatency(const std::string& scenario, int reports)
{
    QTemporaryDir dir;
    xmlInterface store;
    BenchHost host;
    host.path = QFile::encodeName(dir.filePath(QStringLiteral("quorixProFile.xml")));
    if (!prepareProfile(store, host.path, scenario)) {
        std::fprintf(stderr, "cannot write the profile file\n");
        return;
    }

    hidsim::reset();
    hidsim::KeyboardConfig config;
    config.gameMode = scenario == "gamemode" ? 1 : 0;
    const int keyboard = hidsim::addKeyboard(config);
    hidsim::ReplyBehaviour silent;
    silent.drop = true;
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdSerialInquiry, silent);

    BenchProfile profile(store, host.path);
    keyFunctionEngine engine(&host);
    engine.setProfileSource(&profile.source);
    loadProfile(store, host.path, engine);

    MainHidInterFace hid(1, QStringLiteral("Board26"));
    QObject receiver;
    // The engine's own share: the time the decoder takes per key report it
    // decodes on the GUI thread.
    std::vector<double> decodeUs;
    decodeUs.reserve(size_t(reports) + 1000);
    QObject::connect(&hid, &MainHidInterFace::sigHidDataArrived, &receiver,
                     [&engine, &decodeUs](const hidReport::Frame& data, int length, int, bool answered) {
                         const uint64_t start = hidsim::nowNs();
                         engine.onHidDataArrived(data.data(), length, answered);
                         if (data[1] == hidReport::CmdKeyboard && !answered)
                             decodeUs.push_back(double(hidsim::nowNs() - start) / 1000.0);
                     });
    // As the device page does for the current keyboard.
    hid.setAnswerer(&engine);
    if (hid.hidOpenPath(vendorId, productId, QString::fromStdString(hidsim::path(keyboard))) != 0) {
        std::fprintf(stderr, "cannot open the simulated keyboard\n");
        return;
    }
    hid.start();
    engine.setCurrentHid(&hid);

    if (scenario == "gamemode") {
        // The game-mode state comes from the keyboard's hand-shake reply.
        std::atomic<bool> on{false};
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] { on = engine.gameModeOn(); });
        poll.start(10);
        runEventsUntil(on, 0);
    }
    // Start-up work (the serial inquiry, first events) is not what is measured.
    runEvents(1000);
    decodeUs.clear();

    // From here on only the measured reports are delivered.
    hidsim::setReplyBehaviour(keyboard, hidReport::CmdHandShake, silent);
    // Remapped keys answer with the letter prepareProfile gave them.
    const AnswerUsage answerUsage = [&scenario](uint8_t usage) {
        return scenario == "remapped" ? uint8_t(0x04 + 19 - (usage - 0x04)) : usage;
    };
    const Measured m = measure(keyboard, &hid, reports, scenario == "gamemode" ? kLeftAlt : 0, answerUsage);
    hid.setAnswerer(nullptr);
    engine.setCurrentHid(nullptr);
    hid.hidApi_Close();

    printLatency(("engine alone (" + scenario + ")").c_str(), reports, m);
    const Percentiles decode = percentiles(decodeUs);
    std::printf("  decoding alone on the GUI thread (%zu): p50 %.1f us, p99 %.1f us, max %.0f us\n", decodeUs.size(),
                decode.p50, decode.p99, decode.max);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler(dropDebugOutput);
    runScenarios(argc, argv, {"plain", "remapped", "gamemode"}, keyAnswerLatency);
    return 0;
}
