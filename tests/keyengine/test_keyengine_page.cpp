// The key functions inside the whole device page: the current keyboard's
// reports reach the decoder through the page, the page's profile switch
// hands over the table a switch key reads, the light-mode lists reach the
// lighting page, and an edited macro's bound copy follows the macro page.

#include "devicePageFixture.h"
#include "keyEngineProbe.h"

#include "hidReport.h"

#include <QToolButton>

#include <algorithm>

namespace devicePageTest {
namespace {

constexpr uint8_t A = 0x04, B = 0x05, X = 0x1B, F2 = 0x3B;
constexpr uint8_t kLeftShift = 0x02;

// A key report holding these usages, or the answer that passes them on.
hidsim::Report keys(std::vector<uint8_t> usages, uint8_t modifiers = 0)
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = hidReport::CmdKeyboard;
    r[5] = 9;
    r[6] = modifiers;
    for (size_t i = 0; i < usages.size(); ++i)
        r[8 + i] = usages[i];
    return r;
}

bool holds(const hidsim::Report& r, uint8_t usage)
{
    return std::find(r.begin() + 8, r.begin() + 14, usage) != r.begin() + 14;
}

class KeyEnginePage : public DevicePageTest
{
protected:
    void startWith(const hidsim::KeyboardConfig& config)
    {
        id = hidsim::addKeyboard(config);
        models[id] = QString::fromLatin1(kModel);
        start({id});
        ASSERT_NE(currentHid(), nullptr);
        file = profileFile(kSerialA);
    }

    void startOne()
    {
        hidsim::KeyboardConfig config;
        config.serialNumber = kSerialA.toStdString();
        startWith(config);
    }

    void assign(int code, const char* operateType, const QByteArray& value, const char* profile = "1")
    {
        const QByteArray keyCode = QByteArray::number(code);
        ASSERT_TRUE(xml.DeleteKeyItem(file, profile, keyCode));
        ASSERT_TRUE(xml.InsertKeyItem(file, profile, keyCode, "Key", operateType, "1", "1", value));
    }

    // Presses or releases keys and waits for the page's answer to them.
    hidsim::Report answerTo(std::vector<uint8_t> usages, uint8_t modifiers = 0)
    {
        const size_t before = writtenWith(id, hidReport::CmdKeyboard).size();
        hidsim::inject(id, keys(usages, modifiers));
        EXPECT_TRUE(waitUntil([&] { return writtenWith(id, hidReport::CmdKeyboard).size() > before; }));
        return writtenWith(id, hidReport::CmdKeyboard).back();
    }

    int id = 0;
    QByteArray file;
};

TEST_F(KeyEnginePage, CurrentKeyboardIsAnsweredWithTheProfilesFunctions)
{
    startOne();
    assign(A, "0", QByteArray::number(B));
    quorixtest::controllerOf(*page).switchProfile(1);
    EXPECT_EQ(keys({B}), answerTo({A}));
    EXPECT_EQ(keys({}), answerTo({}));
}

TEST_F(KeyEnginePage, SwitchKeyReleaseTakesBackOnlyItsOwnPress)
{
    startOne();
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
    assign(F2, "7", "2");
    assign(F2, "4", "0", "2");   // in profile 2: the left mouse button
    quorixtest::controllerOf(*page).switchProfile(1);

    answerTo({F2});
    EXPECT_EQ(page->controller().profileIndex(), 2);
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Second"));
    // The press pressed no button, so its release lets none go.
    const size_t mouseBefore = writtenWith(id, hidReport::CmdMouse).size();
    answerTo({});
    EXPECT_EQ(mouseBefore, writtenWith(id, hidReport::CmdMouse).size());
    // Its next press is profile 2's mouse button.
    answerTo({F2});
    answerTo({});
    const std::vector<hidsim::Report> mouse = writtenWith(id, hidReport::CmdMouse);
    ASSERT_EQ(mouse.size(), mouseBefore + 2);
    EXPECT_EQ(mouse[mouseBefore][6], 0x01);
    EXPECT_EQ(mouse.back()[6], 0);
}

TEST_F(KeyEnginePage, LightModeListsShowOnlyTheKeyboardsButtons)
{
    hidsim::KeyboardConfig config;
    config.serialNumber = kSerialA.toStdString();
    config.keyboardModes = {0, 2, 10};
    config.sideModes = {};
    startWith(config);
    page->onCurIndexChangedMainPage(1);   // the lighting page asks for the lists

    ASSERT_TRUE(waitUntil([&] { return !writtenWith(id, hidReport::CmdSideLightModeList).empty(); }));
    // The answer to that inquiry is handled in the event loop.
    ASSERT_TRUE(waitUntil([&] { return !controllerOf(*page).keyboardLoader().isInquiring(); }));
    for (const char* shown : {"toolButton_Static", "toolButton_Wave", "toolButton_CustomLed"})
        EXPECT_FALSE(widget<QWidget>(shown)->isHidden()) << shown;
    for (const char* hidden : {"toolButton_Breath", "toolButton_Neon", "toolButton_Ripple", "toolButton_SpeedRespond"})
        EXPECT_TRUE(widget<QWidget>(hidden)->isHidden()) << hidden;
    // No side light: its zone buttons stay hidden.
    EXPECT_TRUE(widget<QWidget>("frame_19")->isHidden());
}

// A macro's events changed in the device side's library (the macro page's
// edit): the key that plays it takes the new copy, with no page relaying it.
TEST_F(KeyEnginePage, EditedMacroRefreshesTheBoundCopy)
{
    startOne();
    const QByteArray library = QFile::encodeName(configDir() + QStringLiteral("/quorixMacro.xml"));
    ASSERT_TRUE(xml.CreateXmlFile(library));
    ASSERT_TRUE(xml.InsertMacroNode(library, "7", "Macro7"));
    macroEventInfo down;
    copyRecordText(down.delay, "0");
    copyRecordText(down.type, "key");
    copyRecordText(down.keyCode, "31");
    copyRecordText(down.operateExplain, "down");
    assign(F2, "1", "7");
    ASSERT_TRUE(xml.InsertBindMacro(file, "1", {}, "7", "Macro7"));

    ASSERT_TRUE(deviceSide->macroLibrary().appendEvents("7", {down}));
    QList<macroEventInfo> bound;
    xml.SelectBindMacroItems(file, "1", "7", bound);
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(QByteArray(bound[0].keyCode), QByteArray("31"));
}

// Keys held while the keyboard is pulled out and plugged back in are still
// held when it returns: its first report is answered as their press.
TEST_F(KeyEnginePage, KeysHeldThroughAReplugAreAnsweredWhenTheKeyboardReturns)
{
    startOne();
    EXPECT_EQ(keys({A}, kLeftShift), answerTo({A}, kLeftShift));

    hidsim::unplug(id);
    hotPlug(false, {});
    ASSERT_TRUE(waitUntil([&] { return items().isEmpty(); }));
    hidsim::plug(id);
    hotPlug(true, {id});
    ASSERT_TRUE(waitUntil([&] { return currentHid() && currentHid()->isOpen(); }));
    ASSERT_TRUE(waitForLoad());

    EXPECT_EQ(keys({A}, kLeftShift), answerTo({A}, kLeftShift));
    EXPECT_EQ(keys({}), answerTo({}));
}

// A macro that types the key the user holds: the user's press stays in
// every report, during the play and after it, however the play ends.
struct PlayCase {
    const char* name;
    const char* mode;       // the macro key's play mode
    bool stopByKey;         // a second press of the macro key stops it
};

void PrintTo(const PlayCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlayOverAHeldKey : public KeyEnginePage, public ::testing::WithParamInterface<PlayCase>
{
};

TEST_P(PlayOverAHeldKey, KeepsTheUsersKeyPressed)
{
    const PlayCase c = GetParam();
    startOne();
    QList<macroEventInfo> events;
    for (const char* step : {"down", "up"}) {
        macroEventInfo event;
        copyRecordText(event.delay, "20");
        copyRecordText(event.type, "key");
        copyRecordText(event.keyCode, QByteArray::number(X));
        copyRecordText(event.operateExplain, step);
        events.append(event);
    }
    ASSERT_TRUE(xml.InsertBindMacro(file, "1", events, "7", "Macro7"));
    ASSERT_TRUE(xml.DeleteKeyItem(file, "1", QByteArray::number(F2)));
    ASSERT_TRUE(xml.InsertKeyItem(file, "1", QByteArray::number(F2), "Key", "1", "1", c.mode, "7"));
    quorixtest::controllerOf(*page).switchProfile(1);

    EXPECT_EQ(keys({X}), answerTo({X}));
    const size_t from = writtenWith(id, hidReport::CmdKeyboard).size();
    answerTo({X, F2});
    answerTo({X});
    // The play's own press and release of X, at least once.
    ASSERT_TRUE(waitUntil([&] { return writtenWith(id, hidReport::CmdKeyboard).size() >= from + 4; }));
    if (c.stopByKey) {
        answerTo({X, F2});
        answerTo({X});
    }
    ASSERT_TRUE(waitUntil([&] { return !keyEngineProbe::macroRunning(*controllerOf(*page).keyFunctions()); }));
    // Whatever a stopped play still sends has gone out by now.
    const hidsim::Report last = answerTo({X});

    const std::vector<hidsim::Report> reports = writtenWith(id, hidReport::CmdKeyboard);
    for (size_t i = from; i < reports.size(); ++i)
        EXPECT_TRUE(holds(reports[i], X)) << "report " << i - from << " let the user's key go";
    EXPECT_EQ(keys({X}), last);
    EXPECT_EQ(keys({}), answerTo({}));
}

INSTANTIATE_TEST_SUITE_P(Plays, PlayOverAHeldKey,
                         ::testing::Values(PlayCase{"OnceEndsByItself", "1", false},
                                           PlayCase{"ToggleStoppedByItsKey", "3", true}),
                         [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace devicePageTest
