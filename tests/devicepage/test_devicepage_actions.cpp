// What the user does on the profile panel and the key pages, as the keyboard
// and the files see it: the reports the simulated keyboard was sent, in
// order, and the bytes of the profile file and ProfileConfig.ini afterwards.
// The expected texts were taken from the program as it was when each action
// ran as a sequence in the page; they hold the action to those bytes.

#include "devicePageFixture.h"

#include "DKeyFunctionPageBase.h"
#include "hidReport.h"
#include "keyFunctionKinds.h"

#include <QCryptographicHash>
#include <QTextEdit>

#include <algorithm>
#include <functional>

namespace devicePageTest {
namespace {

// Each report written since the last clear, as hex without its trailing
// zeros, one a line; the hand-shake, sent every 700 ms whatever the user
// does, is left out.
QString trace(int id)
{
    QStringList lines;
    for (const hidsim::Written& w : hidsim::written(id)) {
        if (w.data[1] == hidReport::CmdHandShake)
            continue;
        int end = int(w.data.size());
        while (end > 0 && w.data[size_t(end - 1)] == 0)
            --end;
        lines << QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(w.data.data()), end).toHex(' '));
    }
    return lines.join(QLatin1Char('\n'));
}

QString fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
}

class UserActionTest : public DevicePageTest
{
protected:
    // Waits until the keyboard was sent as many reports as `expected` lists
    // and the switch the action started is over, then compares.
    void expectSent(int id, const QString& expected)
    {
        const int count = expected.isEmpty() ? 0 : int(expected.count(QLatin1Char('\n'))) + 1;
        EXPECT_TRUE(waitForLoad());
        EXPECT_TRUE(hidsim::waitWritten(
            id,
            [count](const std::vector<hidsim::Written>& w) {
                return std::count_if(w.begin(), w.end(), [](const hidsim::Written& one) {
                           return one.data[1] != hidReport::CmdHandShake;
                       }) >= count;
            },
            5000));
        QCoreApplication::processEvents();
        EXPECT_EQ(trace(id), expected);
    }
    void expectFiles(const QString& profileHash, const QString& configHash)
    {
        EXPECT_EQ(fileHash(QFile::decodeName(profileFile(kSerialA))), profileHash);
        EXPECT_EQ(fileHash(folderOf(kSerialA) + QLatin1String("/ProfileConfig.ini")), configHash);
    }
    // A second profile with a key of its own and lights of its own.
    void addSecondProfile()
    {
        const QByteArray file = profileFile(kSerialA);
        ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
        ASSERT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "0", "1", "1", "5"));
        addSecondProfileLights();
    }
    // Profile 2's lights: green, the side light at brightness 4.
    void addSecondProfileLights()
    {
        const QByteArray file = profileFile(kSerialA);
        colorInfoData keyboard;
        keyboard.ledType = 2;
        keyboard.ledBrightness = 1;
        keyboard.ledSpeed = 2;
        keyboard.ledModeG = 255;
        ASSERT_TRUE(xml.InsertLightItem(file, "2", keyboard));
        colorInfoData side = keyboard;
        side.ledKeyboardOrSide = 1;
        side.ledBrightness = 4;
        ASSERT_TRUE(xml.InsertLightItem(file, "2", side));
    }
    void openProfilePanel()
    {
        QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
        ASSERT_FALSE(probe->profileItems().isEmpty());
    }
    profileListItem* profileEntry(const QString& index) const
    {
        for (profileListItem* item : probe->profileItems()) {
            if (item->profileIndex() == index)
                return item;
        }
        return nullptr;
    }
    void saveDisabled(int key)
    {
        page->onKeyboardClicked(key, QStringLiteral("K"));
        const int button = keyFunctionKindOfType(OperateDisable)->buttonId;
        page->onCurIndexChanged_Key(button);
        DKeyFunctionPageBase* disable = page->keyFunctionPage(button);
        ASSERT_TRUE(disable);
        disable->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();
    }
};

TEST_F(UserActionTest, AClickOnAnotherProfileAndAgainOnIt)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    addSecondProfile();
    openProfilePanel();
    forgetWrites(id);

    QTest::mousePress(profileEntry(QStringLiteral("2")), Qt::LeftButton);
    expectSent(id, QStringLiteral("01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff\n"
                                   "01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff"));
    expectFiles(QStringLiteral("1c0f8df9a4ce9a8a8ca6bb5bc2f4c576ef10945c"), QStringLiteral("9d4e76942fd89063ce6534531389dc79f0ed0d75"));
    EXPECT_EQ(page->controller().profileIndex(), 2);
    EXPECT_EQ(probe->record(4).operateType, 0);

    // The entry chosen already: its lights go again, nothing else.
    forgetWritesSoFar(id);
    QTest::mousePress(profileEntry(QStringLiteral("2")), Qt::LeftButton);
    expectSent(id, QStringLiteral("01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff"));
    expectFiles(QStringLiteral("1c0f8df9a4ce9a8a8ca6bb5bc2f4c576ef10945c"), QStringLiteral("9d4e76942fd89063ce6534531389dc79f0ed0d75"));
}

TEST_F(UserActionTest, DeletingTheCurrentProfile)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    addSecondProfile();
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "5", "Five", "", ""));
    openProfilePanel();
    forgetWrites(id);

    emit profileEntry(QStringLiteral("1"))->sigDeleteProfile(QStringLiteral("1"), QStringLiteral("Profile1"));
    expectSent(id, QStringLiteral("01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff\n"
                                   "01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff"));
    expectFiles(QStringLiteral("31536853ed7184e02d2ccabb5c6a4ff19f76de2c"), QStringLiteral("9d4e76942fd89063ce6534531389dc79f0ed0d75"));
    EXPECT_EQ(page->controller().profileIndex(), 2);
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Second"));
}

TEST_F(UserActionTest, ResettingTheCurrentProfile)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    addSecondProfile();
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.confirmProfileReset = [](QWidget*) { return true; };
    page->setDialogs(dialogs);
    quorixtest::controllerOf(*page).switchProfile(2);
    // The load's lights and the switch's are written by the transport's
    // thread: forgotten once both are out.
    ASSERT_TRUE(waitForEffects(id, 4));
    forgetWritesSoFar(id);

    widget<QPushButton>("pushButton_Restore")->click();
    expectSent(id, QStringLiteral("01 07 00 00 00 0e 02 03 03 ff 00 00 00 00 00 00 01\n"
                                   "01 08 00 00 00 0d 02 03 03 ff 00 00 00 00 00 00 01\n"
                                   "01 14 00 00 00 00 01"));
    expectFiles(QStringLiteral("fda964c1c205335daf9a0368df903127848be307"), QStringLiteral("9d4e76942fd89063ce6534531389dc79f0ed0d75"));
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Reset the current profile successful"));
    EXPECT_EQ(probe->record(4).operateType, OperateNone);
    EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QStringLiteral("page_Default"));
}

// A key of the keyboard view, and one the view has no button for (the
// keyboard reports it all the same).
TEST_F(UserActionTest, AKeySavedWithAndWithoutAButton)
{
    constexpr int kShown = 4;
    constexpr int kNotShown = 104;
    const int id = addKeyboard(kSerialA);
    start({id});
    ASSERT_TRUE(probe->keyboardView()->keyButtonMap().contains(kShown));
    ASSERT_FALSE(probe->keyboardView()->keyButtonMap().contains(kNotShown));
    forgetWrites(id);

    saveDisabled(kShown);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate successful"));
    expectSent(id, QString());
    expectFiles(QStringLiteral("7b6c36d7f70b861802027c5a393b73d0fc2893cd"), QStringLiteral("ef3199b3c6c32a209667686b2f221f8410c9cfbc"));
    EXPECT_EQ(probe->record(kShown).operateType, OperateDisable);

    saveDisabled(kNotShown);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate successful"));
    expectSent(id, QString());
    expectFiles(QStringLiteral("e3d78c975c5e6b2eb3329d9e5e9087976e5f989b"), QStringLiteral("ef3199b3c6c32a209667686b2f221f8410c9cfbc"));
}

// The keyboard reports keys the view draws no button for (a layout without
// them); what the user saved for such a key is what the key then does.
TEST_F(UserActionTest, AKeyWithoutAButtonDoesWhatWasSavedForIt)
{
    constexpr int kNotShown = 104;
    const int id = addKeyboard(kSerialA);
    start({id});
    ASSERT_FALSE(probe->keyboardView()->keyButtonMap().contains(kNotShown));

    saveDisabled(kNotShown);
    EXPECT_EQ(probe->record(kNotShown).operateType, OperateDisable);
    EXPECT_TRUE(page->controller().assignedKeys().contains(kNotShown));

    page->onKeyboardClicked(kNotShown, QStringLiteral("K"));
    page->onCurIndexChanged_Key(kDefaultKind.buttonId);
    page->keyFunctionPage(kDefaultKind.buttonId)->findChild<QPushButton*>(QStringLiteral("pushButton_OK"))->click();
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate successful"));
    EXPECT_EQ(probe->record(kNotShown).operateType, OperateNone);
    EXPECT_FALSE(page->controller().assignedKeys().contains(kNotShown));
}


// The list highlights the profile in force and the panel shows its name and
// linked program, whoever switched to it; a click on an entry switches
// whenever its profile is not the one in force.
class ProfileInForceTest : public UserActionTest
{
public:
    // Profile 1's B switches to profile 2; profile 2's A switches back to 1
    // and its key 30 is disabled. Each has its own name, linked program and
    // lights. The profile panel is open, profile 1 in force.
    int startWithLinkedProfiles()
    {
        const int id = addKeyboard(kSerialA);
        start({id});
        const QByteArray file = profileFile(kSerialA);
        EXPECT_TRUE(xml.UpDateProFileInfo(file, "1", "First", "first.sh", ""));
        EXPECT_TRUE(xml.InsertKeyItem(file, "1", "5", "B", "7", "1", "1", "2"));
        EXPECT_TRUE(xml.InsertProFileNode(file, "2", "Second", "second.sh", ""));
        EXPECT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "7", "1", "1", "1"));
        EXPECT_TRUE(xml.InsertKeyItem(file, "2", "30", "1", "5", "1", "1", "-1"));
        addSecondProfileLights();
        // The key table takes the keys written behind the program's back.
        quorixtest::controllerOf(*page).switchProfile(1);
        openProfilePanel();
        // Forgotten once the load's lights and the switch's are out.
        EXPECT_TRUE(waitForEffects(id, 4));
        forgetWritesSoFar(id);
        return id;
    }
    // A profile key pressed and let go on the keyboard; returns once the
    // switch it asked for is over.
    void pressProfileKey(int id, uint8_t usage, int switchesTo)
    {
        hidsim::injectKeys(id, 0, {usage});
        hidsim::injectKeys(id, 0, {});
        ASSERT_TRUE(waitUntil([&] {
            return page->controller().profileIndex() == switchesTo
                   && !controllerOf(*page).keyboardLoader().isSwitching();
        }));
    }
    void click(const char* index)
    {
        profileListItem* entry = profileEntry(QLatin1String(index));
        ASSERT_TRUE(entry);
        QTest::mousePress(entry, Qt::LeftButton);
    }
    // The entries the list shows selected, by index.
    QStringList highlighted() const
    {
        QStringList shown;
        for (profileListItem* item : probe->profileItems()) {
            if (item->findChild<QFrame*>(QStringLiteral("frame"))->styleSheet().contains(
                    QLatin1String("background-color: rgb(45, 45, 45)")))
                shown << item->profileIndex();
        }
        return shown;
    }
    QString field(const char* name) const { return widget<QTextEdit>(name)->toPlainText(); }
    void reset()
    {
        DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
        dialogs.confirmProfileReset = [](QWidget*) { return true; };
        page->setDialogs(dialogs);
        widget<QPushButton>("pushButton_Restore")->click();
        ASSERT_EQ(probe->notice()->text(), QStringLiteral("Reset the current profile successful"));
    }
    void deleteProfile(const char* index)
    {
        emit profileEntry(QLatin1String(index))->sigDeleteProfile(QLatin1String(index), QString());
    }
};

// Profile 2 chosen in the list, a profile key back to profile 1, then a click
// on profile 2 again: the click switches, and the session, ProfileConfig.ini,
// the key table and the lights all say profile 2.
TEST_F(ProfileInForceTest, AClickAfterAProfileKeySwitchesBackToTheClickedProfile)
{
    const int id = startWithLinkedProfiles();
    click("2");
    ASSERT_EQ(probe->record(30).operateType, OperateDisable);
    pressProfileKey(id, 4, 1);
    ASSERT_EQ(probe->record(30).operateType, OperateNone);
    // The click's switch and lights again, then the key's switch.
    ASSERT_TRUE(waitForEffects(id, 6));
    forgetWritesSoFar(id);

    click("2");
    expectSent(id, QStringLiteral("01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff\n"
                                   "01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff"));
    EXPECT_EQ(page->controller().profileIndex(), 2);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
    EXPECT_EQ(probe->record(30).operateType, OperateDisable);
    EXPECT_EQ(probe->record(4).operateType, OperateSwitchProfile);
    EXPECT_EQ(probe->record(5).operateType, OperateNone);
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Second"));

    // The entry of the profile in force: its lights go again, nothing else.
    forgetWritesSoFar(id);
    click("2");
    expectSent(id, QStringLiteral("01 07 00 00 00 0e 02 01 02 00 ff\n"
                                   "01 08 00 00 00 0d 02 04 02 00 ff"));
    EXPECT_EQ(page->controller().profileIndex(), 2);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);
}

// After a switch, by whatever made it, the list highlights the profile in
// force and the panel shows its name and linked program (which a rename
// would otherwise write to that profile).
struct HighlightCase {
    const char* name;
    std::function<void(ProfileInForceTest&, int id)> act;
    const char* inForce;
    const char* profileName;
    const char* linkedProgram;
};

void PrintTo(const HighlightCase& c, std::ostream* os)
{
    *os << c.name;
}

class HighlightAfterASwitchTest : public ProfileInForceTest, public ::testing::WithParamInterface<HighlightCase>
{
};

TEST_P(HighlightAfterASwitchTest, TheListShowsTheProfileInForce)
{
    const HighlightCase& c = GetParam();
    const int id = startWithLinkedProfiles();
    ASSERT_EQ(highlighted(), QStringList{QStringLiteral("1")});

    c.act(*this, id);
    ASSERT_TRUE(waitUntil([&] { return !controllerOf(*page).keyboardLoader().isSwitching(); }));
    EXPECT_EQ(page->controller().profileIndex(), QByteArray(c.inForce).toInt());
    EXPECT_EQ(highlighted(), QStringList{QLatin1String(c.inForce)});
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QString::fromLatin1(c.profileName));
    EXPECT_EQ(field("textEdit_profileName"), QString::fromLatin1(c.profileName));
    EXPECT_EQ(field("textEdit_profileLinkProgram"), QString::fromLatin1(c.linkedProgram));
}

INSTANTIATE_TEST_SUITE_P(
    Origins, HighlightAfterASwitchTest,
    ::testing::Values(
        HighlightCase{"AListClick", [](ProfileInForceTest& t, int) { t.click("2"); }, "2", "Second", "second.sh"},
        HighlightCase{"AProfileKey", [](ProfileInForceTest& t, int id) { t.pressProfileKey(id, 5, 2); }, "2", "Second",
                      "second.sh"},
        HighlightCase{"AProfileKeyAfterAClick",
                      [](ProfileInForceTest& t, int id) {
                          t.click("2");
                          t.pressProfileKey(id, 4, 1);
                      },
                      "1", "First", "first.sh"},
        // A reset applies the same profile again, now without a linked program.
        HighlightCase{"AReset",
                      [](ProfileInForceTest& t, int) {
                          t.click("2");
                          t.reset();
                      },
                      "2", "Second", ""},
        HighlightCase{"DeletingTheProfileInForce",
                      [](ProfileInForceTest& t, int id) {
                          t.pressProfileKey(id, 5, 2);
                          t.deleteProfile("2");
                      },
                      "1", "First", "first.sh"}),
    [](const ::testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace devicePageTest
