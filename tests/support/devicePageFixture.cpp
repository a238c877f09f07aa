// The device page on the simulated keyboard: the fixture's set-up, the
// enumeration it hands the page, and reading what the keyboard was sent. See
// the header.

#include "devicePageFixture.h"

namespace devicePageTest {

// True when the report's first byte is 0x01 and its second is `command`; only those two bytes are
// compared.
bool isCommand(const hidsim::Written& w, uint8_t command)
{
    return w.data[0] == 0x01 && w.data[1] == command;
}

// Every report written to keyboard `id` that carries `command`, in the order hidsim::written lists
// them; empty when none does.
std::vector<hidsim::Report> writtenWith(int id, uint8_t command)
{
    std::vector<hidsim::Report> found;
    for (const hidsim::Written& w : hidsim::written(id)) {
        if (isCommand(w, command))
            found.push_back(w.data);
    }
    return found;
}

// Waits up to 5000 ms until the writes to `id` hold at least `count` reports of commands 0x07 and
// 0x08 together; both kinds add to one sum.
bool waitForEffects(int id, int count)
{
    return hidsim::waitWritten(
        id,
        [count](const std::vector<hidsim::Written>& writes) {
            int effects = 0;
            for (const hidsim::Written& w : writes)
                effects += isCommand(w, 0x07) || isCommand(w, 0x08);
            return effects >= count;
        },
        5000);
}

QString text(const char (&field)[16])
{
    return QString::fromUtf8(recordText(field));
}

// Each test starts from an empty user config folder and a reset simulator, with both models known
// to the data manager and given 108 and 87 keys.
void DevicePageTest::SetUp()
{
    qRegisterMetaType<QList<hidStructInfo>>("QList<hidStructInfo>");
    hidsim::reset();
    DDataManager* data = DDataManager::instance();
    QDir(data->userConfigDir()).removeRecursively();
    QDir().mkpath(data->userConfigDir());
    data->setHidNameList({QString::fromLatin1(kModel), QString::fromLatin1(kOtherModel)});
    data->setKeyNumMap({{QString::fromLatin1(kModel), 108}, {QString::fromLatin1(kOtherModel), 87}});
    data->setLikeNameMap({{QString::fromLatin1(kModel), QStringLiteral("ZQ108")},
                          {QString::fromLatin1(kOtherModel), QStringLiteral("ZQ87")}});
}

void DevicePageTest::TearDown()
{
    // The probe is dropped first, since it was built on the page that closePage destroys.
    probe.reset();
    closePage();
    hidsim::reset();
}

void DevicePageTest::closePage()
{
    // loaderClock points at the clock deviceSide owns, so it is cleared before deviceSide goes;
    // the page, built on the controller, is reset before deviceSide.
    loaderClock = nullptr;
    if (deviceSide)
        deviceSide->shutDown();
    page.reset();
    deviceSide.reset();
}

int DevicePageTest::addKeyboard(const QString& serial, const char* model)
{
    hidsim::KeyboardConfig config;
    config.serialNumber = serial.toStdString();
    // The model is the third comma-separated field, e.g. model M gives "x,y,M,z".
    config.firmwareText = std::string("x,y,") + model + ",z";
    const int id = hidsim::addKeyboard(config);
    // Kept so found() can enumerate this id with its model.
    models[id] = QString::fromLatin1(model);
    return id;
}

QList<hidStructInfo> DevicePageTest::found(const QList<int>& ids)
{
    QList<hidStructInfo> list;
    for (int id : ids)
        list.append(transporttest::enumerated(id, models.value(id).toLatin1()));
    return list;
}

void DevicePageTest::start(const QList<int>& ids)
{
    open(ids);
    // The first keyboard's load goes on in the event loop (its serial
    // wait); the tests look at the page once it is over.
    EXPECT_TRUE(waitForLoad());
}

void DevicePageTest::open(const QList<int>& ids)
{
    // A page opened again is a new start of the program.
    probe.reset();
    closePage();
    // deviceSide takes ownership of the clock; loaderClock keeps a raw pointer so the test can
    // move time itself.
    auto clock = std::make_unique<ManualLoaderClock>();
    loaderClock = clock.get();
    deviceSide = std::make_unique<DeviceSide>(std::move(clock));
    page = std::make_unique<DDevicePage>(deviceSide->controller(), &deviceSide->macroLibrary());
    DDevicePage::Dialogs dialogs = DDevicePage::defaultDialogs();
    dialogs.showInformation = [this](QWidget*, const QString& text) { informations.append(text); };
    page->setDialogs(dialogs);
    probe = std::make_unique<DDevicePageProbe>(*page);
    // Made before buildDeviceList so the spy sees the first list update.
    listUpdates = std::make_unique<QSignalSpy>(page.get(), &DDevicePage::sigHidDeviceListUpdate);
    deviceSide->controller().buildDeviceList(found(ids));
}

bool DevicePageTest::waitForLoad() const
{
    // Each poll first moves the loader clock when the serial wait may end, then is true once the
    // keyboard loader stops loading.
    return waitUntil([this] {
        moveLoaderClock();
        return !controllerOf(probedPage()).keyboardLoader().isLoading();
    });
}

void DevicePageTest::moveLoaderClock() const
{
    // Nothing moves unless this page is the probed one and its loader waits for a serial.
    if (!page || !loaderClock || &probedPage() != page.get() || !controllerOf(*page).keyboardLoader().isWaitingForSerial())
        return;
    // One listed keyboard whose transport has no serial yet keeps the clock still.
    for (QObject* entry : keyboards().entries()) {
        MainHidInterFace* transport = hid(static_cast<DDeviceListItem*>(entry)->hidPath());
        if (transport && transport->serialNumber().isEmpty())
            return;
    }
    // Advancing by exactly serialWaitMs ends the wait at once instead of in real time.
    loaderClock->advanceBy(KeyboardLoader::serialWaitMs);
}

std::pair<hidsim::Report, hidsim::Report> DevicePageTest::sentLights(int id)
{
    // A missing report comes back empty, so the test fails on the expectations rather than on
    // front() of an empty vector.
    EXPECT_TRUE(waitForEffects(id, 2));
    const auto keyboard = writtenWith(id, 0x07);
    const auto side = writtenWith(id, 0x08);
    EXPECT_EQ(keyboard.size(), 1u);
    EXPECT_EQ(side.size(), 1u);
    return {keyboard.empty() ? hidsim::Report{} : keyboard.front(), side.empty() ? hidsim::Report{} : side.front()};
}

void DevicePageTest::forgetWritesSoFar(int id)
{
    EXPECT_TRUE(transporttest::forgetWrittenOnceOut(id, hid(transporttest::simPath(id))));
}

void DevicePageTest::forgetWrites(int id)
{
    // Waiting for both effect reports first keeps them from arriving after the forgetting.
    EXPECT_TRUE(waitForEffects(id, 2));
    forgetWritesSoFar(id);
}

void DevicePageTest::restart(const QList<int>& ids)
{
    probe.reset();
    listUpdates.reset();
    closePage();
    start(ids);
}

void DevicePageTest::hotPlug(bool arrival, const QList<int>& ids)
{
    // The list is rebuilt before the arrival or removal is signalled, so the controller sees the
    // given ids.
    deviceSide->controller().buildDeviceList(found(ids));
    deviceSide->controller().onDeviceArrivalOrRemoval(arrival);
}

std::shared_ptr<std::atomic<int>> DevicePageTest::countDeliveries(MainHidInterFace* hid)
{
    auto count = std::make_shared<std::atomic<int>>(0);
    // Counted on the emitting thread as each delivery happens; the shared counter outlives the
    // caller's copy for as long as the connection holds it.
    QObject::connect(
        hid, &MainHidInterFace::sigHidDataArrived, hid, [count](const hidReport::Frame&, int, int) { ++*count; },
        Qt::DirectConnection);
    return count;
}

} // namespace devicePageTest
