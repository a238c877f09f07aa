// A key whose function changes while it is held: its release takes back what
// its press did, whatever the table says by then. Run against a simulated
// keyboard behind a real transport, with the answer given on the transport's
// reading thread and, with the answerer removed, on the GUI thread.

#include "keyEngineTestSupport.h"

#include "MainHidInterFace.h"
#include "hidsim.h"
#include "transportTestSupport.h"

#include <ostream>
#include <string>
#include <tuple>

using namespace keyenginetest;
using transporttest::runEvents;
using transporttest::waitUntil;

namespace {

constexpr int kHoldMacro = 7;

// A key's function as a key item holds it; no operateType: a plain key.
struct Function {
    const char* operateType;
    const char* value;
    const char* mode;
};
const Function kPlain{nullptr, nullptr, nullptr};

// How the table changes under the held key.
enum class Change {
    SwitchKey,   // another key whose function is the profile switch
    List,        // a profile chosen in the list: its whole table is handed over
    PageSave,    // a function saved from a page: one record is rewritten
};

struct FunctionCase {
    std::string name;
    Function from, to;
};

void PrintTo(const FunctionCase& c, std::ostream* os) { *os << c.name; }

using Param = std::tuple<FunctionCase, Change, bool /* reading thread */>;

std::string paramName(const ::testing::TestParamInfo<Param>& info)
{
    static const char* const changes[] = {"SwitchKey", "List", "PageSave"};
    return std::get<0>(info.param).name + "_" + changes[int(std::get<1>(info.param))]
        + (std::get<2>(info.param) ? "_ReadingThread" : "_GuiThread");
}

class HeldKeyChange : public ReadingThreadEngineTest, public ::testing::WithParamInterface<Param>
{
protected:
    // The key item of `code` in `profile` set to `f`; the table is not touched.
    void writeItem(int code, const Function& f, int profile)
    {
        const QByteArray index = QByteArray::number(profile);
        const QByteArray key = QByteArray::number(code);
        ASSERT_TRUE(store.DeleteKeyItem(profilePath, index, key));
        if (f.operateType) {
            ASSERT_TRUE(store.InsertKeyItem(profilePath, index, key, "Key", f.operateType, "1", f.mode, f.value));
        }
    }

    // What the device page does when a key-function page has saved a key.
    void saveFromPage(int code, const Function& f)
    {
        writeItem(code, f, host.index);
        customKeyInfo info = unassignedKeyRecord(code);
        store.SelectKeyItem(profilePath, QByteArray::number(host.index), QByteArray::number(code), &info);
        engine->updateKeyFunction(code, keyFunctionItem::of(info));
    }

    uint8_t lastMouseButtons() const
    {
        const std::vector<Sent> mouse = writtenWith(hidReport::CmdMouse);
        return mouse.empty() ? 0 : mouse.back().data[6];
    }

    bool lastConsumerEmpty() const
    {
        const std::vector<Sent> consumer = writtenWith(hidReport::CmdConsumer);
        return consumer.empty()
            || (consumer.back().data[6] == 0 && consumer.back().data[7] == 0 && consumer.back().data[8] == 0);
    }
};

TEST_P(HeldKeyChange, ReleaseAfterTheChangeLeavesNothingHeld)
{
    const FunctionCase& c = std::get<0>(GetParam());
    const Change change = std::get<1>(GetParam());
    if (!std::get<2>(GetParam()))
        hid->setAnswerer(nullptr);

    addProfile(2);
    bindMacro(kHoldMacro, {keyDown(One, 0), keyUp(One, 10)}, 1);
    writeItem(F2, c.from, 1);
    writeItem(F2, c.to, 2);
    writeItem(F1, {"7", "2", "1"}, 1);   // the switch-profile key
    loadProfile(1);
    turnEventLoop();

    keys(0, {F2});
    if (c.from.mode && std::string(c.from.mode) == "4")
        ASSERT_TRUE(waitUntil([this] { return presses(One) >= 1; }));
    else
        ASSERT_TRUE(lastKeyAnswer() != kEmpty || lastMouseButtons() != 0 || !lastConsumerEmpty())
            << "the press changed nothing";

    switch (change) {
    case Change::SwitchKey:
        keys(0, {F2, F1});
        keys(0, {F2});
        ASSERT_EQ(2, host.index);
        break;
    case Change::List:
        loadProfile(2);
        break;
    case Change::PageSave:
        saveFromPage(F2, c.to);
        break;
    }
    turnEventLoop();

    keys(0, {});
    EXPECT_FALSE(keyEngineProbe::macroRunning(*engine));
    EXPECT_EQ(kEmpty, lastKeyAnswer());
    EXPECT_EQ(0, engine->mouseReport()[0]);
    EXPECT_EQ(0, lastMouseButtons());
    EXPECT_TRUE(lastConsumerEmpty());

    // Nothing goes on afterwards either (a play that was left running). The
    // transport's own hand-shake, due every 700 ms, may come meanwhile on a
    // slow machine: it is no answer.
    const size_t answered = allSent().size();
    runEvents(60);
    const std::vector<Sent> after = allSent();
    ASSERT_EQ(answered, after.size()) << "written afterwards: command 0x" << std::hex << int(after.back().data[1]);
}

const Function kRemapB{"0", "5", "1"};
const Function kRemapC{"0", "6", "1"};
const Function kHold{"1", "7", "4"};

INSTANTIATE_TEST_SUITE_P(
    HeldKeys, HeldKeyChange,
    ::testing::Combine(
        ::testing::Values(FunctionCase{"RemapToRemap", kRemapB, kRemapC},
                          FunctionCase{"RemapToPlain", kRemapB, kPlain},
                          FunctionCase{"PlainToRemap", kPlain, kRemapB},
                          FunctionCase{"RemapToModifierToPlain", {"0", "225", "1"}, kPlain},
                          FunctionCase{"CombinationToPlain", {"2", "9,4", "1"}, kPlain},
                          FunctionCase{"ShortcutToRemap", {"9", "1", "1"}, kRemapC},
                          FunctionCase{"TextToPlain", {"6", "typed", "1"}, kPlain},
                          FunctionCase{"HoldMacroToPlain", kHold, kPlain},
                          FunctionCase{"HoldMacroToRemap", kHold, kRemapB},
                          FunctionCase{"MouseButtonToPlain", {"4", "0", "1"}, kPlain},
                          FunctionCase{"MouseButtonToOtherButton", {"4", "2", "1"}, {"4", "0", "1"}},
                          FunctionCase{"MultimediaToPlain", {"3", "2", "1"}, kPlain}),
        ::testing::Values(Change::SwitchKey, Change::List, Change::PageSave), ::testing::Bool()),
    paramName);

// ---- What a change leaves alone -------------------------------------------------------

// A key that does the same before and after the change is still held: W in a
// game stays down across a profile switch.
TEST_F(ReadingThreadEngineTest, KeyWithTheSameFunctionStaysPressedAcrossAProfileSwitch)
{
    addProfile(2);
    assign(F1, "7", "2");
    assign(B, "0", "6", "1", "1", 2);
    assign(B, "0", "6");   // B types C in both profiles
    turnEventLoop();

    keys(0, {A, B});
    EXPECT_EQ(keyReport(0, {A, C}), lastKeyAnswer());
    keys(0, {A, B, F1});
    ASSERT_EQ(2, host.index);
    EXPECT_EQ(keyReport(0, {A, C}), lastKeyAnswer());
    keys(0, {A, B});
    EXPECT_EQ(keyReport(0, {A, C}), lastKeyAnswer());
    keys(0, {});
    EXPECT_EQ(kEmpty, lastKeyAnswer());
}

// ---- Another keyboard made current ----------------------------------------------------

TEST_F(ReadingThreadEngineTest, KeysHeldOnAKeyboardThatStopsBeingCurrentAreReleasedThere)
{
    assign(A, "0", "5");   // A types B
    assign(F2, "4", "0");  // F2 holds the left mouse button
    turnEventLoop();
    keys(0, {A, F2});
    ASSERT_EQ(keyReport(0, {B}), lastKeyAnswer());
    ASSERT_EQ(0x01, writtenWith(hidReport::CmdMouse).back().data[6]);

    RecordingSink other;
    engine->setCurrentHid(&other);
    // Queued before the call returned; written by the transport's writer.
    EXPECT_TRUE(waitUntil([this] {
        return lastKeyAnswer() == kEmpty && writtenWith(hidReport::CmdMouse).back().data[6] == 0;
    }));

    // The new keyboard's first report does not hold them: nothing of theirs goes there.
    const Report none = keyInput(0, {});
    engine->onHidDataArrived(none.data(), int(none.size()));
    const std::vector<Sent> toOther = withCommand(other.sent(), hidReport::CmdKeyboard);
    ASSERT_FALSE(toOther.empty());
    EXPECT_EQ(kEmpty, keyBytes(toOther.back()));
    EXPECT_TRUE(withCommand(other.sent(), hidReport::CmdMouse).empty());
    engine->setCurrentHid(hid.get());
}

} // namespace
