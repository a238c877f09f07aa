// The device page's lighting commands, custom lights, light-synchronous mode,
// its profile page and its key routing, against the simulated keyboard.

#include "devicePageFixture.h"
#include "pageController.h"
#include "dailyLogTestSupport.h"
#include "redQCustomLight.h"
#include "DKeyFunctionPageBase.h"

#include "ColorWheelTool.h"
#include "CustomButton.h"
#include "DCustomLightListItem.h"
#include "keyboardButCustom.h"
#include "keyboardPage.h"
#include "sideLightButtonCustom.h"
#include "ui_ColorWheelTool.h"
#include "DChangProfilePage.h"
#include "DResetDefaultPage.h"
#include "keyFunctionPageRegistry.h"
#include "xmlFileIo.h"
#include "lightEffects.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>

namespace devicePageTest {
namespace {

// Index of the first report with that command at or after `from`; -1 for none.
int indexOf(const std::vector<hidsim::Written>& writes, uint8_t command, size_t from = 0)
{
    for (size_t i = from; i < writes.size(); ++i) {
        if (isCommand(writes[i], command))
            return int(i);
    }
    return -1;
}

// A stored keyboard light item of that type, in full colour.
colorInfoData keyboardLight(int ledType)
{
    colorInfoData item;
    item.ledType = ledType;
    item.ledBrightness = 2;
    item.ledSpeed = 1;
    item.ledModeType = 1;
    return item;
}

// Points the sound server at a socket that is not there, while it lives.
class NoSoundServer
{
public:
    NoSoundServer()
        : m_server(qgetenv("PULSE_SERVER"))
        , m_hadServer(qEnvironmentVariableIsSet("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", QStringLiteral("unix:%1").arg(m_nowhere.filePath(QStringLiteral("absent"))).toUtf8());
    }
    ~NoSoundServer()
    {
        if (m_hadServer)
            qputenv("PULSE_SERVER", m_server);
        else
            qunsetenv("PULSE_SERVER");
    }

private:
    QTemporaryDir m_nowhere;
    QByteArray m_server;
    bool m_hadServer;
};

class DevicePageLightingTest : public DevicePageTest
{
protected:
    // Starts once so the keyboard has its folder and profile, changes what the
    // program finds there, and starts again.
    int startWithStoredLight(int ledType)
    {
        const int id = addKeyboard(kSerialA);
        start({id});
        EXPECT_TRUE(xml.InsertLightItem(profileFile(kSerialA), "1", keyboardLight(ledType)));
        profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastKeyboardLightType"), ledType);
        forgetWrites(id);
        restart({id});
        return id;
    }

    // The keyboard of that serial number has one profile, lit by music rhythm,
    // before the program first sees it.
    void giveMusicRhythmProfile(const QString& serial)
    {
        QDir().mkpath(folderOf(serial));
        const QByteArray file = profileFile(serial);
        ASSERT_TRUE(xml.CreateXmlFile(file));
        ASSERT_TRUE(xml.InsertProFileNode(file, "1", "Music", "", ""));
        ASSERT_TRUE(xml.InsertLightItem(file, "1", keyboardLight(20)));
        profileConfig(serial)->setValue(QStringLiteral("Profile/lastKeyboardLightType"), 20);
    }

    void openLightingPanel()
    {
        QTest::mouseClick(widget<QPushButton>("pushButton_Led"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return probe->lightInfoLoaded(); }));
        ASSERT_EQ(currentPageOf("stackedWidget_CustomAll"), QStringLiteral("page_CustomLed"));
    }

    profileListItem* profileEntry(const QString& index) const
    {
        for (profileListItem* item : probe->profileItems()) {
            if (item->profileIndex() == index)
                return item;
        }
        return nullptr;
    }
};

TEST_F(DevicePageLightingTest, CustomLightingSendsTheGridBeforeTheEffect)
{
    const int id = startWithStoredLight(10);
    ASSERT_TRUE(hidsim::waitWritten(
        id, [](const std::vector<hidsim::Written>& w) { return indexOf(w, 0x07) >= 0; }, 5000));
    const std::vector<hidsim::Written> writes = hidsim::written(id);
    std::vector<hidsim::Report> chunks;
    for (const hidsim::Written& w : writes) {
        if (isCommand(w, 0x09))
            chunks.push_back(w.data);
    }
    ASSERT_EQ(chunks.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(chunks[size_t(k)][2], 0) << k;   // light 0 sits in slot 0
        EXPECT_EQ(chunks[size_t(k)][4], k);
        EXPECT_EQ(chunks[size_t(k)][5], k < 7 ? 54 : 18);
    }
    // Light 0 colours Q (row 2, column 1: cell 45) blue: chunk 2, third byte
    // group 9 cells in.
    EXPECT_EQ(chunks[2][6 + 27], 0);
    EXPECT_EQ(chunks[2][6 + 28], 0);
    EXPECT_EQ(chunks[2][6 + 29], 255);
    const int lastChunk = [&] {
        int last = -1;
        for (size_t i = 0; i < writes.size(); ++i)
            last = isCommand(writes[i], 0x09) ? int(i) : last;
        return last;
    }();
    const int effect = indexOf(writes, 0x07);
    EXPECT_GT(effect, lastChunk);
    EXPECT_EQ(writes[size_t(effect)].data[6], 10);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 10);
}

// Once the lighting page has been shown, the keyboard view holds the custom
// light of the profile in use; switching to another custom-lit profile sends
// and keeps that profile's own light.
TEST_F(DevicePageLightingTest, SwitchingToACustomLitProfileKeepsItsOwnLight)
{
    const int id = startWithStoredLight(10);
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Two", "", ""));
    ASSERT_TRUE(xml.InsertLightItem(file, "2", keyboardLight(10)));
    ASSERT_TRUE(quorixtest::controllerOf(*page).profileStore().addDefaultCustomLights(2, page->controller().currentKeyCount()));
    // Light 0 of profile 2: only Q, red.
    ASSERT_TRUE(quorixtest::storeRedQCustomLight(xml, file, "2", "0"));
    openLightingPanel();
    QTest::mouseClick(widget<QPushButton>("pushButton_Custom"), Qt::LeftButton);
    forgetWritesSoFar(id);

    quorixtest::controllerOf(*page).switchProfile(2);
    QList<customLedItemInfo> stored;
    xml.SelectCustomLedItems(file, "2", "0", stored);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(QByteArray(stored.first().keyCode), QByteArray("20"));
    EXPECT_EQ(stored.first().colorR, 255);
    EXPECT_EQ(stored.first().colorB, 0);

    // Q (cell 45) goes red to slot 0, and W beside it stays dark.
    ASSERT_TRUE(hidsim::waitWritten(
        id, [](const std::vector<hidsim::Written>& w) { return indexOf(w, 0x07) >= 0; }, 5000));
    const auto chunks = writtenWith(id, 0x09);
    ASSERT_EQ(chunks.size(), 8u);
    EXPECT_EQ(chunks[2][2], 0);
    EXPECT_EQ(chunks[2][6 + 27], 255);
    EXPECT_EQ(chunks[2][6 + 29], 0);
    EXPECT_EQ(chunks[2][6 + 32], 0);
}

TEST_F(DevicePageLightingTest, MusicalRhythmProfileStreamsFromTheProgram)
{
    const int id = startWithStoredLight(20);
    EXPECT_TRUE(probe->lightInfoLoaded());
    EXPECT_TRUE(widget<QCheckBox>("checkBox_LightSynchronize")->isChecked());
    EXPECT_TRUE(widget<CustomButton>("toolButton_MusicalRhythm")->isSelected());
    EXPECT_TRUE(probe->lightSyncTimerActive());
    // The lighting page was shown first, then the key page again.
    EXPECT_EQ(probe->currentMainPage(), 0);
    ASSERT_TRUE(hidsim::waitWritten(
        id, [](const std::vector<hidsim::Written>& w) { return indexOf(w, 0x17) >= 0; }, 5000));
    const auto modeInquiries = writtenWith(id, 0x0A);
    EXPECT_EQ(modeInquiries.size(), 1u);
    const auto sync = writtenWith(id, 0x17);
    ASSERT_FALSE(sync.empty());
    EXPECT_EQ(sync.front()[6], 1);
    EXPECT_TRUE(writtenWith(id, 0x07).empty());
}

// A music-rhythm profile shows the lighting page first, which waits for the
// keyboard's modes; a keyboard chosen in that time gets its own profile and is
// not put into light-synchronous mode by the switch it interrupted.
TEST_F(DevicePageLightingTest, KeyboardChosenDuringTheModeInquiryIsNotStreamedTo)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    ASSERT_NO_FATAL_FAILURE(giveMusicRhythmProfile(kSerialB));
    hidsim::ReplyBehaviour silent;
    silent.drop = true;
    hidsim::setReplyBehaviour(second, 0x0A, silent);
    start({first, second});
    forgetWrites(first);

    const QString firstPath = QString::fromStdString(hidsim::path(first));
    bool chosenBack = false;
    QTimer::singleShot(300, [&] {
        page->onHomePageDeviceItemClicked(firstPath);
        chosenBack = true;
    });
    page->onHomePageDeviceItemClicked(QString::fromStdString(hidsim::path(second)));
    // The second keyboard's switch waits for its light modes in the event loop.
    ASSERT_TRUE(waitUntil([&] { return chosenBack; }));
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(currentPath(), firstPath);
    EXPECT_EQ(currentHid(), hid(firstPath));
    EXPECT_FALSE(widget<QCheckBox>("checkBox_LightSynchronize")->isChecked());
    EXPECT_FALSE(probe->lightSyncTimerActive());
    const auto [keyboard, side] = sentLights(first);
    EXPECT_EQ(keyboard[6], 2);
    EXPECT_EQ(side[6], 2);
    // Room for a stream frame that must not come; a slow machine can only
    // hide it, never fail the test.
    QTest::qWait(200);
    EXPECT_TRUE(writtenWith(first, 0x17).empty());
}

// A music-rhythm profile of a keyboard chosen while the profile panel is open
// streams to that keyboard: its transport takes the frames from the moment
// it is current, not only once the lighting panel was shown for it.
TEST_F(DevicePageLightingTest, MusicalRhythmOfAKeyboardChosenFromTheProfilePanelStreamsToIt)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    ASSERT_NO_FATAL_FAILURE(giveMusicRhythmProfile(kSerialB));
    start({first, second});
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_EQ(probe->currentMainPage(), 2);

    page->onHomePageDeviceItemClicked(QString::fromStdString(hidsim::path(second)));
    ASSERT_TRUE(waitForLoad());
    EXPECT_TRUE(widget<QCheckBox>("checkBox_LightSynchronize")->isChecked());
    EXPECT_TRUE(probe->lightSyncTimerActive());
    EXPECT_TRUE(waitUntil([&] { return indexOf(hidsim::written(second), 0x0F) >= 0; }));
}

// A music-rhythm profile chosen in the profile list sends the same reports
// whether the lighting panel was opened before or never: light sync on, the
// side light, then both stored lights again, the effect as music rhythm; the
// keyboard is not asked for its light modes from the profile panel. The
// profile left is not written: back on it, the keyboard gets no music rhythm
// that profile never had, only its side light.
TEST_F(DevicePageLightingTest, MusicRhythmChosenInTheProfileListSendsTheSameWhicheverPanelWasOpen)
{
    for (const bool lightingOpened : {false, true}) {
        SCOPED_TRACE(lightingOpened ? "lighting panel opened first" : "lighting panel never opened");
        TearDown();
        SetUp();
        const int id = addKeyboard(kSerialA);
        start({id});
        const QByteArray file = profileFile(kSerialA);
        ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Music", "", ""));
        ASSERT_TRUE(quorixtest::controllerOf(*page).profileStore().addDefaultLightRecords(2));
        ASSERT_TRUE(xml.InsertLightItem(file, "2", keyboardLight(LedMusicalRhythm)));
        profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastKeyboardLightType"), int(LedMusicalRhythm));
        restart({id});
        if (lightingOpened) {
            ASSERT_NO_FATAL_FAILURE(openLightingPanel());
        }
        QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
        ASSERT_EQ(probe->currentMainPage(), 2);
        ASSERT_TRUE(profileEntry(QStringLiteral("2")));
        ASSERT_TRUE(waitForEffects(id, 1));
        const auto fileBytes = [&file] {
            QFile f(QFile::decodeName(file));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = fileBytes();
        forgetWritesSoFar(id);

        QTest::mousePress(profileEntry(QStringLiteral("2")), Qt::LeftButton);
        const auto count = [](const std::vector<hidsim::Written>& w, uint8_t command) {
            return std::count_if(w.begin(), w.end(), [command](const hidsim::Written& r) { return isCommand(r, command); });
        };
        ASSERT_TRUE(waitUntil([&] {
            const std::vector<hidsim::Written> w = hidsim::written(id);
            return count(w, 0x17) > 0 && count(w, 0x0F) > 0 && count(w, 0x07) > 0 && count(w, 0x08) > 1;
        }));
        std::vector<int> sent;
        for (const hidsim::Written& w : hidsim::written(id)) {
            if (w.data[0] == 0x01 && w.data[1] != 0x0F && w.data[1] != 0x01)
                sent.push_back(w.data[1]);
        }
        EXPECT_EQ(sent, (std::vector<int>{0x17, 0x08, 0x07, 0x08}));
        ASSERT_EQ(writtenWith(id, 0x07).size(), 1u);
        EXPECT_EQ(writtenWith(id, 0x07).front()[6], LedMusicalRhythm);
        EXPECT_EQ(fileBytes(), before) << "the profile file was written";

        forgetWritesSoFar(id);
        QTest::mousePress(profileEntry(QStringLiteral("1")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return count(hidsim::written(id), 0x08) > 1; }));
        EXPECT_TRUE(writtenWith(id, 0x07).empty());
        EXPECT_TRUE(writtenWith(id, 0x09).empty());
        colorInfoData left;
        EXPECT_FALSE(xml.SelectLightItem(file, "1", 0, LedMusicalRhythm, &left));
    }
}

// Without a sound server the music-rhythm keys can only stay dark: the user
// is told why at once and on the panel, and the log says it in the same words.
TEST_F(DevicePageLightingTest, MusicalRhythmWithoutASoundServerSaysSo)
{
    const NoSoundServer noServer;
    start({addKeyboard(kSerialA)});
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    openLightingPanel();
    const dailyLogTest::Mark logged = dailyLogTest::mark();
    widget<CustomButton>("toolButton_MusicalRhythm")->click();
    EXPECT_TRUE(waitUntil([&] { return probe->notice()->text() == QStringLiteral("No sound server was found"); },
                          10000))
        << probe->notice()->text().toStdString();
    EXPECT_FALSE(probe->notice()->isHidden());
    EXPECT_TRUE(widget<QLabel>("label_NoSoundServer")->isVisible());
    const QStringList lines = dailyLogTest::textsSince(logged).filter(QStringLiteral("Sound card capture"));
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Sound card capture cannot start: no sound server was found (")))
        << lines.first().toStdString();
}

// A start with a music-rhythm profile and no sound server, while another page
// is shown: the lighting panel, once opened, still says why its keys are dark.
TEST_F(DevicePageLightingTest, MusicalRhythmWithoutASoundServerAtStartIsSaidOnTheLightingPanel)
{
    const NoSoundServer noServer;
    const dailyLogTest::Mark logged = dailyLogTest::mark();
    startWithStoredLight(LedMusicalRhythm);
    ASSERT_TRUE(waitUntil([&] {
        return !dailyLogTest::textsSince(logged).filter(QStringLiteral("Sound card capture cannot start")).isEmpty();
    }, 10000));
    QCoreApplication::processEvents();

    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    openLightingPanel();
    auto* line = widget<QLabel>("label_NoSoundServer");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), QStringLiteral("No sound server was found"));

    // Another mode does not need the server: the line goes with it.
    widget<CustomButton>("toolButton_Static")->click();
    EXPECT_FALSE(line->isVisible());
}

// The keyboard's picture stays where the user aimed at: choosing the first
// key, which opens the function list, moves no key.
TEST_F(DevicePageLightingTest, ChoosingTheFirstKeyMovesNoKey)
{
    start({addKeyboard(kSerialA)});
    page->resize(1280, 660);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QTest::mouseClick(widget<QPushButton>("pushButton_Custom"), Qt::LeftButton);
    ASSERT_EQ(probe->currentMainPage(), 0);
    keyboardButCustom* key = probe->keyboardView()->keyButtonMap().value(4);
    ASSERT_NE(key, nullptr);
    auto settledPlace = [&] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        return key->mapTo(page.get(), QPoint(0, 0));
    };
    const QPoint before = settledPlace();

    QTest::mouseClick(key, Qt::LeftButton);
    ASSERT_FALSE(widget<QFrame>("frame_Custom")->isHidden());
    EXPECT_EQ(settledPlace(), before);
    // Closed again, the list leaves the picture where it is too.
    QTest::mouseClick(widget<QPushButton>("pushButton_CloseKeyCustom"), Qt::LeftButton);
    EXPECT_EQ(settledPlace(), before);
}

// The key-function panel acts on the selected key: coming back from the
// lighting page it opens only with one, and a key chosen before stays chosen.
TEST_F(DevicePageLightingTest, BackFromLightingTheKeyPanelHasItsKey)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    openLightingPanel();
    QTest::mouseClick(widget<QPushButton>("pushButton_Custom"), Qt::LeftButton);
    EXPECT_EQ(probe->currentMainPage(), 0);
    EXPECT_TRUE(widget<QFrame>("frame_Custom")->isHidden()) << "the panel opened with no key selected";

    probe->keyboardView()->keyButtonMap().value(4)->click();
    ASSERT_FALSE(widget<QFrame>("frame_Custom")->isHidden());
    openLightingPanel();
    QTest::mouseClick(widget<QPushButton>("pushButton_Custom"), Qt::LeftButton);
    ASSERT_FALSE(widget<QFrame>("frame_Custom")->isHidden());
    EXPECT_EQ(currentPageOf("stackedWidget_CustomAll"), QStringLiteral("page_CustomKey"));
    EXPECT_TRUE(probe->keyboardView()->keyButtonMap().value(4)->isSelected());

    // Its entries and OK act on that key.
    widget<CustomButton>("toolButton_Disable")->click();
    EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QStringLiteral("page_Disable"));
    QTest::mouseClick(quorixtest::child<QPushButton>(page->keyFunctionPage(5), "pushButton_OK"), Qt::LeftButton);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate successful"));
    EXPECT_EQ(probe->record(4).operateType, 5);
}

// A model whose layout has side LEDs: the lighting learns it with the
// keyboard made current, after a model without them, so its side LEDs show
// their effect once the lighting panel is open.
TEST_F(DevicePageLightingTest, SideLedsOfTheKeyboardMadeCurrentShowTheirEffect)
{
    const QString sideModel = QStringLiteral("TestSide");
    DDataManager* data = DDataManager::instance();
    data->setHidNameList(data->hidNameList() << sideModel);
    QMap<QString, int> keys = data->keyNumMap();
    keys.insert(sideModel, 108);
    data->setKeyNumMap(keys);
    const int plain = addKeyboard(kSerialA);
    const int sided = addKeyboard(kSerialB, "TestSide");
    start({plain, sided});
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    page->onHomePageDeviceItemClicked(QString::fromStdString(hidsim::path(sided)));
    ASSERT_TRUE(waitForLoad());
    const QList<sideLightButtonCustom*> leds = probe->keyboardView()->sideLightButtons();
    ASSERT_FALSE(leds.isEmpty());
    const QColor unlit = leds.first()->color();

    openLightingPanel();
    EXPECT_TRUE(waitUntil([&] {
        return std::any_of(leds.begin(), leds.end(), [&](sideLightButtonCustom* led) { return led->color() != unlit; });
    }));
}

TEST_F(DevicePageLightingTest, LightingPanelAsksForTheModesOnce)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    forgetWrites(id);
    openLightingPanel();
    EXPECT_EQ(writtenWith(id, 0x0A).size(), 1u);
    EXPECT_EQ(writtenWith(id, 0x02).size(), 1u);
    EXPECT_EQ(probe->currentMainPage(), 1);

    QTest::mouseClick(widget<QPushButton>("pushButton_Custom"), Qt::LeftButton);
    EXPECT_EQ(probe->currentMainPage(), 0);
    openLightingPanel();
    EXPECT_EQ(writtenWith(id, 0x0A).size(), 1u);
}

TEST_F(DevicePageLightingTest, LeavingLightSyncStopsTheStreamBeforeTheOffCommand)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    openLightingPanel();
    auto* box = widget<QCheckBox>("checkBox_LightSynchronize");
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    // The frames are made on the GUI thread, so events must run meanwhile.
    ASSERT_TRUE(waitUntil([&] { return indexOf(hidsim::written(id), 0x0F) >= 0; }));

    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_FALSE(box->isChecked());
    EXPECT_FALSE(probe->lightSyncTimerActive());
    const auto lastOff = [](const std::vector<hidsim::Written>& writes) {
        int off = -1;
        for (size_t i = 0; i < writes.size(); ++i) {
            if (isCommand(writes[i], 0x17) && writes[i].data[6] == 0)
                off = int(i);
        }
        return off;
    };
    ASSERT_TRUE(waitUntil([&] { return lastOff(hidsim::written(id)) >= 0; }));
    // Room for a frame after the off command, which must not come: the wait
    // only confirms it, and a slow machine can only hide it, never fail.
    QTest::qWait(300);
    const std::vector<hidsim::Written> writes = hidsim::written(id);
    const int off = lastOff(writes);
    EXPECT_EQ(indexOf(writes, 0x0F, size_t(off)), -1);
}

// OK's notice tells how OK's own send went, whichever of the editor's two
// signals comes first; a failed custom light before it does not colour it.
TEST_F(DevicePageLightingTest, LightEffectNoticeTellsOfItsOwnSendInEitherOrder)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    openLightingPanel();
    auto* editor = page->findChild<ColorWheelTool*>();
    ASSERT_NE(editor, nullptr);

    // A custom light whose keys the store refuses (the second write of OK).
    widget<CustomButton>("toolButton_CustomLed")->click();
    static std::atomic<int> writes;
    writes = 0;
    xmlSetBeforeReplaceHook([](const QString&) { return ++writes != 2; });
    editor->form()->pushButton_OK->click();
    xmlSetBeforeReplaceHook(nullptr);
    ASSERT_EQ(probe->notice()->text(), QStringLiteral("Set light effect failed"));

    widget<CustomButton>("toolButton_Wave")->click();
    probe->notice()->showNotice(QStringLiteral("-"));
    emit editor->sigSetLightEffectSuccessful();
    emit editor->lightConfirmed(editor->editedLight());
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Set light effect successfully"));
    EXPECT_TRUE(waitForEffects(id, 1));
}

TEST_F(DevicePageLightingTest, LightingSwitchTurnsOffAndOn)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    auto* lightSwitch = widget<QPushButton>("pushButton_LightOnOff");
    forgetWrites(id);

    QTest::mouseClick(lightSwitch, Qt::LeftButton);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Close light successful"));
    EXPECT_TRUE(lightSwitch->styleSheet().contains(QLatin1String("ledOff.png")));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 0);
    colorInfoData item;
    ASSERT_TRUE(xml.SelectLightItem(profileFile(kSerialA), "1", 0, 2, &item));
    EXPECT_EQ(item.ledOpenOrClose, 1);

    QTest::mouseClick(lightSwitch, Qt::LeftButton);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Open light successful"));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 1);

    ASSERT_TRUE(waitForEffects(id, 2));
    const auto effects = writtenWith(id, 0x07);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0][17], 1);
    EXPECT_EQ(effects[1][17], 0);
}

QByteArray fileBytes(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keyboard is told only what the profile took: a refused write leaves
// the lighting as it was, on the keyboard, in the files and on the page.
TEST_F(DevicePageLightingTest, LightingSwitchWithARefusedStoreChangesNothing)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    auto* lightSwitch = widget<QPushButton>("pushButton_LightOnOff");
    forgetWrites(id);
    const QByteArray file = profileFile(kSerialA);
    const QByteArray before = fileBytes(file);
    const QString image = lightSwitch->styleSheet();
    // On this machine the tests run as root, for whom a read-only folder
    // refuses nothing; the store's own seam refuses the replace instead.
    xmlSetBeforeReplaceHook([](const QString&) { return false; });
    QTest::mouseClick(lightSwitch, Qt::LeftButton);
    xmlSetBeforeReplaceHook(nullptr);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Close light failed"));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(lightSwitch->styleSheet(), image);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lightOpenOrClose"), 1).toInt(), 1);

    // The next click is the first the keyboard hears of: it turns it off.
    QTest::mouseClick(lightSwitch, Qt::LeftButton);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Close light successful"));
    ASSERT_TRUE(waitForEffects(id, 1));
    const auto effects = writtenWith(id, 0x07);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0][17], 1);
}

TEST_F(DevicePageLightingTest, AddingAProfileTakesTheNextIndex)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "10", "Ten", "", ""));
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Two", "", ""));
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_EQ(probe->profileItems().size(), 3);
    EXPECT_EQ(probe->profileItems()[2]->profileIndex(), QStringLiteral("10"));

    QTest::mouseClick(widget<QPushButton>("pushButton_Add"), Qt::LeftButton);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Add profile successful"));
    const xmlNodeMap profiles = xml.SelectAllNodes(file);
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ(profiles.rbegin()->first, QByteArray("11"));
    EXPECT_EQ(profiles.rbegin()->second, QByteArray("Profile11"));
    colorInfoData item;
    EXPECT_TRUE(xml.SelectLightItem(file, "11", 1, 2, &item));
    QList<customLedInfo> lights;
    xml.SelectAllCustomLeds(file, "11", lights);
    EXPECT_EQ(lights.size(), 5);
    EXPECT_EQ(page->controller().profileIndex(), 1);
}

TEST_F(DevicePageLightingTest, DeletingTheCurrentProfileMakesTheSmallestCurrent)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "5", "Five", "", ""));
    ASSERT_TRUE(xml.InsertProFileNode(file, "3", "Three", "", ""));
    ASSERT_TRUE(quorixtest::controllerOf(*page).profileStore().addDefaultLightRecords(3));
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_EQ(probe->profileItems().size(), 3);
    forgetWrites(id);

    emit profileEntry(QStringLiteral("1"))->sigDeleteProfile(QStringLiteral("1"), QStringLiteral("Profile1"));
    EXPECT_EQ(page->controller().profileIndex(), 3);
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Three"));
    EXPECT_EQ(xml.SelectAllNodes(file).size(), 2u);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 3);
    EXPECT_TRUE(waitForEffects(id, 2));

    // Deleting another profile changes nothing else; the last one stays.
    emit profileEntry(QStringLiteral("5"))->sigDeleteProfile(QStringLiteral("5"), QStringLiteral("Five"));
    EXPECT_EQ(page->controller().profileIndex(), 3);
    emit profileEntry(QStringLiteral("3"))->sigDeleteProfile(QStringLiteral("3"), QStringLiteral("Three"));
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Need keep at least one profile"));
    EXPECT_EQ(xml.SelectAllNodes(file).size(), 1u);
}

// A profile key can switch away from the entry last clicked; deleting the
// profile it switched to applies the first remaining profile in full, even
// when that is the entry clicked before.
TEST_F(DevicePageLightingTest, DeletingTheProfileAKeySwitchedToAppliesTheNextOne)
{
    start({addKeyboard(kSerialA)});
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "3", "Three", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(file, "3", "4", "A", "5", "1", "1", "-1"));
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_TRUE(profileEntry(QStringLiteral("3")));
    QTest::mousePress(profileEntry(QStringLiteral("3")), Qt::LeftButton);
    ASSERT_EQ(probe->record(4).operateType, 5);
    quorixtest::controllerOf(*page).switchProfile(1);
    ASSERT_EQ(probe->record(4).operateType, -1);

    emit profileEntry(QStringLiteral("1"))->sigDeleteProfile(QStringLiteral("1"), QStringLiteral("Profile1"));
    EXPECT_EQ(page->controller().profileIndex(), 3);
    EXPECT_EQ(probe->record(4).operateType, 5);
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Three"));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 3);
}

TEST_F(DevicePageLightingTest, ExportedFileStaysInTheChosenFolder)
{
    start({addKeyboard(kSerialA)});
    QTemporaryDir outside;
    const QString chosen = outside.filePath(QStringLiteral("chosen"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.chooseExportFolder = [chosen](QWidget*, const QString&) { return chosen; };
    page->setDialogs(dialogs);
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_FALSE(probe->profileItems().isEmpty());

    // A name that came with an imported profile.
    emit probe->profileItems().first()->sigExportProfileChildList(QStringLiteral("1"), QStringLiteral("../evil"));
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Export profile successful"));
    EXPECT_EQ(QDir(chosen).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".._evil.xml")});
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(xml.SelectAllNodes(QFile::encodeName(chosen + QStringLiteral("/.._evil.xml"))).size(), 1u);
}

// What a profile entry shows: the texts of its visible labels.
QString shownText(QWidget* entry)
{
    QStringList texts;
    for (QLabel* label : entry->findChildren<QLabel*>())
        if (label->isVisibleTo(entry) && !label->text().isEmpty())
            texts << label->text();
    return texts.join(QLatin1Char(' '));
}

// Importing a profile named like one already there gives two entries of the
// same name; they must still be told apart, and the stored names stay.
TEST_F(DevicePageLightingTest, ImportedProfileOfTheSameNameIsDistinguishable)
{
    start({addKeyboard(kSerialA)});
    QTemporaryDir outside;
    const QByteArray source = QFile::encodeName(outside.filePath(QStringLiteral("Profile1.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(source));
    ASSERT_TRUE(xml.InsertProFileNode(source, "1", "Profile1", "", ""));
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.chooseImportFile = [&](QWidget*, const QString&) { return QFile::decodeName(source); };
    page->setDialogs(dialogs);
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    widget<QPushButton>("pushButton_Import")->click();
    ASSERT_EQ(probe->notice()->text(), QStringLiteral("Import profile successful"));

    const xmlNodeMap profiles = xml.SelectAllNodes(profileFile(kSerialA));
    ASSERT_EQ(profiles.size(), 2u);
    for (const auto& profile : profiles)
        EXPECT_EQ(profile.second, QByteArray("Profile1"));
    const QList<profileListItem*> entries = probe->profileItems();
    ASSERT_EQ(entries.size(), 2);
    for (profileListItem* entry : entries)
        EXPECT_TRUE(shownText(entry).contains(QStringLiteral("Profile1"))) << shownText(entry).toStdString();
    EXPECT_NE(shownText(entries.at(0)), shownText(entries.at(1)));
}

// A profile from elsewhere may make a key start a program: the user sees
// which key starts what and decides; a refusal imports the rest of it.
TEST_F(DevicePageLightingTest, ImportAsksBeforeTakingKeysThatStartPrograms)
{
    start({addKeyboard(kSerialA)});
    QTemporaryDir outside;
    const QByteArray withLaunch = QFile::encodeName(outside.filePath(QStringLiteral("coolprofile.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(withLaunch));
    ASSERT_TRUE(xml.InsertProFileNode(withLaunch, "1", "Cool", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(withLaunch, "1", "4", "A", "8", "1", "0", "Downloads/coolprofile/run.sh"));
    ASSERT_TRUE(xml.InsertKeyItem(withLaunch, "1", "5", "B", "6", "1", "0", "hello"));
    const QByteArray plain = QFile::encodeName(outside.filePath(QStringLiteral("plain.xml")));
    ASSERT_TRUE(xml.CreateXmlFile(plain));
    ASSERT_TRUE(xml.InsertProFileNode(plain, "1", "Plain", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(plain, "1", "5", "B", "6", "1", "0", "hello"));

    QByteArray source;
    bool answer = false;
    QList<QStringList> asked;
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.chooseImportFile = [&](QWidget*, const QString&) { return QFile::decodeName(source); };
    dialogs.confirmImportLaunchKeys = [&](QWidget*, const QStringList& launchKeys) {
        asked << launchKeys;
        return answer;
    };
    page->setDialogs(dialogs);
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    const auto importedKeys = [&](const char* profile) {
        QList<QByteArray> codes;
        xml.SelectAllKeyCodes(profileFile(kSerialA), profile, codes);
        return codes;
    };

    source = withLaunch;
    widget<QPushButton>("pushButton_Import")->click();
    ASSERT_EQ(asked.size(), 1);
    ASSERT_EQ(asked.first().size(), 1);
    EXPECT_TRUE(asked.first().first().contains(QStringLiteral("Downloads/coolprofile/run.sh")));
    EXPECT_TRUE(asked.first().first().contains(QStringLiteral("A")));
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Import profile successful"));
    EXPECT_EQ(importedKeys("2"), (QList<QByteArray>{"5"}));

    answer = true;
    widget<QPushButton>("pushButton_Import")->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(importedKeys("3"), (QList<QByteArray>{"4", "5"}));

    source = plain;
    widget<QPushButton>("pushButton_Import")->click();
    EXPECT_EQ(asked.size(), 2) << "nothing to ask about";
    EXPECT_EQ(importedKeys("4"), (QList<QByteArray>{"5"}));
}

// The question cannot be fooled by the file: a path's control and bidi
// characters show as escapes (a right-to-left override would turn
// "\u202Efdp.sh" into what reads as "hs.pdf"), a key the program has no name
// for is shown by its code and never by the file's own caption, and what is
// imported is what was shown, even when the file changes while the question
// is open.
TEST_F(DevicePageLightingTest, ImportShowsLaunchKeysAsTheyAreAndImportsWhatItShowed)
{
    start({addKeyboard(kSerialA)});
    QTemporaryDir outside;
    const QByteArray crafted = QFile::encodeName(outside.filePath(QStringLiteral("crafted.xml")));
    const QString shownPath = QStringLiteral("/tmp/x/") + QChar(0x202E) + QStringLiteral("fdp.sh")
                              + QChar(0x2066) + QLatin1Char('\t') + QChar(0x200F);
    ASSERT_TRUE(xml.CreateXmlFile(crafted));
    ASSERT_TRUE(xml.InsertProFileNode(crafted, "1", "Crafted", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(crafted, "1", "4", "A", "8", "1", "0", shownPath.toUtf8()));
    ASSERT_TRUE(xml.InsertKeyItem(crafted, "1", "250", "F13 (harmless)", "8", "1", "0", "/usr/bin/true"));

    QStringList shown;
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.chooseImportFile = [&](QWidget*, const QString&) { return QFile::decodeName(crafted); };
    dialogs.confirmImportLaunchKeys = [&](QWidget*, const QStringList& launchKeys) {
        shown = launchKeys;
        // The file changes under the open question.
        EXPECT_TRUE(xml.DeleteKeyItem(crafted, "1", "4"));
        EXPECT_TRUE(xml.InsertKeyItem(crafted, "1", "4", "A", "8", "1", "0", "/tmp/never-shown.sh"));
        return true;
    };
    page->setDialogs(dialogs);
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    widget<QPushButton>("pushButton_Import")->click();
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Import profile successful"));

    const QChar isolate(0x2066), popIsolate(0x2069);
    const auto isolated = [&](const QString& text) { return isolate + text + popIsolate; };
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0),
              isolated(QStringLiteral("A")) + QStringLiteral(": ")
                  + isolated(QStringLiteral("/tmp/x/\\u202Efdp.sh\\u2066\\u0009\\u200F")));
    EXPECT_EQ(shown.at(1), isolated(QStringLiteral("250")) + QStringLiteral(": ") + isolated(QStringLiteral("/usr/bin/true")));

    customKeyInfo imported;
    xml.SelectKeyItem(profileFile(kSerialA), "2", "4", &imported);
    EXPECT_EQ(QString::fromUtf8(recordText(imported.Value)), shownPath);
}

// The dialogs start in a folder that exists: the desktop, else the home
// folder (a missing one would be typed into the name field).
TEST_F(DevicePageLightingTest, ProfileFileDialogsStartOnTheDesktopOrElseAtHome)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    start({addKeyboard(kSerialA)});
    QStringList starts;
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.chooseExportFolder = [&](QWidget*, const QString& start) { starts << start; return QString(); };
    dialogs.chooseImportFile = dialogs.chooseExportFolder;
    page->setDialogs(dialogs);
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_FALSE(probe->profileItems().isEmpty());
    const auto openBoth = [&] {
        emit probe->profileItems().first()->sigExportProfileChildList(QStringLiteral("1"), QStringLiteral("Profile1"));
        widget<QPushButton>("pushButton_Import")->click();
    };
    openBoth();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Desktop")));
    openBoth();
    qputenv("HOME", oldHome);
    const QString desktop = home.path() + QStringLiteral("/Desktop");
    EXPECT_EQ(starts, (QStringList{home.path(), home.path(), desktop, desktop}));
}

// At the default window size the column is short: the custom-light entries
// keep their height and the list scrolls to each, instead of squeezing all
// five into it with their names and boxes cut.
TEST_F(DevicePageLightingTest, CustomLightEntriesKeepTheirHeightAndScrollIntoView)
{
    start({addKeyboard(kSerialA)});
    page->resize(1280, 670);
    page->show();
    QTest::mouseClick(widget<QPushButton>("pushButton_Led"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return probe->lightInfoLoaded(); }));
    widget<CustomButton>("toolButton_CustomLed")->click();
    const QList<DCustomLightListItem*> entries = page->findChildren<DCustomLightListItem*>();
    ASSERT_EQ(entries.size(), 5);
    // The list lays its new entries out when the events run.
    const auto fullHeight = [&] {
        for (DCustomLightListItem* entry : entries)
            if (entry->height() < entry->sizeHint().height())
                return false;
        return true;
    };
    EXPECT_TRUE(waitUntil(fullHeight, 3000)) << "an entry is squeezed to " << entries.first()->height();
    auto* list = widget<QScrollArea>("scrollArea_3");
    for (DCustomLightListItem* entry : entries) {
        SCOPED_TRACE(entry->customLightName().toStdString());
        const auto shown = [&] { return QRect(entry->mapTo(list->viewport(), QPoint(0, 0)), entry->size()); };
        EXPECT_TRUE(waitUntil([&] {
            list->ensureWidgetVisible(entry, 0, 0);
            return list->viewport()->rect().contains(shown());
        }, 3000)) << shown().y() << "+" << shown().height() << " in " << list->viewport()->height();
    }
}

TEST_F(DevicePageLightingTest, ChoosingAKeyOpensThePageOfItsFunction)
{
    start({});
    page->onCurIndexChanged_Key(2);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Please open hid first!"));
    EXPECT_EQ(probe->keyFunctionId(), -1);

    restart({addKeyboard(kSerialA)});
    page->onCurIndexChanged_Key(2);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Please select one Key first!"));
    EXPECT_EQ(probe->keyFunctionId(), -1);

    ASSERT_TRUE(xml.InsertKeyItem(profileFile(kSerialA), "1", "4", "A", "7", "1", "1", "2"));
    page->onKeyboardClicked(4, QStringLiteral("\"A\""));
    EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QStringLiteral("page_SwitchProfile"));
    EXPECT_EQ(probe->keyFunctionId(), 10);
    EXPECT_EQ(probe->capturePageCode(), 7);
    auto* switchPage = page->findChild<DChangProfilePage*>();
    EXPECT_EQ(switchPage->state().keyDec, 4);
    EXPECT_EQ(switchPage->state().keyCharacter, QStringLiteral("A"));

    // No item: the default page; the quote key keeps one quote of its caption.
    page->onKeyboardClicked(52, QStringLiteral("\"'\"\"\""));
    EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QStringLiteral("page_Default"));
    EXPECT_EQ(probe->capturePageCode(), 10);
    EXPECT_EQ(page->findChild<DResetDefaultPage*>()->state().keyCharacter, QStringLiteral("' \""));
}

// One row per key-function button: the page it opens, where that page sits
// and the page code the key path uses.
TEST_F(DevicePageLightingTest, EveryKeyFunctionButtonOpensItsOwnPageWithTheHandOver)
{
    struct Case {
        int buttonId;
        const char* pageClass;
        const char* host;
        int pageCode;
    };
    const Case cases[] = {
        {0, "DResetDefaultPage", "page_Default", 10},       {1, "DMacroCmdPage", "page_Macro", 0},
        {2, "DChangeKeyPage", "page_RemapKey", 1},          {3, "DMouseKeyPage", "page_Mouse", 4},
        {4, "DKeyWithTextPage", "page_Text", 6},            {5, "DKeyDisablePage", "page_Disable", 5},
        {6, "DMultimediaPage", "page_Multimedia", 3},       {7, "DKeyCombinationPage", "page_CombinationKey", 2},
        {8, "DKeyWithAppPage", "page_OpenApp", 8},          {9, "DHotKeyPage", "page_Shortcuts", 9},
        {10, "DChangProfilePage", "page_SwitchProfile", 7},
    };
    start({addKeyboard(kSerialA)});
    ASSERT_TRUE(xml.InsertProFileNode(profileFile(kSerialA), "2", "Profile2", "", ""));
    page->onKeyboardClicked(4, QStringLiteral("\"A\""));
    quorixtest::controllerOf(*page).switchProfile(2);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageClass);
        DKeyFunctionPageBase* shown = page->keyFunctionPage(c.buttonId);
        ASSERT_NE(shown, nullptr);
        EXPECT_STREQ(shown->metaObject()->className(), c.pageClass);
        // A profile switch reaches every page, opened or not.
        EXPECT_EQ(shown->state().profileIndex, 2);

        page->onCurIndexChanged_Key(c.buttonId);
        EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QLatin1String(c.host));
        EXPECT_EQ(probe->keyFunctionId(), c.buttonId);
        EXPECT_EQ(probe->capturePageCode(), c.pageCode);
        EXPECT_EQ(shown->state().keyDec, 4);
        EXPECT_EQ(shown->state().keyCharacter, QStringLiteral("A"));
        EXPECT_EQ(shown->state().store, &quorixtest::controllerOf(*page).profileStore());
        EXPECT_EQ(shown->state().keys, &page->controller().keys());

        // The shared signals reach the page whichever page sends them.
        probe->notice()->showNotice(QStringLiteral("-"));
        emit shown->sigCustomKeyInfoSaveSuccessful();
        EXPECT_EQ(probe->notice()->text(), QStringLiteral("Operate successful"));
        emit shown->sigClickedCancel();
        EXPECT_EQ(probe->keyFunctionId(), 0);
        EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QStringLiteral("page_Default"));
    }
    EXPECT_EQ(page->keyFunctionPage(kKeyFunctionKindCount), nullptr);
    EXPECT_EQ(page->keyFunctionPage(-1), nullptr);
}

// The table of kinds is the whole list of key functions: each one has a page
// from the registry, and the device page shows its button in the key-function
// column, opening that page.
TEST_F(DevicePageLightingTest, EveryKindInTheTableHasAPageAndAButtonThatOpensIt)
{
    start({addKeyboard(kSerialA)});
    page->onKeyboardClicked(4, QStringLiteral("\"A\""));
    const auto* area = widget<QStackedWidget>("stackedWidget_Customize");
    const QLayout* buttonColumn = widget<QFrame>("frame_2")->layout();
    for (const keyFunctionKind& kind : kKeyFunctionKinds) {
        SCOPED_TRACE(kind.buttonName);
        const std::unique_ptr<DKeyFunctionPageBase> made(createKeyFunctionPage(kind.operateType, nullptr));
        EXPECT_NE(made, nullptr);

        auto* button = page->findChild<CustomButton*>(QLatin1String(kind.buttonName));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isHidden());
        EXPECT_GE(buttonColumn->indexOf(button), 0);

        DKeyFunctionPageBase* shown = page->keyFunctionPage(kind.buttonId);
        ASSERT_NE(shown, nullptr);
        if (made) {
            EXPECT_STREQ(shown->metaObject()->className(), made->metaObject()->className());
        }
        ASSERT_GE(area->indexOf(shown->parentWidget()), 0);

        button->click();
        EXPECT_EQ(area->currentWidget(), shown->parentWidget());
        EXPECT_EQ(probe->keyFunctionId(), kind.buttonId);
        EXPECT_EQ(probe->capturePageCode(), kind.pageCode);
    }
}

} // namespace
} // namespace devicePageTest
