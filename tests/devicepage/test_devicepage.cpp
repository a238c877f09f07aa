// The device page against the simulated keyboard: opening the keyboards,
// the current one and its report delivery, plug and unplug, serial numbers
// and the per-keyboard folder, the new profile file, and profile switching.

#include "devicePageFixture.h"
#include "dailyLogTestSupport.h"

#include <QCheckBox>
#include <QDir>

#include <QSet>
#include <QTextEdit>

#include <array>
#include <cstring>

#include <sys/inotify.h>
#include <unistd.h>

namespace devicePageTest {
namespace {

TEST_F(DevicePageTest, StartsOnTheDefaultKeyPageWithPlainKeys)
{
    start({});
    EXPECT_EQ(currentPageOf("stackedWidget_Customize"), QStringLiteral("page_Default"));
    EXPECT_TRUE(widget<QPushButton>("pushButton_Custom")->isChecked());
    EXPECT_TRUE(widget<QFrame>("frame_Custom")->isHidden());
    EXPECT_TRUE(widget<QPushButton>("pushButton_MoreOperate")->isHidden());
    EXPECT_TRUE(widget<QPushButton>("pushButton_PerformanceChang")->isHidden());
    EXPECT_TRUE(widget<QPushButton>("pushButton_Test")->isHidden());
    EXPECT_EQ(page->controller().profileIndex(), 1);
    for (int code : {0, 4, 52, 224, 255}) {
        const keyFunctionItem info = probe->record(code);
        EXPECT_EQ(info.keyCode, code);
        EXPECT_EQ(info.operateType, OperateNone);
        EXPECT_EQ(info.value, -1);
        EXPECT_EQ(info.valueText, QByteArray("-1"));
        EXPECT_EQ(info.keyChar, QByteArray("-1"));
    }
}

TEST_F(DevicePageTest, NoKeyboardShowsTheTipAndPublishesAnEmptyList)
{
    start({});
    ASSERT_EQ(listUpdates->count(), 1);
    EXPECT_TRUE(listUpdates->at(0).at(0).value<QList<hidStructInfo>>().isEmpty());
    EXPECT_TRUE(page->findChildren<DDeviceListItem*>().isEmpty());
    page->activateFirstDevice();
    EXPECT_EQ(currentPageOf("stackedWidget_KeyboardArea"), QStringLiteral("page_TipShow"));
    EXPECT_EQ(currentHid(), nullptr);
}

// A kill while the first profile is written must not leave a profile with
// lights or items missing: the file appears under its name once, whole (moved
// or linked there complete; a file written in place would also be closed
// after writing under its name).
TEST_F(DevicePageTest, NewKeyboardsProfileFileAppearsOnceAndWhole)
{
    const int id = addKeyboard(kSerialA);
    ASSERT_TRUE(QDir().mkpath(folderOf(kSerialA)));
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(folderOf(kSerialA)).constData(),
                                IN_MOVED_TO | IN_CREATE | IN_CLOSE_WRITE),
              0);
    start({id});

    int arrivals = 0;
    alignas(inotify_event) char buffer[65536];
    ssize_t n;
    while ((n = read(watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            if (e->len && std::strcmp(e->name, "quorixProFile.xml") == 0)
                ++arrivals;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    close(watch);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(QDir(folderOf(kSerialA)).entryList({QStringLiteral("*.new")}, QDir::Files), QStringList());
    colorInfoData item;
    EXPECT_TRUE(xml.SelectLightItem(profileFile(kSerialA), "1", 2, 2, &item));
}

TEST_F(DevicePageTest, NewKeyboardGetsItsFolderProfileFileAndSettings)
{
    const int id = addKeyboard(kSerialA);
    start({id});

    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialA));
    ASSERT_TRUE(QFileInfo(QFile::decodeName(profileFile(kSerialA))).isFile());
    EXPECT_EQ(currentPageOf("stackedWidget_KeyboardArea"), QStringLiteral("page_KeyboardShow"));
    EXPECT_EQ(deviceNameLabel()->text(), QStringLiteral("ZQ108"));
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Profile1"));

    const QByteArray file = profileFile(kSerialA);
    const xmlNodeMap profiles = xml.SelectAllNodes(file);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles.begin()->first, QByteArray("1"));
    EXPECT_EQ(profiles.begin()->second, QByteArray("Profile1"));
    for (int zone = 0; zone < 3; ++zone) {
        colorInfoData item;
        ASSERT_TRUE(xml.SelectLightItem(file, "1", zone, 2, &item)) << zone;
        EXPECT_EQ(item.ledKeyboardOrSide, zone);
        EXPECT_EQ(item.ledBrightness, 3);
        EXPECT_EQ(item.ledSpeed, 3);
        EXPECT_EQ(QColor(item.ledModeR, item.ledModeG, item.ledModeB), QColor(255, 0, 0));
        EXPECT_EQ(QColor(item.ledBgR, item.ledBgG, item.ledBgB), QColor(0, 0, 0));
        EXPECT_EQ(item.ledDirection, 0);
        EXPECT_EQ(item.ledModeType, 1);
        EXPECT_EQ(item.ledOpenOrClose, 0);
    }

    QList<customLedInfo> lights;
    xml.SelectAllCustomLeds(file, "1", lights);
    ASSERT_EQ(lights.size(), 5);
    const char* const names[] = {"Alphabets", "WASD+Arrows", "Custom 3", "Custom 4", "Custom 5"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(lights[i].index), QString::number(i));
        EXPECT_EQ(QByteArray(lights[i].name), QByteArray(names[i]));
        EXPECT_EQ(QByteArray(lights[i].isUsing), QByteArray(i < 2 ? "Using" : "UnUsing"));
        EXPECT_EQ(lights[i].usingFlagIndex, i < 2 ? i : -1);
        QList<customLedItemInfo> keys;
        xml.SelectCustomLedItems(file, "1", QByteArray::number(i), keys);
        EXPECT_EQ(keys.isEmpty(), i >= 2) << i;
    }

    auto settings = profileConfig(kSerialA);
    EXPECT_EQ(settings->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 1);
    EXPECT_EQ(settings->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 2);
    EXPECT_EQ(settings->value(QStringLiteral("Profile/lastSideLightType")).toInt(), 2);
    EXPECT_EQ(settings->value(QStringLiteral("Profile/lightOpenOrClose")).toInt(), 1);

    // The profile's lighting went to the keyboard: Wave on both zones.
    const auto [keyboard, side] = sentLights(id);
    EXPECT_EQ(keyboard[6], 2);
    EXPECT_EQ(keyboard[7], 3);
    EXPECT_EQ(keyboard[8], 3);
    EXPECT_EQ(side[6], 2);
    EXPECT_TRUE(writtenWith(id, 0x16).empty());
}

// A serial number that is missing or does not make one safe folder name is
// replaced by a new one, written to the keyboard, and names the folder instead.
class SerialNumberTest : public DevicePageTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SerialNumberTest, UnusableSerialIsReplaced)
{
    const int id = addKeyboard(QString::fromLatin1(GetParam()));
    start({id});

    const QStringList folders = QDir(configDir() + QLatin1Char('/') + QLatin1String(kModel))
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1) << folders.join(QLatin1Char(' ')).toStdString();
    const QString serial = folders.first();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(serial).hasMatch());
    EXPECT_EQ(deviceConfigDir(), folderOf(serial));
    // Nothing was made beside the model folder.
    EXPECT_EQ(QDir(configDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QLatin1String(kModel)});

    const auto writes = writtenWith(id, 0x16);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0][5], 0x20);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(writes[0].data() + 6), 32), serial.toLatin1());
    EXPECT_EQ(QString::fromStdString(hidsim::serialNumber(id)), serial);
}

INSTANTIATE_TEST_SUITE_P(Serials, SerialNumberTest,
                         ::testing::Values("",                                   // none
                                           "SHORT0123",                          // too short
                                           "aaaaaaaaaaaaaaaa/../../../../evil",  // a path
                                           "aaaaaaaaaaaaaaaa\\..\\..\\..\\..\\evi",  // a Windows path
                                           "abcdefghijklmnop\tqrstuvwxyz01234")); // a control character

// A 32-character serial that makes one safe folder name is the keyboard's own,
// even with characters the program would not write: it is kept, nothing is
// written to the keyboard, and its existing folder is used.
TEST_F(DevicePageTest, SafeSerialWithDashesIsKept)
{
    const QString serial = QStringLiteral("0123-4567_89ab-cdef.0123 4567_89");
    const int id = addKeyboard(serial);
    start({id});
    EXPECT_EQ(deviceConfigDir(), folderOf(serial));
    // Room for a serial write that must not come; a slow machine can only
    // hide it, never fail the test.
    transporttest::runEvents(200);
    EXPECT_TRUE(writtenWith(id, 0x16).empty());
    EXPECT_EQ(QString::fromStdString(hidsim::serialNumber(id)), serial);
}

TEST_F(DevicePageTest, TwoKeyboardsOnlyTheFirstIsDelivered)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB, kOtherModel);
    start({first, second});

    const QList<DDeviceListItem*> items = this->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->hidPath(), QString::fromStdString(hidsim::path(first)));
    EXPECT_EQ(items[1]->hidPath(), QString::fromStdString(hidsim::path(second)));
    EXPECT_EQ(hid(items[0]->hidPath())->getThreadIndex(), 1);
    EXPECT_EQ(hid(items[1]->hidPath())->getThreadIndex(), 2);
    EXPECT_EQ(currentItem(), items[0]);
    EXPECT_TRUE(items[0]->isIndicatorVisible());
    EXPECT_FALSE(items[1]->isIndicatorVisible());
    EXPECT_EQ(currentHid(), hid(items[0]->hidPath()));

    auto firstDelivered = countDeliveries(hid(items[0]->hidPath()));
    auto secondDelivered = countDeliveries(hid(items[1]->hidPath()));
    hidsim::inject(second, keyReport(0x04));
    EXPECT_TRUE(echoed(second, keyReport(0x04)));
    hidsim::inject(first, keyReport(0x05));
    EXPECT_TRUE(waitUntil([&] { return *firstDelivered > 0; }));
    EXPECT_EQ(*secondDelivered, 0);
}

TEST_F(DevicePageTest, ClickingAnotherKeyboardMakesItCurrent)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    const QList<DDeviceListItem*> items = this->items();
    ASSERT_EQ(items.size(), 2);
    MainHidInterFace* firstHid = hid(items[0]->hidPath());
    MainHidInterFace* secondHid = hid(items[1]->hidPath());
    keyboardPage* firstView = probe->keyboardView();

    QTest::mousePress(items[1], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(currentItem(), items[1]);
    EXPECT_EQ(currentHid(), secondHid);
    EXPECT_FALSE(items[0]->isIndicatorVisible());
    EXPECT_TRUE(items[1]->isIndicatorVisible());
    EXPECT_NE(probe->keyboardView(), firstView);
    // Same model, another keyboard: its own folder.
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(profileFile(kSerialB))));

    auto firstDelivered = countDeliveries(firstHid);
    auto secondDelivered = countDeliveries(secondHid);
    hidsim::inject(first, keyReport(0x06));
    EXPECT_TRUE(echoed(first, keyReport(0x06)));
    hidsim::inject(second, keyReport(0x07));
    EXPECT_TRUE(waitUntil([&] { return *secondDelivered > 0; }));
    EXPECT_EQ(*firstDelivered, 0);

    keyboardPage* secondView = probe->keyboardView();
    QTest::mousePress(items[1], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(probe->keyboardView(), secondView);
    EXPECT_EQ(currentHid(), secondHid);
}

TEST_F(DevicePageTest, PlugAndUnplugFollowTheKeyboards)
{
    const int first = addKeyboard(kSerialA);
    start({first});
    const QString firstPath = QString::fromStdString(hidsim::path(first));

    const int second = addKeyboard(kSerialB);
    const QString secondPath = QString::fromStdString(hidsim::path(second));
    hotPlug(true, {first, second});
    ASSERT_EQ(items().size(), 2);
    EXPECT_EQ(items().last()->hidPath(), secondPath);
    EXPECT_EQ(hid(secondPath)->getThreadIndex(), 2);
    EXPECT_EQ(currentPath(), firstPath);
    hidsim::inject(second, keyReport(0x08));
    EXPECT_TRUE(echoed(second, keyReport(0x08)));

    // The current one goes: the remaining one becomes current and is loaded.
    hidsim::unplug(first);
    hotPlug(false, {second});
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(currentPath(), secondPath);
    // Loaded as soon as its serial number is in.
    EXPECT_TRUE(waitUntil([&] { return currentHid() == hid(secondPath); }));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB));
    auto delivered = countDeliveries(hid(secondPath));
    hidsim::inject(second, keyReport(0x09));
    EXPECT_TRUE(waitUntil([&] { return *delivered > 0; }));

    // The last one goes, then comes back: a new transport, loaded when its
    // serial number arrives.
    hidsim::unplug(second);
    hotPlug(false, {});
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(currentPageOf("stackedWidget_KeyboardArea"), QStringLiteral("page_TipShow"));
    hidsim::plug(second);
    hotPlug(true, {second});
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(hid(secondPath)->getThreadIndex(), 3);
    EXPECT_EQ(currentPageOf("stackedWidget_KeyboardArea"), QStringLiteral("page_KeyboardShow"));
    EXPECT_TRUE(waitUntil([&] { return currentHid() == hid(secondPath); }));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB));
}

TEST_F(DevicePageTest, UnpluggingAKeyboardThatIsNotCurrentChangesOnlyTheList)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    start({first, second});
    MainHidInterFace* current = currentHid();
    hidsim::unplug(second);
    hotPlug(false, {first});
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(currentHid(), current);
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialA));
}

// The first load waits for the serial-number replies in the event loop: the
// keyboards are opened at once and the folder is read only when the wait is
// over. A key pressed meanwhile passes as a plain key, and released after the
// load it is not left held.
TEST_F(DevicePageTest, StartUpSerialWaitRunsInTheEventLoopWithPlainKeys)
{
    const int id = addKeyboard(kSerialA);
    QDir().mkpath(folderOf(kSerialA));
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.CreateXmlFile(file));
    ASSERT_TRUE(xml.InsertProFileNode(file, "1", "Remapped", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(file, "1", "4", "A", "0", "1", "1", "5"));
    // The last key report the keyboard was sent is `report`; the answers may
    // come from the GUI thread, so the event loop runs meanwhile.
    auto lastKeyReportIs = [id](const hidsim::Report& report) {
        return waitUntil([&] {
            const auto keys = writtenWith(id, 0x04);
            return !keys.empty() && keys.back() == report;
        });
    };

    open({id});
    EXPECT_EQ(controllerOf(*page).keyboardLoader().state(), KeyboardLoader::State::WaitingForSerial);
    EXPECT_TRUE(deviceConfigDir().isEmpty());
    EXPECT_EQ(currentHid(), hid(QString::fromStdString(hidsim::path(id))));
    hidsim::inject(id, keyReport(0x04));
    EXPECT_TRUE(lastKeyReportIs(keyReport(0x04)));
    EXPECT_EQ(controllerOf(*page).keyboardLoader().state(), KeyboardLoader::State::WaitingForSerial);

    ASSERT_TRUE(waitForLoad());
    EXPECT_TRUE(controllerOf(*page).keyboardLoader().serialWaitDone());
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialA));
    hidsim::inject(id, keyReport(0));
    EXPECT_TRUE(lastKeyReportIs(keyReport(0)));

    // The profile now loaded gives the key its function.
    const unsigned char remapped[8] = {0, 0, 0x05};
    hidsim::inject(id, keyReport(0x04));
    EXPECT_TRUE(lastKeyReportIs(transporttest::toReport(hidReport::keyboardReport(remapped))));
    hidsim::inject(id, keyReport(0));
    EXPECT_TRUE(lastKeyReportIs(keyReport(0)));
}

// A keyboard whose serial number comes after the start-up wait is loaded when
// it comes; another keyboard's reply in the meantime never takes its place.
TEST_F(DevicePageTest, LateSerialReplyLoadsOnlyTheKeyboardMadeCurrent)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB);
    hidsim::ReplyBehaviour late;
    late.delayMs = 1500;
    hidsim::setReplyBehaviour(first, 0x15, late);
    late.delayMs = 500;
    hidsim::setReplyBehaviour(second, 0x15, late);
    open({first, second});
    // The start-up wait runs out before either reply.
    loaderClock->advanceBy(KeyboardLoader::serialWaitMs);
    ASSERT_TRUE(waitForLoad());

    const QString firstPath = QString::fromStdString(hidsim::path(first));
    const QString secondPath = QString::fromStdString(hidsim::path(second));
    EXPECT_EQ(currentHid(), nullptr);
    EXPECT_EQ(currentPath(), firstPath);
    ASSERT_TRUE(waitUntil([&] { return !hid(secondPath)->serialNumber().isEmpty(); }));
    EXPECT_EQ(currentHid(), nullptr);
    EXPECT_EQ(currentPath(), firstPath);

    ASSERT_TRUE(waitUntil([&] { return currentHid() != nullptr; }));
    EXPECT_EQ(currentHid(), hid(firstPath));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialA));
    EXPECT_FALSE(QFileInfo::exists(folderOf(kSerialB)));
}

// The start-up wait for a serial number handles events; a switch made inside
// it loads its own keyboard, and the interrupted load does not go on with the
// wrong one.
TEST_F(DevicePageTest, SwitchDuringTheSerialWaitWins)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB, kOtherModel);
    open({first, second});
    const QString secondPath = QString::fromStdString(hidsim::path(second));
    // Both serial numbers are in; the start-up wait has not run out yet.
    ASSERT_TRUE(waitUntil([&] { return !hid(secondPath)->serialNumber().isEmpty(); }));
    ASSERT_EQ(controllerOf(*page).keyboardLoader().state(), KeyboardLoader::State::WaitingForSerial);
    ASSERT_EQ(items().size(), 2);
    QTest::mousePress(items()[1], Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(waitForLoad());
    EXPECT_EQ(currentPath(), secondPath);
    EXPECT_EQ(currentHid(), hid(secondPath));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB, kOtherModel));
    EXPECT_FALSE(QFileInfo::exists(folderOf(kSerialA)));
    EXPECT_FALSE(QFileInfo::exists(folderOf(kSerialB)));
    // The interrupted switch leaves the page to the keyboard that won.
    EXPECT_EQ(deviceNameLabel()->text(), QStringLiteral("ZQ87"));
}

// An unplug during the start-up wait removes the keyboard being loaded: the
// remaining one is current and named, and the home page gets the list of the
// keyboards that are still there.
TEST_F(DevicePageTest, UnplugDuringTheSerialWaitLeavesTheOtherKeyboard)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB, kOtherModel);
    open({first, second});
    ASSERT_EQ(controllerOf(*page).keyboardLoader().state(), KeyboardLoader::State::WaitingForSerial);
    hidsim::unplug(first);
    hotPlug(false, {second});
    ASSERT_TRUE(waitForLoad());
    const QString secondPath = QString::fromStdString(hidsim::path(second));
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(currentPath(), secondPath);
    EXPECT_TRUE(waitUntil([&] { return currentHid() == hid(secondPath); }));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB, kOtherModel));
    EXPECT_EQ(deviceNameLabel()->text(), QStringLiteral("ZQ87"));
    EXPECT_FALSE(QFileInfo::exists(folderOf(kSerialA)));

    const QList<hidStructInfo> published = listUpdates->last().at(0).value<QList<hidStructInfo>>();
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(QString::fromLatin1(published.first().path), secondPath);
}

TEST_F(DevicePageTest, SwitchingProfilesRefillsKeysAndSendsTheProfilesLights)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "0", "1", "1", "5"));
    ASSERT_TRUE(xml.InsertKeyItem(file, "2", "30", "1", "5", "1", "1", "-1"));
    colorInfoData keyboard;
    keyboard.ledType = 2;
    keyboard.ledBrightness = 1;
    keyboard.ledSpeed = 2;
    keyboard.ledModeG = 255;
    keyboard.ledModeType = 0;
    ASSERT_TRUE(xml.InsertLightItem(file, "2", keyboard));
    colorInfoData side = keyboard;
    side.ledKeyboardOrSide = 1;
    side.ledBrightness = 4;
    ASSERT_TRUE(xml.InsertLightItem(file, "2", side));
    forgetWrites(id);

    quorixtest::controllerOf(*page).switchProfile(2);
    EXPECT_EQ(probe->record(4).operateType, 0);
    EXPECT_EQ(probe->record(4).valueText, QByteArray("5"));
    EXPECT_EQ(probe->record(30).operateType, 5);
    EXPECT_EQ(probe->record(5).operateType, -1);
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Second"));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 2);

    const auto [keyboardReport, sideReport] = sentLights(id);
    EXPECT_EQ(keyboardReport[7], 1);
    EXPECT_EQ(keyboardReport[8], 2);
    EXPECT_EQ(keyboardReport[10], 255);
    EXPECT_EQ(keyboardReport[16], 0);
    EXPECT_EQ(sideReport[7], 4);

    // Back to the first profile: key 30 is plain again.
    quorixtest::controllerOf(*page).switchProfile(1);
    EXPECT_EQ(probe->record(30).operateType, -1);
    EXPECT_EQ(probe->record(30).keyCode, 30);
    EXPECT_EQ(probe->record(4).operateType, -1);
}

// A switch reads the profile file once, however many parts of the page show
// it: the key table, the profile's name, the lights, the game-mode page, the
// key's function page and the list of assigned keys. A switch back to a
// profile of the same, unchanged file reads nothing.
TEST_F(DevicePageTest, ASwitchReadsTheProfileFileOnce)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    page->onKeyboardClicked(4, QStringLiteral("A"));
    page->onCurIndexChangedOperate(1);
    transporttest::runEvents(50);
    // Changed on disk since the page last read it.
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "0", "1", "1", "5"));
    ASSERT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "5", "1", "1", "-1"));
    colorInfoData keyboard;
    keyboard.ledType = 2;
    ASSERT_TRUE(xml.InsertLightItem(file, "2", keyboard));

    unsigned long long before = xmlOpenCount();
    quorixtest::controllerOf(*page).switchProfile(2);
    ASSERT_TRUE(quorixtest::waitUntil(
        [&] { return widget<QLabel>("label_currentProfileName")->text() == QStringLiteral("Second"); }));
    // Room for a second read that must not come (here and below); a slow
    // machine can only hide it, never fail the test.
    transporttest::runEvents(50);
    EXPECT_EQ(1u, xmlOpenCount() - before);
    EXPECT_EQ(probe->record(4).operateType, 0);

    before = xmlOpenCount();
    quorixtest::controllerOf(*page).switchProfile(1);
    ASSERT_TRUE(quorixtest::waitUntil(
        [&] { return widget<QLabel>("label_currentProfileName")->text() != QStringLiteral("Second"); }));
    transporttest::runEvents(50);
    EXPECT_EQ(0u, xmlOpenCount() - before);
    EXPECT_EQ(probe->record(4).operateType, -1);
}

// The current keyboard's key reports are answered on its transport's reading
// thread: a remapped key's answer goes out while the GUI thread runs no
// events at all, and a profile switch's new table holds from the next report.
TEST_F(DevicePageTest, KeyAnswersDoNotWaitForTheGuiThread)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "2", "Second", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(file, "2", "4", "A", "0", "1", "1", "5"));
    quorixtest::controllerOf(*page).switchProfile(2);
    transporttest::runEvents(100);
    forgetWrites(id);

    const unsigned char remapped[8] = {0, 0, 0x05};
    const hidsim::Report answer = transporttest::toReport(hidReport::keyboardReport(remapped));
    hidsim::inject(id, keyReport(0x04));
    EXPECT_TRUE(hidsim::waitWritten(
        id,
        [&](const std::vector<hidsim::Written>& all) {
            return std::any_of(all.begin(), all.end(), [&](const hidsim::Written& w) { return w.data == answer; });
        },
        5000));
    hidsim::inject(id, keyReport(0));
    transporttest::runEvents(100);

    quorixtest::controllerOf(*page).switchProfile(1);
    transporttest::runEvents(100);
    forgetWrites(id);
    hidsim::inject(id, keyReport(0x04));
    EXPECT_TRUE(hidsim::waitWritten(
        id,
        [&](const std::vector<hidsim::Written>& all) {
            return std::any_of(all.begin(), all.end(), [&](const hidsim::Written& w) { return w.data == keyReport(0x04); });
        },
        5000));
}

TEST_F(DevicePageTest, KeyboardKeepsItsLightTypeAcrossProfiles)
{
    // The last keyboard type (Snack) has no item in a new profile: only the
    // side light is sent.
    QDir().mkpath(folderOf(kSerialA));
    profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastKeyboardLightType"), 5);
    const int id = addKeyboard(kSerialA);
    start({id});
    ASSERT_TRUE(waitForEffects(id, 1));
    // Room for a keyboard light report that must not come: nothing the
    // keyboard is sent says when the load would have sent it, and a slow
    // machine can only hide that fault here, never fail the test.
    QTest::qWait(200);
    EXPECT_TRUE(writtenWith(id, 0x07).empty());
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastKeyboardLightType")).toInt(), 5);
}

struct RestoreCase {
    const char* name;
    QList<int> profiles;
    int lastProfileIndex;   // 0: absent
    int expected;
};

class RestoreProfileTest : public DevicePageTest, public ::testing::WithParamInterface<RestoreCase>
{
};

TEST_P(RestoreProfileTest, LastProfileComesFromTheSettingsOrTheSmallestIndex)
{
    const RestoreCase& c = GetParam();
    QDir().mkpath(folderOf(kSerialA));
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.CreateXmlFile(file));
    for (int index : c.profiles)
        ASSERT_TRUE(xml.InsertProFileNode(file, QByteArray::number(index),
                                          QStringLiteral("Name%1").arg(index).toUtf8(), "", ""));
    if (c.lastProfileIndex)
        profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastProfileIndex"), c.lastProfileIndex);

    start({addKeyboard(kSerialA)});
    EXPECT_EQ(page->controller().profileIndex(), c.expected);
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Name%1").arg(c.expected));
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Profiles, RestoreProfileTest,
                         ::testing::Values(RestoreCase{"stored", {1, 3}, 3, 3},
                                           RestoreCase{"absent", {5, 2, 10}, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DevicePageTest, LightingOffShowsTheOffSwitch)
{
    QDir().mkpath(folderOf(kSerialA));
    profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lightOpenOrClose"), 0);
    start({addKeyboard(kSerialA)});
    EXPECT_TRUE(widget<QPushButton>("pushButton_LightOnOff")->styleSheet().contains(QLatin1String("ledOff.png")));
}

TEST_F(DevicePageTest, SwitchWithoutProfileFileStillRecordsTheProfile)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    ASSERT_TRUE(QFile::remove(QFile::decodeName(profileFile(kSerialA))));
    forgetWrites(id);
    quorixtest::controllerOf(*page).switchProfile(4);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 4);
    EXPECT_EQ(page->controller().profileIndex(), 4);
    // Room for light reports that must not come; a slow machine can only
    // hide them, never fail the test.
    QTest::qWait(200);
    EXPECT_TRUE(writtenWith(id, 0x07).empty());
    EXPECT_TRUE(writtenWith(id, 0x08).empty());
}

TEST_F(DevicePageTest, ProfileNameClickNeedsAnOpenKeyboard)
{
    start({});
    auto* label = widget<QLabel>("label_currentProfileName");
    QTest::mousePress(label, Qt::RightButton);
    EXPECT_TRUE(probe->notice()->text().isEmpty());
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Please open hid first!"));
    EXPECT_TRUE(widget<QFrame>("frame_Custom")->isHidden());
}

TEST_F(DevicePageTest, ProfileNameClickOpensTheProfilePage)
{
    start({addKeyboard(kSerialA)});
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    EXPECT_EQ(currentPageOf("stackedWidget_CustomAll"), QStringLiteral("page_ProfileOperate"));
    EXPECT_EQ(probe->currentMainPage(), 2);
    EXPECT_FALSE(widget<QFrame>("frame_Custom")->isHidden());
    EXPECT_FALSE(widget<QPushButton>("pushButton_Custom")->isChecked());
    EXPECT_FALSE(widget<QPushButton>("pushButton_Led")->isChecked());
    EXPECT_EQ(currentPageOf("stackedWidget_Tool"), QStringLiteral("page_Performance"));
}

// A game-mode switch clicked on the page reaches the file through the view's
// key writes, which the page hands the game-mode page with the profile.
TEST_F(DevicePageTest, AGameModeSwitchClickedOnThePageIsWrittenThroughTheView)
{
    start({addKeyboard(kSerialA)});
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    ASSERT_EQ(currentPageOf("stackedWidget_Tool"), QStringLiteral("page_Performance"));
    const std::array<bool, 4> before = page->controller().profileFile().gameModeBlocks("1");
    widget<QCheckBox>("checkBox_disableALT_TAB")->click();
    const std::array<bool, 4> after = page->controller().profileFile().gameModeBlocks("1");
    EXPECT_EQ(after[0], !before[0]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_NE(probe->notice()->text(), QStringLiteral("Operate failed"));
}

// The profile panel's own buttons, each to its operation: the program chooser
// fills the program, OK saves the name and program typed, the close button
// closes the side panel.
TEST_F(DevicePageTest, ProfilePanelButtonsChooseAProgramRenameAndClose)
{
    start({addKeyboard(kSerialA)});
    QTest::mousePress(widget<QLabel>("label_currentProfileName"), Qt::LeftButton);
    const QString program = QCoreApplication::applicationFilePath();
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.chooseApplication = [&](QWidget*, const QString&) { return program; };
    page->setDialogs(dialogs);
    QWidget* panel = widget<QWidget>("page_ProfileOperate");

    quorixtest::child<QPushButton>(panel, "pushButton_selectAppPath")->click();
    EXPECT_EQ(quorixtest::child<QTextEdit>(panel, "textEdit_profileLinkProgram")->toPlainText(), program);
    quorixtest::child<QTextEdit>(panel, "textEdit_profileName")->setPlainText(QStringLiteral("Renamed"));
    quorixtest::child<QPushButton>(panel, "pushButton_OK")->click();
    EXPECT_EQ(probe->notice()->text(), QStringLiteral("Modify profile info successful"));
    EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Renamed"));
    const proFileInfo stored = quorixtest::controllerOf(*page).profileStore().profileInfo("1");
    EXPECT_EQ(QString::fromUtf8(recordText(stored.name)), QStringLiteral("Renamed"));
    EXPECT_EQ(QString::fromUtf8(recordText(stored.proFileAppName)), program);

    quorixtest::child<QPushButton>(panel, "pushButton_CloseProfile")->click();
    EXPECT_TRUE(widget<QFrame>("frame_Custom")->isHidden());
}

TEST_F(DevicePageTest, NoticesSitRightOfTheCentreBySidePanels)
{
    start({});
    page->resize(1000, 650);
    page->show();
    QApplication::processEvents();
    const int centre = page->rect().center().x();
    const int leftBar = widget<QFrame>("frame")->width() / 2;
    EXPECT_EQ(page->noticePosition(), QPoint(centre + leftBar, 125));
    auto* side = widget<QFrame>("frame_Custom");
    side->show();
    QApplication::processEvents();
    EXPECT_EQ(page->noticePosition(), QPoint(centre + leftBar + side->width() / 2, 125));
}


// Profile files that are there but give no profile: the ones the store cannot
// read are kept aside, the others get the default profile written into them.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
const struct {
    const char* name;
    QByteArray content;
    bool keptAside;
} kUnusableProfiles[] = {
    {"empty", "", true},
    {"declaration only", kDeclaration, true},
    {"cut off", kDeclaration + "<Parameters>\n    <config index=\"1\" name=\"Mine\">\n", true},
    {"binary garbage", QByteArray("\x00\x01\xfe\xff\x7fPK\x03\x04\x00\x00garbage", 18), true},
    {"not xml", "index=1 name=Mine", true},
    {"no profile", kDeclaration + "<Parameters version=\"7\" />\n", false},
};

TEST_F(DevicePageTest, AProfileFileWithoutAProfileGetsTheDefaultAndOneThatDoesNotParseIsKeptAside)
{
    const QString folder = folderOf(kSerialA);
    const QString file = QFile::decodeName(profileFile(kSerialA));
    const auto asideFiles = [&] {
        QStringList names = QDir(folder).entryList({QStringLiteral("quorixProFile.*.xml")}, QDir::Files);
        return QSet<QString>(names.begin(), names.end());
    };
    for (const auto& bad : kUnusableProfiles) {
        SCOPED_TRACE(bad.name);
        QDir().mkpath(folder);
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bad.content);
        }
        // The last profile of the lost file is no profile of the new one.
        profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastProfileIndex"), 3);
        const QSet<QString> asideBefore = asideFiles();
        const dailyLogTest::Mark before = dailyLogTest::mark();
        informations.clear();
        start({addKeyboard(kSerialA)});
        ASSERT_EQ(deviceConfigDir(), folder);
        const QStringList logged = dailyLogTest::textsSince(before);

        // The new file: the default profile, made current.
        const xmlNodeMap profiles = xml.SelectAllNodes(profileFile(kSerialA));
        ASSERT_EQ(profiles.size(), 1u);
        EXPECT_EQ(profiles.begin()->first, QByteArray("1"));
        EXPECT_EQ(profiles.begin()->second, QByteArray("Profile1"));
        colorInfoData item;
        EXPECT_TRUE(xml.SelectLightItem(profileFile(kSerialA), "1", 2, 2, &item));
        EXPECT_EQ(widget<QLabel>("label_currentProfileName")->text(), QStringLiteral("Profile1"));
        EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 1);
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.new")}, QDir::Files), QStringList());

        const QSet<QString> added = asideFiles() - asideBefore;
        if (bad.keptAside) {
            // The old bytes under a name of their own (a second one within the
            // same second gets another), and the user is told where.
            ASSERT_EQ(added.size(), 1);
            const QString aside = folder + QLatin1Char('/') + *added.begin();
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), bad.content);
            ASSERT_EQ(informations.size(), 1);
            EXPECT_TRUE(informations.first().contains(aside)) << informations.first().toStdString();
            EXPECT_EQ(logged.filter(QStringLiteral("Profile file not loaded, moved aside: ") + file
                                    + QStringLiteral(" -> ") + aside)
                          .size(),
                      1)
                << logged.join('\n').toStdString();
        } else {
            // Written into the file that is there: what else it held stays.
            EXPECT_TRUE(added.isEmpty());
            EXPECT_TRUE(informations.isEmpty());
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            EXPECT_TRUE(in.readAll().contains("version=\"7\""));
            EXPECT_EQ(logged.filter(QStringLiteral("Default profile added to the profile file: ") + file).size(), 1)
                << logged.join('\n').toStdString();
        }

        probe.reset();
        listUpdates.reset();
        closePage();
        hidsim::reset();
    }
}

// A file refused unopened (far too large for a profile) is the user's: it
// is neither moved nor replaced, also by profile operations that write.
TEST_F(DevicePageTest, AProfileFileRefusedUnopenedIsLeftAsItIsAndLogged)
{
    const QString file = QFile::decodeName(profileFile(kSerialA));
    QDir().mkpath(folderOf(kSerialA));
    QByteArray content = kDeclaration + "<Parameters>\n    <config index=\"1\" name=\"Mine\" />\n<!-- ";
    content += QByteArray(5 * 1024 * 1024, 'x') + " -->\n</Parameters>\n";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
    }
    const dailyLogTest::Mark before = dailyLogTest::mark();
    start({addKeyboard(kSerialA)});
    ASSERT_EQ(deviceConfigDir(), folderOf(kSerialA));
    widget<QPushButton>("pushButton_Add")->click();

    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_TRUE(in.readAll() == content);
    EXPECT_EQ(QDir(folderOf(kSerialA)).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("ProfileConfig.ini"), QStringLiteral("quorixProFile.xml")}));
    EXPECT_TRUE(informations.isEmpty());
    const QStringList logged =
        dailyLogTest::textsSince(before).filter(QStringLiteral("Profile file not loaded, left as it is: ") + file);
    EXPECT_EQ(logged.size(), 1) << dailyLogTest::textsSince(before).join('\n').toStdString();
}

TEST_F(DevicePageTest, AKeyboardFolderThatCannotBeMadeIsLogged)
{
    // A file where the model's folder belongs.
    const QString modelDir = configDir() + QLatin1Char('/') + QLatin1String(kModel);
    {
        QFile blocker(modelDir);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const dailyLogTest::Mark before = dailyLogTest::mark();
    start({addKeyboard(kSerialA)});
    const QStringList lines = dailyLogTest::textsSince(before);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Folder not created: ")
                                              + QRegularExpression::escape(modelDir) + QStringLiteral(" \\(.+\\)$")))
                  .size(),
              1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Folder not created: ") + folderOf(kSerialA)).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(modelDir).isFile());
}

// ---- Hot-plug: keyboards that stay found -------------------------------------

// A keyboard plugged in while another is pulled out, both inside one wait: the
// arrival's enumeration lists only the new one, which is opened and made
// current; the removal that follows leaves it so.
TEST_F(DevicePageTest, KeyboardListedAloneAfterASwapIsOpenedAndMadeCurrent)
{
    const int first = addKeyboard(kSerialA);
    start({first});
    const int second = addKeyboard(kSerialB, kOtherModel);
    const QString secondPath = QString::fromStdString(hidsim::path(second));
    hidsim::unplug(first);

    hotPlug(true, {second});
    ASSERT_NE(hid(secondPath), nullptr);
    EXPECT_TRUE(hid(secondPath)->isOpen());
    EXPECT_EQ(currentPath(), secondPath);
    EXPECT_TRUE(waitUntil([&] { return currentHid() == hid(secondPath); }));
    EXPECT_EQ(deviceConfigDir(), folderOf(kSerialB, kOtherModel));

    hotPlug(false, {second});
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(currentHid(), hid(secondPath));
}

// A removal whose first remaining keyboard was never opened (its arrival was
// not seen) opens it and makes it current.
TEST_F(DevicePageTest, RemovalOpensTheRemainingKeyboardThatWasNotOpenYet)
{
    const int first = addKeyboard(kSerialA);
    start({first});
    const int second = addKeyboard(kSerialB, kOtherModel);
    const QString secondPath = QString::fromStdString(hidsim::path(second));
    hidsim::unplug(first);

    hotPlug(false, {second});
    ASSERT_EQ(items().size(), 1);
    ASSERT_NE(hid(secondPath), nullptr);
    EXPECT_EQ(currentPath(), secondPath);
    EXPECT_TRUE(waitUntil([&] { return currentHid() == hid(secondPath); }));
}

// A keyboard pulled out and plugged back before its removal was handled is
// listed again under its old path; its dead handle is replaced by a new
// transport that answers keys again.
TEST_F(DevicePageTest, ReplugWithinTheWaitReopensTheDeadHandle)
{
    const int first = addKeyboard(kSerialA);
    start({first});
    const QString path = QString::fromStdString(hidsim::path(first));
    MainHidInterFace* dead = currentHid();
    ASSERT_NE(dead, nullptr);
    hidsim::unplug(first);
    hidsim::plug(first);
    ASSERT_TRUE(waitUntil([&] { return dead->hasFailed(); }));

    hotPlug(false, {first});
    hotPlug(true, {first});
    ASSERT_EQ(items().size(), 1);
    ASSERT_NE(hid(path), nullptr);
    EXPECT_NE(hid(path), dead);
    EXPECT_TRUE(waitUntil([&] { return currentHid() == hid(path) && currentHid()->isOpen(); }));
    auto delivered = countDeliveries(hid(path));
    hidsim::inject(first, keyReport(0x09));
    EXPECT_TRUE(waitUntil([&] { return *delivered > 0; }));
}

// The keyboard being loaded at start-up is pulled out during the serial wait
// and nothing else is there: the load stops instead of going on for a
// closed transport.
TEST_F(DevicePageTest, UnplugOfTheOnlyKeyboardDuringTheSerialWaitStopsTheLoad)
{
    const int first = addKeyboard(kSerialA);
    hidsim::ReplyBehaviour late;
    late.delayMs = 1000;
    hidsim::setReplyBehaviour(first, 0x15, late);
    bool unplugged = false;
    QTimer::singleShot(300, [&] {
        hidsim::unplug(first);
        hotPlug(false, {});
        unplugged = true;
    });
    start({first});
    ASSERT_TRUE(unplugged);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folderOf(kSerialA)));
    EXPECT_TRUE(deviceConfigDir().isEmpty()) << deviceConfigDir().toStdString();
    EXPECT_EQ(currentPageOf("stackedWidget_KeyboardArea"), QStringLiteral("page_TipShow"));
}

// Unplugging a keyboard while a click on its own entry still waits: the entry
// outlives the click's handling and goes afterwards.
TEST_F(DevicePageTest, UnplugWhileItsEntryClickWaitsDeletesTheEntryLater)
{
    const int first = addKeyboard(kSerialA);
    const int second = addKeyboard(kSerialB, kOtherModel);
    start({first, second});
    ASSERT_EQ(items().size(), 2);
    QPointer<DDeviceListItem> entry = items()[1];
    bool unplugged = false;
    // The unplug is handled inside the click's own handling, as it is when the
    // click's load waits for the keyboard and handles events meanwhile.
    QObject::connect(entry, &DDeviceListItem::sigDeviceItemPressed, [&] {
        hidsim::unplug(second);
        hotPlug(false, {first});
        unplugged = true;
        EXPECT_FALSE(entry.isNull()) << "deleted under the click's own handling";
    });
    QTest::mousePress(entry, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(entry, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(waitUntil([&] { return unplugged && entry.isNull(); }));
    ASSERT_EQ(items().size(), 1);
    EXPECT_EQ(currentPath(), QString::fromStdString(hidsim::path(first)));
}

// Serial replies the program did not ask for (random input) are not answers:
// the keyboard is given a new serial at most once per plug-in.
TEST_F(DevicePageTest, UnaskedSerialRepliesWriteNoSerial)
{
    const int id = addKeyboard(QString());
    start({id});
    ASSERT_TRUE(waitUntil([&] { return writtenWith(id, 0x16).size() == 1; }));
    const QString folder = deviceConfigDir();
    hidsim::Report unasked{};
    unasked[0] = 0x01;
    unasked[1] = 0x15;
    unasked[5] = 0x20;
    for (int i = 0; i < 20; ++i)
        hidsim::inject(id, unasked);
    // Room for a second serial write that must not come; a slow machine can
    // only hide it, never fail the test.
    transporttest::runEvents(300);
    EXPECT_EQ(writtenWith(id, 0x16).size(), 1u);
    EXPECT_EQ(deviceConfigDir(), folder);
}

QByteArray fileContent(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The debug lines written while it lives.
class DebugLines
{
public:
    DebugLines() { s_previous = qInstallMessageHandler(&DebugLines::take); }
    ~DebugLines() { qInstallMessageHandler(s_previous); }
    static QStringList matching(const QString& part) { return s_lines.filter(part); }

private:
    static void take(QtMsgType, const QMessageLogContext&, const QString& text) { s_lines.append(text); }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

// Light-mode lists nobody asked for (random input, with maxima 0) are not
// answers: the profile file stays byte for byte, no side inquiry is written,
// the lighting panel is not opened and nothing is logged for them. The list
// the program then asks for is still taken.
TEST_F(DevicePageTest, UnaskedLightModeListsChangeNothing)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    forgetWrites(id);
    const QByteArray before = fileContent(profileFile(kSerialA));
    ASSERT_FALSE(before.isEmpty());
    const auto delivered = countDeliveries(currentHid());
    {
        DebugLines lines;
        constexpr int kEach = 20;   // within what a handle keeps unread
        for (uint8_t command : {uint8_t(0x0A), uint8_t(0x02)}) {
            hidsim::Report list{};
            list[0] = 0x01;
            list[1] = command;
            list[5] = 6;
            list[6] = 0;
            list[7] = 1;
            list[8] = 2;
            list[9] = 0xA5;   // then speed and brightness maxima 0
            for (int i = 0; i < kEach; ++i)
                hidsim::inject(id, list);
        }
        ASSERT_TRUE(waitUntil([&] { return *delivered >= 2 * kEach; }));
        // Every list is delivered; the time is room for what they must not
        // bring about, which a slow machine can only hide, never fail.
        transporttest::runEvents(300);
        EXPECT_TRUE(writtenWith(id, 0x02).empty());
        EXPECT_EQ(fileContent(profileFile(kSerialA)), before);
        EXPECT_FALSE(probe->lightInfoLoaded());
        EXPECT_EQ(probe->currentMainPage(), 0);
        EXPECT_EQ(DebugLines::matching(QStringLiteral("SpeedMax")), QStringList());
        EXPECT_EQ(DebugLines::matching(QStringLiteral("Light Mode")), QStringList());
    }

    page->onCurIndexChangedMainPage(1);
    EXPECT_TRUE(waitUntil([&] { return probe->lightInfoLoaded(); }));
    EXPECT_EQ(probe->currentMainPage(), 1);
    EXPECT_EQ(writtenWith(id, 0x0A).size(), 1u);
    EXPECT_EQ(writtenWith(id, 0x02).size(), 1u);
}

// A switch-profile key whose profile has been deleted leaves the keyboard on
// its profile: every other key keeps its function, now and after a restart.
TEST_F(DevicePageTest, SwitchProfileKeyToADeletedProfileStaysOnTheCurrentOne)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    const QByteArray file = profileFile(kSerialA);
    ASSERT_TRUE(xml.InsertProFileNode(file, "3", "Three", "", ""));
    ASSERT_TRUE(xml.InsertKeyItem(file, "1", "4", "A", "7", "1", "1", "3"));
    ASSERT_TRUE(xml.InsertKeyItem(file, "1", "5", "B", "5", "1", "1", "-1"));
    quorixtest::controllerOf(*page).switchProfile(1);
    ASSERT_EQ(probe->record(4).operateType, 7);
    ASSERT_TRUE(xml.DeleteNode(file, "3"));

    const auto delivered = countDeliveries(currentHid());
    hidsim::injectKeys(id, 0, {4});
    hidsim::injectKeys(id, 0, {});
    ASSERT_TRUE(waitUntil([&] { return *delivered >= 2; }));
    // Room for a switch that must not come; a slow machine can only hide it.
    transporttest::runEvents(200);
    EXPECT_EQ(page->controller().profileIndex(), 1);
    EXPECT_EQ(probe->record(5).operateType, 5);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 1);

    restart({id});
    EXPECT_EQ(page->controller().profileIndex(), 1);
    EXPECT_EQ(probe->record(5).operateType, 5);
}

// A last profile that is no longer in the file (deleted by hand, or left by
// an older version) is not made current: the first profile of the file is.
TEST_F(DevicePageTest, LastProfileMissingFromTheFileStartsOnTheFirstProfile)
{
    const int id = addKeyboard(kSerialA);
    start({id});
    ASSERT_TRUE(xml.InsertKeyItem(profileFile(kSerialA), "1", "5", "B", "5", "1", "1", "-1"));
    profileConfig(kSerialA)->setValue(QStringLiteral("Profile/lastProfileIndex"), 3);
    restart({id});
    EXPECT_EQ(page->controller().profileIndex(), 1);
    EXPECT_EQ(probe->record(5).operateType, 5);
    EXPECT_EQ(profileConfig(kSerialA)->value(QStringLiteral("Profile/lastProfileIndex")).toInt(), 1);
}

} // namespace
} // namespace devicePageTest
