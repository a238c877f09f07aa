#include "deviceSide.h"

#include "DDataManager.h"
#include "builtInDeviceList.h"
#include "deviceChangeSource.h"
#include "deviceChangeUdev.h"
#include "diagnostics.h"
#include "powerStateSource.h"
#include "sessionActivitySource.h"

namespace {

QByteArray macroLibraryPath()
{
    return (DDataManager::instance()->userConfigDir() + QStringLiteral("/quorixMacro.xml")).toLocal8Bit();
}

} // namespace

DeviceSide::DeviceSide(std::unique_ptr<LoaderClock> loaderClock, Sources sources)
    : m_macroXmlPath(macroLibraryPath())
    , m_store(openProgramStore(m_macroXmlPath))
    , m_macroLibrary(m_macroXmlPath)
    , m_library(m_macroLibrary)
    , m_controller(std::move(loaderClock))
    , m_deviceChanges(sources.deviceChanges)
    , m_power(sources.power)
    , m_session(sources.session)
{
    m_controller.setStores(m_macroXmlPath, ProgramStore{m_store.get()}, &m_macroLibrary);
    // A macro whose events changed: the keys of the current profile that play
    // it take the new copy, whichever page changed it.
    QObject::connect(&m_library, &macroLibraryView::sigMacroListHaveChanged, &m_controller,
                     &deviceController::onMacroListChanged);
}

DeviceSide::~DeviceSide()
{
    shutDown();
}

void DeviceSide::readSupportedModels()
{
    const QList<hidListItem> items = readBuiltInDeviceList();
    QStringList names;
    QMap<QString, QString> aliases;
    QMap<QString, int> keyCounts;
    for (const hidListItem& item : items) {
        const QString name = QString::fromLatin1(item.hidName);
        names << name;
        aliases.insert(name, QString::fromLatin1(item.likeName));
        keyCounts.insert(name, item.keyNum);
    }
    DDataManager::instance()->setHidNameList(names);
    DDataManager::instance()->setLikeNameMap(aliases);
    DDataManager::instance()->setKeyNumMap(keyCounts);
}

void DeviceSide::followChanges()
{
    if (!m_deviceChanges)
        m_deviceChanges = std::make_unique<UdevDeviceChangeSource>();
    const auto changed = [this](bool arrival, const QString& deviceName) {
        if (DeviceChangeSource::isKeyboardDeviceName(deviceName))
            m_enumerator.deviceChanged(arrival, deviceName);
    };
    QObject::connect(m_deviceChanges.get(), &DeviceChangeSource::deviceArrived, &m_enumerator,
                     [changed](const QString& deviceName) { changed(true, deviceName); });
    QObject::connect(m_deviceChanges.get(), &DeviceChangeSource::deviceRemoved, &m_enumerator,
                     [changed](const QString& deviceName) { changed(false, deviceName); });
    if (!m_deviceChanges->start()) {
        diagnostics::debug(QStringLiteral("注册USB设备通知失败 GetLastError:%1\n")
                               .arg(m_deviceChanges->errorString()));
    }

    if (!m_power)
        m_power = std::make_unique<PowerStateSource>();
    QObject::connect(m_power.get(), &PowerStateSource::aboutToSleep, &m_enumerator, [] {
        diagnostics::debug(QStringLiteral("------------------------ Computer is sleep -------------------------"));
    });
    QObject::connect(m_power.get(), &PowerStateSource::resumed, &m_enumerator, [] {
        diagnostics::debug(
            QStringLiteral("------------------------ Computer is regain consciousness -------------------------"));
    });
    // Without a system bus (a container, a minimal session) the program runs
    // on without these lines.
    if (!m_power->start())
        diagnostics::debug(QStringLiteral("sleep and resume not followed: %1").arg(m_power->errorString()));

    if (!m_session)
        m_session = std::make_unique<SessionActivitySource>();
    // Its news comes through the event loop, once the window's pages exist.
    QObject::connect(m_session.get(), &SessionActivitySource::activeChanged, &m_enumerator,
                     &KeyboardEnumerator::setSessionActive);
    // Kept in the daily log: while user switches are not followed, keys are
    // read and answered whichever session is in front.
    const auto notFollowed = [](const QString& reason) {
        diagnostics::log(QStringLiteral("user switches not followed: %1").arg(reason));
    };
    QObject::connect(m_session.get(), &SessionActivitySource::unavailable, &m_enumerator, notFollowed);
    QObject::connect(m_session.get(), &SessionActivitySource::stateUnreadable, &m_enumerator, [](const QString& reason) {
        diagnostics::log(QStringLiteral("user switches: the session's state could not be read, reading it again: %1")
                             .arg(reason));
    });
    if (!m_session->start())
        notFollowed(m_session->errorString());
}

// The models first: the enumeration looks for them, and the news of a plug
// is handled only once the enumeration at start has run, in the event loop.
void DeviceSide::start()
{
    readSupportedModels();
    followChanges();
    m_enumerator.enumerateNow(DDataManager::instance()->hidNameList());
}

QMap<QString, QString> DeviceSide::deviceInfoMap() const
{
    return m_enumerator.deviceInfoMap();
}
