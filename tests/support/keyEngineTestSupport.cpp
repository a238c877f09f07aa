// The key-function engine's test fixtures: a recording sink and a real
// transport on a simulated keyboard, over one profile file. See the header.

#include "keyEngineTestSupport.h"

#include "MainHidInterFace.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "transportTestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace keyenginetest {

namespace {
using keyboardIdentity::productId;
using keyboardIdentity::vendorId;
// The byte 6 value that marks the fence reports deliver() injects.
constexpr uint8_t kFenceMark = 0xFE;

// A written report is fence number `fence` when it is a full-key report with the mark in byte 6
// and the fence's low and high bytes in bytes 7 and 8: fence 258 is 0x02 then 0x01. Only the low
// 16 bits are compared.
bool isFence(const hidsim::Written& w, int fence)
{
    return w.data[1] == hidReport::CmdFullKey && w.data[6] == kFenceMark && w.data[7] == (fence & 0xFF)
        && w.data[8] == ((fence >> 8) & 0xFF);
}

// Handshakes and serial inquiries are what the transport writes of its own accord, so they are
// left out of the engine's answers.
bool isTransportsOwn(const Report& r)
{
    return r[1] == hidReport::CmdHandShake || r[1] == hidReport::CmdSerialInquiry;
}
} // namespace

// The steady clock, so time stamps only grow and their differences give real delays.
uint64_t nowNs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

// The length is ignored: exactly the size of a Sent's data is copied, so a report must be at least
// that long. A refusing sink answers -1 and records nothing; the time is taken before the lock.
int RecordingSink::queueReport(const unsigned char* report, int)
{
    if (refuse)
        return -1;
    Sent s{nowNs(), {}};
    std::memcpy(s.data.data(), report, s.data.size());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sent.push_back(s);
    return 0;
}

// A copy taken under the lock, so a test can read while another thread is still queuing.
std::vector<Sent> RecordingSink::sent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sent;
}

// On a code not in the grid, row and column are left as they were.
bool TestHost::keyGridPosition(int code, int* row, int* column) const
{
    const auto it = grid.find(code);
    if (it == grid.end())
        return false;
    *row = it->first;
    *column = it->second;
    return true;
}

// Without a callback a profile switch does nothing.
void TestHost::switchProfile(int profile)
{
    if (onSwitchProfile)
        onSwitchProfile(profile);
}

// Byte 0 is 0x01, byte 1 the command, bytes 2 to 4 stay zero and the given bytes follow from byte
// 5: report(CmdKeyboard, {9, m}) puts 9 in byte 5 and m in byte 6.
Report report(uint8_t command, std::initializer_list<uint8_t> fromByte5)
{
    Report r{};
    r[0] = 0x01;
    r[1] = command;
    std::copy(fromByte5.begin(), fromByte5.end(), r.begin() + 5);
    return r;
}

// The usages go from byte 8 on, byte 7 staying zero; at most six are taken and any further one is
// dropped.
Report keyInput(uint8_t modifiers, const std::vector<uint8_t>& usages)
{
    Report r = report(hidReport::CmdKeyboard, {9, modifiers});
    for (size_t i = 0; i < usages.size() && i < 6; ++i)
        r[8 + i] = usages[i];
    return r;
}

// The keyboard answer is bytes 6 to 13 of a written report: modifiers, a zero byte, then six usage
// slots, the layout keyReport() builds.
KeyboardReport keyBytes(const Sent& s)
{
    KeyboardReport r;
    std::copy(s.data.begin() + 6, s.data.begin() + 14, r.begin());
    return r;
}

// keyReport(0x02, {4}) gives {0x02, 0, 4, 0, 0, 0, 0, 0}.
KeyboardReport keyReport(uint8_t modifiers, std::vector<uint8_t> usages)
{
    KeyboardReport r{};
    r[0] = modifiers;
    for (size_t i = 0; i < usages.size() && i < 6; ++i)
        r[2 + i] = usages[i];
    return r;
}

// The command is compared with byte 1 of each report.
std::vector<Sent> withCommand(const std::vector<Sent>& reports, int command)
{
    std::vector<Sent> out;
    for (const Sent& s : reports) {
        if (s.data[1] == command)
            out.push_back(s);
    }
    return out;
}

// The mark and code name are the same for every event made here; only the delay, type, key code
// and action vary.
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

// The delay and usage are written as decimal text: keyDown(4, 10) is a "key" event with delay
// "10", key code "4" and "down".
macroEventInfo keyDown(int usage, int delayMs)
{
    return macroEvent(QByteArray::number(delayMs).constData(), "key", QByteArray::number(usage).constData(), "down");
}

macroEventInfo keyUp(int usage, int delayMs)
{
    return macroEvent(QByteArray::number(delayMs).constData(), "key", QByteArray::number(usage).constData(), "up");
}

// ---- Common to both settings -----------------------------------------------------

void EngineFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    profilePath = QFile::encodeName(dir.filePath(QStringLiteral("quorixProFile.xml")));
    macroPath = QFile::encodeName(dir.filePath(QStringLiteral("quorixMacro.xml")));
    // Both files are made, and profile 1 put into the profile file, before the engine exists.
    ASSERT_TRUE(store.CreateXmlFile(profilePath));
    addProfile(1);
    ASSERT_TRUE(store.CreateXmlFile(macroPath));
    host.path = profilePath;
    // A profile switch the engine asks for reloads the key table from the file, as loadProfile()
    // does for the tests.
    host.onSwitchProfile = [this](int profile) { loadProfile(profile); };
    session.setProfileXmlPath(profilePath);
    session.setProfileIndex(host.index);
    profiles.setXml(&store);
    source.setProfileStore(&profiles);

    // The engine comes last, once its host, session and profile store are set up.
    engine = std::make_unique<keyFunctionEngine>(&host);
    engine->setProfileSource(&source);
    engine->setLauncher(&launcher);
}

void EngineFixture::TearDown()
{
    engine.reset();   // stops a macro play before its sink goes
}

void EngineFixture::addProfile(int profile)
{
    const QByteArray index = QByteArray::number(profile);
    ASSERT_TRUE(store.InsertProFileNode(profilePath, index, "Profile" + index, "", ""));
}

void EngineFixture::assign(int code, const char* operateType, const QByteArray& value, const char* mode,
                           const char* repeatNum, int profile)
{
    const QByteArray index = QByteArray::number(profile);
    const QByteArray keyCode = QByteArray::number(code);
    // Any earlier record of the key is removed first, so the key holds only the new one.
    ASSERT_TRUE(store.DeleteKeyItem(profilePath, index, keyCode));
    ASSERT_TRUE(store.InsertKeyItem(profilePath, index, keyCode, "Key", operateType, repeatNum, mode, value));
    // Only an assignment to the current profile reloads the table; one to another profile takes
    // effect when that profile is loaded.
    if (profile == host.index)
        loadProfile(profile);
}

void EngineFixture::assignAll(const std::vector<Assignment>& assignments)
{
    // Each assignment takes assign()'s remaining default arguments.
    for (const Assignment& a : assignments)
        assign(a.code, a.operateType, a.value);
}

void EngineFixture::loadProfile(int profile)
{
    // The host's and the session's profile index change before the table from the file is loaded,
    // so the three agree.
    host.index = profile;
    session.setProfileIndex(profile);
    engine->loadKeyTable(storedKeyTable(store, profilePath, profile));
}

keyFunctionTable storedKeyTable(xmlInterface& store, const QByteArray& profilePath, int profile)
{
    keyFunctionTable table;
    const QByteArray index = QByteArray::number(profile);
    QList<QByteArray> codes;
    store.SelectAllKeyCodes(profilePath, index, codes);
    for (const QByteArray& code : codes) {
        // Each record starts as the key's unassigned record, so any field SelectKeyItem leaves
        // unfilled keeps that value.
        customKeyInfo info = unassignedKeyRecord(code.toInt());
        store.SelectKeyItem(profilePath, index, code, &info);
        table.set(code.toInt(), keyFunctionItem::of(info));
    }
    return table;
}

void EngineFixture::setFunctionSwitches(const char* f1, const char* f2, const char* f3, const char* f4)
{
    ASSERT_TRUE(store.UpDateFunctionSetting(profilePath, QByteArray::number(host.index), f1, f2, f3, f4));
}

void EngineFixture::bindMacro(int index, const QList<macroEventInfo>& events, int profile)
{
    const QByteArray i = QByteArray::number(index);
    ASSERT_TRUE(store.InsertBindMacro(profilePath, QByteArray::number(profile), events, i, "Macro" + i));
}

void EngineFixture::bindKey(uint8_t key, int macroIndex, int mode, int repeatNum)
{
    // Operate type "1" with the macro's index as its value; mode and repeat count go in as decimal
    // text.
    assign(key, "1", QByteArray::number(macroIndex), QByteArray::number(mode).constData(),
           QByteArray::number(repeatNum).constData());
}

std::vector<Sent> EngineFixture::keys(uint8_t modifiers, const std::vector<uint8_t>& usages)
{
    return deliver(keyInput(modifiers, usages));
}

std::vector<Sent> EngineFixture::consumer(uint8_t media, uint8_t browser, uint8_t tools)
{
    return deliver(report(hidReport::CmdConsumer, {3, media, browser, tools}));
}

KeyboardReport EngineFixture::lastKeyAnswer() const
{
    // With no keyboard answer yet, an all-zero report.
    const std::vector<Sent> reports = writtenWith(hidReport::CmdKeyboard);
    return reports.empty() ? KeyboardReport{} : keyBytes(reports.back());
}

std::vector<Sent> EngineFixture::writtenWith(int command) const
{
    return withCommand(allSent(), command);
}

// Walks the keyboard answers in order and records each change of whether the usage sits in one of
// the six usage slots (bytes 2 to 7), with the answer's time. The key starts released, so answers
// with, with and then without the usage give a press at the first and a release at the third.
std::vector<std::pair<bool, uint64_t>> EngineFixture::edges(uint8_t usage) const
{
    std::vector<std::pair<bool, uint64_t>> out;
    bool held = false;
    for (const Sent& s : writtenWith(hidReport::CmdKeyboard)) {
        const KeyboardReport r = keyBytes(s);
        const bool now = std::find(r.begin() + 2, r.end(), usage) != r.end();
        if (now != held)
            out.push_back({now, s.timeNs});
        held = now;
    }
    return out;
}

int EngineFixture::presses(uint8_t usage) const
{
    int n = 0;
    for (const auto& e : edges(usage))
        n += e.first ? 1 : 0;
    return n;
}

bool EngineFixture::waitIdle()
{
    // Idle means no macro play running, as keyEngineProbe reads it.
    return transporttest::waitUntil([this] { return !keyEngineProbe::macroRunning(*engine); });
}

// ---- Recording sink ----------------------------------------------------------------

void EngineTest::SetUp()
{
    EngineFixture::SetUp();
    // With the sink as the current device, each report the engine sends is recorded at once, on
    // the calling thread.
    engine->setCurrentHid(&sink);
}

void EngineTest::setGameMode(bool on)
{
    // A handshake input with 1 in byte 5 and the state in byte 6; the assertion checks that the
    // engine took it.
    deliver(report(hidReport::CmdHandShake, {1, uint8_t(on ? 1 : 0)}));
    ASSERT_EQ(on, engine->gameModeOn());
}

std::vector<Sent> EngineTest::deliver(const Report& input)
{
    // The reports recorded during the call are those past the count taken before it.
    const size_t before = sink.sent().size();
    engine->onHidDataArrived(input.data(), int(input.size()));
    std::vector<Sent> all = sink.sent();
    return std::vector<Sent>(all.begin() + std::ptrdiff_t(before), all.end());
}

// ---- Real transport ------------------------------------------------------------------

void TransportEngineTest::SetUp()
{
    // The simulator is emptied before the one keyboard is added.
    hidsim::reset();
    hidsim::KeyboardConfig config;
    config.serialNumber = "0123456789abcdef0123456789abcdef";
    keyboard = hidsim::addKeyboard(config);
    // A quiet keyboard drops its replies to handshakes and serial inquiries.
    if (quietKeyboard) {
        hidsim::ReplyBehaviour silent;
        silent.drop = true;
        hidsim::setReplyBehaviour(keyboard, hidReport::CmdHandShake, silent);
        hidsim::setReplyBehaviour(keyboard, hidReport::CmdSerialInquiry, silent);
    }
    EngineFixture::SetUp();

    hid = std::make_unique<MainHidInterFace>(1, QStringLiteral("Board26"));
    receiver = std::make_unique<QObject>();
    // As the device page does: decode, or only follow up a report already
    // answered on the reading thread.
    QObject::connect(hid.get(), &MainHidInterFace::sigHidDataArrived, receiver.get(),
                     [this](const hidReport::Frame& data, int length, int, bool answered) {
                         // Reports that arrive once the engine has gone are ignored.
                         if (engine)
                             engine->onHidDataArrived(data.data(), length, answered);
                     });
    // The simulated keyboard is opened by its path; 0 is success.
    ASSERT_EQ(0, hid->hidOpenPath(vendorId, productId, transporttest::simPath(keyboard)));
    hid->start();
    engine->setCurrentHid(hid.get());
}

void TransportEngineTest::TearDown()
{
    // The engine goes first, then the transport is closed, then the receiver goes and the
    // simulator is emptied.
    EngineFixture::TearDown();
    if (hid)
        hid->hidApi_Close();
    hid.reset();
    receiver.reset();
    hidsim::reset();
}

std::vector<Sent> TransportEngineTest::deliver(const Report& input)
{
    // Each delivery has a fence number of its own, so it waits for its own fence and not an
    // earlier one.
    ++fence;
    // The input and then the fence go in on the same keyboard; the loop below takes what was
    // written from `seen` up to that fence.
    hidsim::inject(keyboard, input);
    hidsim::inject(keyboard, report(hidReport::CmdFullKey,
                                    {0, kFenceMark, uint8_t(fence & 0xFF), uint8_t((fence >> 8) & 0xFF)}));

    const int thisFence = fence;
    bool fenced = false;
    // If the fence never shows before waitUntil gives up, the expectation fails and nothing is
    // returned.
    EXPECT_TRUE(transporttest::waitUntil([&] {
        for (const hidsim::Written& w : hidsim::written(keyboard)) {
            if (isFence(w, thisFence))
                return fenced = true;
        }
        return false;
    }));
    std::vector<Sent> answered;
    const std::vector<hidsim::Written> all = hidsim::written(keyboard);
    // `seen` moves past each fence consumed, so a delivery returns only what was written since the
    // one before; the transport's own reports are skipped.
    for (size_t i = seen; i < all.size() && fenced; ++i) {
        const hidsim::Written& w = all[i];
        if (isFence(w, thisFence)) {
            seen = i + 1;
            break;
        }
        if (!isTransportsOwn(w.data))
            answered.push_back({w.timeNs, w.data});
    }
    return answered;
}

// Everything written since the start, the fence reports included; only the transport's own reports
// are left out.
std::vector<Sent> TransportEngineTest::allSent() const
{
    std::vector<Sent> out;
    for (const hidsim::Written& w : hidsim::written(keyboard)) {
        if (!isTransportsOwn(w.data))
            out.push_back({w.timeNs, w.data});
    }
    return out;
}

// ---- Answers on the reading thread ----------------------------------------------------

void ReadingThreadEngineTest::SetUp()
{
    TransportEngineTest::SetUp();
    // The engine becomes the transport's answerer, so inputs can be answered on the reading
    // thread.
    if (hid)
        hid->setAnswerer(engine.get());
}

void ReadingThreadEngineTest::TearDown()
{
    // Before the engine goes: once this returns the transport no longer calls it.
    if (hid)
        hid->setAnswerer(nullptr);
    TransportEngineTest::TearDown();
}

void ReadingThreadEngineTest::turnEventLoop()
{
    // Runs the queued events of this thread, such as the signals of arrived reports for the
    // receiver.
    QCoreApplication::processEvents();
}

size_t ReadingThreadEngineTest::writtenCount() const
{
    return hidsim::written(keyboard).size();
}

bool ReadingThreadEngineTest::writtenWhileBusy(size_t from, const std::function<bool(const Report&)>& match,
                                               int timeoutMs)
{
    // Only reports from index `from` on count, such as from a writtenCount() taken before; the
    // wait gives up after timeoutMs.
    return hidsim::waitWritten(
        keyboard,
        [&](const std::vector<hidsim::Written>& all) {
            for (size_t i = from; i < all.size(); ++i) {
                if (match(all[i].data))
                    return true;
            }
            return false;
        },
        timeoutMs);
}

} // namespace keyenginetest
