/*
 * Helpers and a fixture for key-engine tests. The free functions build input reports, read
 * keyboard bytes out of written reports and make macro events. EngineTest::SetUp opens a real
 * transport to a simulated keyboard, creates the profile and macro files through the store, and
 * adds profile 1 before the engine is connected. deliver pairs each input with a numbered fence
 * report and waits for that fence's echo. The private counter `seen` moves past each consumed
 * fence, so every call returns only what its own input caused.
 */
#include "keyEngineTestSupport.h"

#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <QFile>

namespace keyenginetest {

namespace {
using keyboardIdentity::productId;
using keyboardIdentity::vendorId;
// Byte 6 of a full-key report carrying this mark makes it a fence, and bytes 7 and 8 hold the
// fence number.
constexpr uint8_t kFenceMark = 0xFE;

// Matches low and high bytes separately: fence 258 needs 0x02 at byte 7 and 0x01 at byte 8. Only
// 16 bits are compared.
bool isFence(const hidsim::Written& w, int fence)
{
    return w.data[1] == hidReport::CmdFullKey && w.data[6] == kFenceMark && w.data[7] == (fence & 0xFF)
        && w.data[8] == ((fence >> 8) & 0xFF);
}
} // namespace

// On a miss, row and column are left as the caller passed them.
bool TestHost::keyGridPosition(int code, int* row, int* column) const
{
    const auto it = grid.find(code);
    if (it == grid.end())
        return false;
    *row = it->first;
    *column = it->second;
    return true;
}

// Does nothing until onSwitchProfile is set; SetUp points it at loadProfile.
void TestHost::switchProfile(int profile)
{
    if (onSwitchProfile)
        onSwitchProfile(profile);
}

// The first given byte lands at index 5: report(CmdHandShake, {1, 1}) sets r[5] = 1 and r[6] = 1.
hidsim::Report report(uint8_t command, std::initializer_list<uint8_t> fromByte5)
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = command;
    std::copy(fromByte5.begin(), fromByte5.end(), r.begin() + 5);
    return r;
}

KeyboardReport keyBytes(const hidsim::Written& w)
{
    KeyboardReport r;
    std::copy(w.data.begin() + 6, w.data.begin() + 14, r.begin());
    return r;
}

// Usage i goes to index 2 + i, after the modifier and reserved bytes. Usages beyond six are
// dropped.
KeyboardReport keyReport(uint8_t modifiers, std::vector<uint8_t> usages)
{
    KeyboardReport r{};
    r[0] = modifiers;
    for (size_t i = 0; i < usages.size() && i < 6; ++i)
        r[2 + i] = usages[i];
    return r;
}

// Keeps the written order of the matching reports.
std::vector<hidsim::Written> withCommand(const std::vector<hidsim::Written>& reports, int command)
{
    std::vector<hidsim::Written> out;
    for (const hidsim::Written& w : reports) {
        if (w.data[1] == command)
            out.push_back(w);
    }
    return out;
}

// mark and codeName are fixed; only delay, type, key code and direction vary.
macroEventInfo macroEvent(const char* delay, const char* type, const char* keyCode, const char* operateExplain)
{
    macroEventInfo e;
    copyRecordText(e.mark, "0000000000000001");
    copyRecordText(e.delay, delay);
    copyRecordText(e.type, type);
    copyRecordText(e.keyCode, keyCode);
    copyRecordText(e.codeName, "x");
    copyRecordText(e.operateExplain, operateExplain);
    return e;
}

macroEventInfo keyDown(int usage, int delayMs)
{
    return macroEvent(QByteArray::number(delayMs).constData(), "key", QByteArray::number(usage).constData(), "down");
}

macroEventInfo keyUp(int usage, int delayMs)
{
    return macroEvent(QByteArray::number(delayMs).constData(), "key", QByteArray::number(usage).constData(), "up");
}

// The store must hold profile 1 before the engine reads host.path. The engine gets the store and
// launcher before the transport opens, and becomes the current HID only after start().
void EngineTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    hidsim::reset();
    hidsim::KeyboardConfig config;
    config.serialNumber = "0123456789abcdef0123456789abcdef";
    keyboard = hidsim::addKeyboard(config);

    profilePath = QFile::encodeName(dir.filePath(QStringLiteral("quorixProFile.xml")));
    macroPath = QFile::encodeName(dir.filePath(QStringLiteral("quorixMacro.xml")));
    ASSERT_TRUE(store.CreateXmlFile(profilePath));
    addProfile(1);
    ASSERT_TRUE(store.CreateXmlFile(macroPath));
    host.path = profilePath;
    host.onSwitchProfile = [this](int profile) { loadProfile(profile); };

    engine = std::make_unique<keyFunctionEngine>(&host);
    engine->setXmlInterface(&store);
    engine->setLauncher(&launcher);

    hid = std::make_unique<MainHidInterFace>(1, QStringLiteral("Board26"));
    receiver = std::make_unique<QObject>();
    // As the device page does: decode, then release the copy.
    QObject::connect(hid.get(), &MainHidInterFace::sigHidDataArrived, receiver.get(),
                     [this](unsigned char* data, int length, int) {
                         // The buffer is freed even when the engine is already gone, for reports
                         // that arrive while TearDown runs.
                         if (engine)
                             engine->onHidDataArrived(data, length);
                         delete[] data;
                     });
    QObject::connect(hid.get(), &MainHidInterFace::sigHidSnGetOver, receiver.get(),
                     [](void*, unsigned char* data, QString) { delete[] data; });
    ASSERT_EQ(0, hid->hidOpenPath(vendorId, productId, transporttest::simPath(keyboard)));
    hid->start();
    engine->setCurrentHid(hid.get());
}

void EngineTest::TearDown()
{
    engine.reset();   // stops a macro play before its transport goes
    if (hid)
        hid->hidApi_Close();
    hid.reset();
    receiver.reset();
    hidsim::reset();
}

void EngineTest::addProfile(int profile)
{
    const QByteArray index = QByteArray::number(profile);
    ASSERT_TRUE(store.InsertProFileNode(profilePath, index, "Profile" + index, "", ""));
}

void EngineTest::assign(int code, const char* operateType, const QByteArray& value, const char* mode,
                        const char* repeatNum, int profile)
{
    const QByteArray index = QByteArray::number(profile);
    const QByteArray keyCode = QByteArray::number(code);
    // The key's earlier item is deleted first, so a repeated assign of the same code replaces it.
    store.DeleteKeyItem(profilePath, index, keyCode);
    ASSERT_TRUE(store.InsertKeyItem(profilePath, index, keyCode, "Key", operateType, repeatNum, mode, value));
    // Only the current profile is reloaded; items for another profile take effect when
    // switchProfile loads it.
    if (profile == host.index)
        loadProfile(profile);
}

// The table is cleared first. Each stored code then starts from the engine's own info for that
// key, with the stored item read over it.
void EngineTest::loadProfile(int profile)
{
    engine->resetKeyFunctionTable();
    host.index = profile;
    const QByteArray index = QByteArray::number(profile);
    QList<QByteArray> codes;
    store.SelectAllKeyCodes(profilePath, index, codes);
    for (const QByteArray& code : codes) {
        customKeyInfo info = engine->keyEvent(code.toInt())->keyInfo();
        store.SelectKeyItem(profilePath, index, code, &info);
        engine->keyEvent(code.toInt())->setCustomKeyInfo(info);
    }
}

void EngineTest::setFunctionSwitches(const char* f1, const char* f2, const char* f3, const char* f4)
{
    ASSERT_TRUE(store.UpDateFunctionSetting(profilePath, QByteArray::number(host.index), f1, f2, f3, f4));
}

void EngineTest::setGameMode(bool on)
{
    // Later hand-shake replies say the same, so the state stays.
    hidsim::setGameMode(keyboard, on ? 1 : 0);
    // Byte 5 is the length 1 and byte 6 carries the state.
    deliver(report(hidReport::CmdHandShake, {1, uint8_t(on ? 1 : 0)}));
    ASSERT_EQ(on, engine->gameModeOn());
}

// The fence number grows by one per call and is injected right after the input. Once its echo is
// written, everything the input caused precedes it.
std::vector<hidsim::Written> EngineTest::deliver(const hidsim::Report& input)
{
    ++fence;
    hidsim::inject(keyboard, input);
    hidsim::inject(keyboard, report(hidReport::CmdFullKey,
                                    {0, kFenceMark, uint8_t(fence & 0xFF), uint8_t((fence >> 8) & 0xFF)}));

    const int thisFence = fence;
    bool fenced = false;
    EXPECT_TRUE(transporttest::waitUntil([&] {
        for (const hidsim::Written& w : hidsim::written(keyboard)) {
            if (isFence(w, thisFence))
                return fenced = true;
        }
        return false;
    }));
    std::vector<hidsim::Written> answered;
    const std::vector<hidsim::Written> all = hidsim::written(keyboard);
    // If the wait timed out, nothing is returned and `seen` stays put, so the next call rescans
    // the same reports.
    for (size_t i = seen; i < all.size() && fenced; ++i) {
        const hidsim::Written& w = all[i];
        if (isFence(w, thisFence)) {
            // Later calls start after this fence, so earlier answers are not returned twice.
            seen = i + 1;
            break;
        }
        if (w.data[1] != hidReport::CmdHandShake && w.data[1] != hidReport::CmdSerialInquiry)
            answered.push_back(w);
    }
    return answered;
}

std::vector<hidsim::Written> EngineTest::keys(uint8_t modifiers, const std::vector<uint8_t>& usages)
{
    // Length 9 with modifiers at byte 6; usages go from byte 8, leaving byte 7 zero.
    hidsim::Report r = report(hidReport::CmdKeyboard, {9, modifiers});
    for (size_t i = 0; i < usages.size() && i < 6; ++i)
        r[8 + i] = usages[i];
    return deliver(r);
}

std::vector<hidsim::Written> EngineTest::consumer(uint8_t media, uint8_t browser, uint8_t tools)
{
    return deliver(report(hidReport::CmdConsumer, {3, media, browser, tools}));
}

KeyboardReport EngineTest::lastKeyAnswer() const
{
    const std::vector<hidsim::Written> reports = writtenWith(hidReport::CmdKeyboard);
    // Gives an all-zero report when no keyboard report has been written.
    return reports.empty() ? KeyboardReport{} : keyBytes(reports.back());
}

std::vector<hidsim::Written> EngineTest::writtenWith(int command) const
{
    return withCommand(hidsim::written(keyboard), command);
}

} // namespace keyenginetest
