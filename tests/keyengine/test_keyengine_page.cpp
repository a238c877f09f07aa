// The key functions inside the whole device page: the current keyboard's
// reports reach the decoder through the page, the page's profile switch
// refills the table a switch key reads, the light-mode lists reach the
// lighting page, and an edited macro's bound copy follows the macro page.

#include "devicePageFixture.h"

#include "hidReport.h"

#include <QToolButton>

namespace devicePageTest {
namespace {

constexpr uint8_t A = 0x04, B = 0x05, F2 = 0x3B;

// A key report holding these usages, or the answer that passes them on.
hidsim::Report keys(std::vector<uint8_t> usages)
{
    hidsim::Report r{};
    r[0] = 0x01;
    r[1] = hidReport::CmdKeyboard;
    r[5] = 9;
    for (size_t i = 0; i < usages.size(); ++i)
        r[8 + i] = usages[i];
    return r;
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
        xml.DeleteKeyItem(file, profile, keyCode);
        ASSERT_TRUE(xml.InsertKeyItem(file, profile, keyCode, "Key", operateType, "1", "1", value));
    }

    // Presses or releases keys and waits for the page's answer to them.
    hidsim::Report answerTo(std::vector<uint8_t> usages)
    {
        const size_t before = writtenWith(id, hidReport::CmdKeyboard).size();
        hidsim::inject(id, keys(usages));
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
    page->switchProfile(1);
    EXPECT_EQ(keys({B}), answerTo({A}));
    EXPECT_EQ(keys({}), answerTo({}));
}

TEST_F(KeyEnginePage, SwitchKeyReleaseTakesBackOnlyItsOwnPress)
{
    startOne();
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
    assign(F2, "7", "2");
    assign(F2, "4", "0", "2");   // in profile 2: the left mouse button
    page->switchProfile(1);

    answerTo({F2});
    EXPECT_EQ(page->profileIndex(), 2);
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
    ASSERT_TRUE(waitUntil([&] { return !page->keyboardLoader().isInquiring(); }));
    for (const char* shown : {"toolButton_Static", "toolButton_Wave", "toolButton_CustomLed"})
        EXPECT_FALSE(widget<QWidget>(shown)->isHidden()) << shown;
    for (const char* hidden : {"toolButton_Breath", "toolButton_Neon", "toolButton_Ripple", "toolButton_SpeedRespond"})
        EXPECT_TRUE(widget<QWidget>(hidden)->isHidden()) << hidden;
    // No side light: its zone buttons stay hidden.
    EXPECT_TRUE(widget<QWidget>("frame_19")->isHidden());
}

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
    ASSERT_TRUE(xml.InsertItems(library, {down}, "7"));
    assign(F2, "1", "7");
    ASSERT_TRUE(xml.InsertBindMacro(file, "1", {}, "7", "Macro7"));

    emit page->sigMacroListHaveChangedSendToDevice(QStringLiteral("7"), QStringLiteral("Macro7"));
    QList<macroEventInfo> bound;
    xml.SelectBindMacroItems(file, "1", "7", bound);
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(QByteArray(bound[0].keyCode), QByteArray("31"));
}

} // namespace
} // namespace devicePageTest
