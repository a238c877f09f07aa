#include "deviceController.h"

#include "DDataManager.h"
#include "MainHidInterFace.h"
#include "diagnostics.h"
#include "hotPlugPolicy.h"
#include "keyFunctionEngine.h"
#include "keyFunctionKinds.h"

#include <QFile>
#include <QPointer>
#include <QUuid>

namespace {

inline constexpr auto& diag = diagnostics::debug;

} // namespace

deviceController::deviceController(std::unique_ptr<LoaderClock> loaderClock, QObject* parent)
    : deviceView(parent)
    , m_loader(m_keyboards, m_lightingCommands, std::move(loaderClock))
{
    m_keyHost.setProfileStore(&m_store);
    connect(&m_keyHost, &keyEngineHost::keyReportOffered, this, &deviceController::keyReportOffered,
            Qt::DirectConnection);
    connect(&m_keyHost, &keyEngineHost::keyPressLit, &m_lightingController, &LightingController::keyPressed, Qt::DirectConnection);
    connect(&m_keyHost, &keyEngineHost::profileSwitchRequested, this, &deviceController::switchProfile,
            Qt::DirectConnection);
    m_engine.make(&m_keyHost);
    m_engine.use([this](keyFunctionEngine& engine) {
        m_keyboards.setAnswerer(&engine);
        // The keyboard's light-mode list is answered with the side light's
        // inquiry: at once, or, for a list that came inside a decode still
        // running, behind the answers that were waiting before it.
        connect(&engine, &keyFunctionEngine::sigKeyboardLightModeReply, &m_lightingController,
                [this](const QList<int>& modes, int speedMax, int brightnessMax, bool answer) {
                    m_lightingController.onKeyboardLightModes(modes, speedMax, brightnessMax, answer);
                });
        connect(&engine, &keyFunctionEngine::sigKeyboardLightModeAnswerDue, &m_lightingController,
                [this] { m_lightingController.inquireSideLightModes(); });
        connect(&engine, &keyFunctionEngine::sigSideLightModeReply, &m_lightingController, &LightingController::onSideLightModes);
    });
}

void deviceController::EngineSlot::make(keyEngineHost* host)
{
    m_engine = std::make_unique<keyFunctionEngine>(host);
}

void deviceController::EngineSlot::destroy()
{
    m_engine.reset();
}

// The reverse of construction. shutDown() has normally run, before the view
// went; it is safe to run twice.
deviceController::~deviceController()
{
    shutDown();
}

void deviceController::shutDown()
{
    if (!m_shutDown) {
        endKeyPath();
        // The lights' last commands (light sync left) go out while the
        // keyboards still write.
        m_lightingController.shutDown();
        // The engine answers what the reading threads read until they have
        // stopped: a key pressed while the program quits is answered like any
        // other, a launch key's program started when the engine goes. The
        // release of what it leaves held is the close's.
        m_keyboards.stopAll();
    }
    shutDownKeyPath();
    // Closed side by side, not as an unplug: nothing is shown of it, and the
    // view's entries are no longer held once it is over.
    m_keyboards.closeAll();
}

void deviceController::endKeyPath()
{
    // Reports still waiting for the GUI thread are dropped here, never acted
    // on: none of them may switch a profile or ask the view anything now.
    m_shutDown = true;
    m_engine.use([](keyFunctionEngine& engine) { engine.endKeyPath(); });
    disconnect(&m_keyHost, nullptr, this, nullptr);
    for (const QString& path : m_keyboards.openPaths()) {
        if (MainHidInterFace* hid = m_keyboards.hid(path))
            disconnect(hid, nullptr, this, nullptr);
    }
}

void deviceController::shutDownKeyPath()
{
    endKeyPath();
    // Stops a macro play, which writes into the current keyboard's queue, and
    // releases what the engine holds.
    m_keyboards.setAnswerer(nullptr);
    m_engine.destroy();
    m_lightingController.shutDown();
}

void deviceController::setKeyGrid(KeyGrid grid)
{
    m_keyHost.setKeyGrid(std::move(grid));
}

void deviceController::setStores(const QByteArray& macroXmlPath, ProgramStore store,
                                 const macroLibrarySource* library)
{
    m_macroXmlPath = macroXmlPath;
    m_macroLibrary = library;
    m_store.setXml(store.xml);
    m_engine.use([&](keyFunctionEngine& engine) { engine.setProfileSource(store.xml ? &m_keyHost : nullptr); });
}

// --- Open keyboards ---------------------------------------------------------------

QString deviceController::currentModel() const
{
    const OpenKeyboardRegistry::Record* record = m_keyboards.find(m_keyboards.currentPath());
    return record ? QString::fromLatin1(record->info.hidName) : QString();
}

int deviceController::currentKeyCount() const
{
    return currentEntry() ? modelKeyCount(currentModel()) : 0;
}

// The device side reads the built-in device list into the data object at its
// start; the window asks here.
QString deviceController::modelDisplayName(const QString& model) const
{
    const QString alias = DDataManager::instance()->likeNameMap().value(model);
    return alias.isEmpty() ? model : alias;
}

int deviceController::modelKeyCount(const QString& model) const
{
    return DDataManager::instance()->keyNumMap().value(model, 0);
}

QObject* deviceController::openDevice(const hidStructInfo& info, bool deliverReports)
{
    const QString path = QString::fromLatin1(info.path);
    QObject* entry = m_makeEntry ? m_makeEntry(info) : new QObject(this);

    m_keyboards.open(info, entry, deliverReports, [this, path](MainHidInterFace* hid) {
        connect(hid, &MainHidInterFace::sigOpenHidSuccessful, this,
                [] { diag(QStringLiteral("USB serial port [Open] successful ...")); });
        // Emitted on the GUI thread as the transport drains its input queue;
        // the serial reply and write errors come from its own threads, queued.
        connect(hid, &MainHidInterFace::sigHidDataArrived, this,
                [this](const hidReport::Frame& data, int length, int, bool answered) {
                    onHidDataArrived(data, length, answered);
                },
                Qt::DirectConnection);
        connect(hid, &MainHidInterFace::sigHidSnGetOver, this, &deviceController::onHidSNDataArrived,
                Qt::QueuedConnection);
        connect(hid, &MainHidInterFace::sigHidWriteErrorInfo, this, [](QString errorInfo) { diag(errorInfo); });
        connect(hid, &MainHidInterFace::sigHandleFailed, this, [this, hid, path] {
            // Queued: the keyboard may have been closed since.
            if (m_keyboards.hid(path) == hid)
                emit keyboardHandleFailed(path);
        });
    });
    return entry;
}

void deviceController::buildDeviceList(const QList<hidStructInfo>& list)
{
    // An enumeration that ends after the shutdown opens nothing: its entries
    // would be made in a view that is going.
    if (m_shutDown)
        return;
    m_keyboards.setEnumeration(list);

    // Once built, the arrival or removal that follows opens and closes keyboards.
    if (!m_keyboards.listBuilt()) {
        emit deviceListRebuilding();
        for (const hidStructInfo& info : list) {
            openDevice(info, true);
            diag(QStringLiteral("---------------------------keyboard Name:") + QString::fromLatin1(info.hidName)
                 + QStringLiteral("   hidpath:") + QString::fromLatin1(info.path));
        }
        if (!m_keyboards.isEmpty()) {
            m_keyboards.setListBuilt(true);
            m_keyboards.setCurrentEntry(m_keyboards.entries().first());
            activateFirstDevice();
        }
    }
    emit deviceListUpdated(m_keyboards.enumeration());
}

void deviceController::activateFirstDevice()
{
    if (!m_keyboards.enumeration().isEmpty() && !m_keyboards.activated() && !m_keyboards.isEmpty()) {
        m_keyboards.setActivated(true);
        emit keyboardAreaShown(true);
        makeDeviceCurrent(m_keyboards.entries().first());
    }
    if (m_keyboards.enumeration().isEmpty())
        emit keyboardAreaShown(false);
}

void deviceController::adoptTransport(MainHidInterFace* hid)
{
    m_keyboards.adoptTransport(hid);
    m_engine.use([hid](keyFunctionEngine& engine) { engine.setCurrentHid(hid); });
    m_lightingController.setFrameSink(currentHid());
}

void deviceController::setCurrentTransport(const QString& path)
{
    // Only the current keyboard's reports reach the decoder; the others pass
    // their reports back to themselves and work as plain keyboards.
    m_keyboards.setCurrentTransport(path);
    m_engine.use([this](keyFunctionEngine& engine) { engine.setCurrentHid(currentHid()); });
    m_lightingController.setFrameSink(currentHid());
}

void deviceController::makeDeviceCurrent(QObject* entry)
{
    const QPointer<QObject> current(entry);
    m_keyboards.setCurrentEntry(entry);
    const QString path = m_keyboards.currentPath();
    emit currentKeyboardChanged(entry);
    m_lightingController.keyboardBecameCurrent(currentModel(), currentKeyCount());
    // Its load may wait (a switch under way, its serial number): until its
    // own table is in place its keys go out as themselves, never as the
    // functions of the keyboard that was current before.
    m_engine.use([this](keyFunctionEngine& engine) {
        engine.loadKeyTable(keyFunctionTable());
        m_assignedKeys.clear();
    });
    setCurrentTransport(path);
    m_keyHost.setLightInfoLoading(false);
    m_lightingCommands.forgetLightModeInquiry();
    loadCurrentKeyboard(currentModel(), [this, current] {
        // The entry may have gone with its keyboard while the load waited.
        if (!current || currentEntry() != current)
            return;
        emit currentKeyboardLoaded(current, currentHid() != nullptr);
    });
}

void deviceController::switchToDevice(const QString& hidPath)
{
    QObject* entry = m_keyboards.entry(hidPath);
    if (!entry || entry == currentEntry())
        return;
    m_lightingController.keyboardLeaving();
    emit leavingKeyboard();
    makeDeviceCurrent(entry);
}

void deviceController::openListedKeyboards(const QStringList& paths)
{
    for (const QString& path : paths) {
        diag(QStringLiteral("------------------------------------------ InsertHidPath FindHidPath:") + path);
        openDevice(m_keyboards.enumerated(path), false);
        // Opened here after the last one had gone (a dead handle reopened):
        // the list stands again, so the next enumeration does not build it
        // a second time.
        if (!m_keyboards.listBuilt()) {
            m_keyboards.setListBuilt(true);
            m_keyboards.setActivated(true);
            emit keyboardAreaShown(true);
        }
    }
}

void deviceController::onDeviceArrivalOrRemoval(bool inserted)
{
    if (m_shutDown)
        return;
    hotPlugPolicy::Situation situation;
    situation.inserted = inserted;
    situation.enumerated = m_keyboards.enumeratedPaths();
    for (const QString& path : m_keyboards.openPaths()) {
        MainHidInterFace* hid = m_keyboards.hid(path);
        situation.open.append({path, hid && hid->hasFailed()});
    }
    if (currentEntry())
        situation.currentPath = m_keyboards.currentPath();
    const hotPlugPolicy::Actions actions = hotPlugPolicy::decide(situation);

    diag(inserted ? QStringLiteral("------------------------------------------ ****************************** Keyboard [ Insert ] "
                                   "****************************** --------------------------------------------")
                  : QStringLiteral("------------------------------------------ ****************************** Keyboard [ OutPut ] "
                                   "****************************** --------------------------------------------"));
    for (const QString& path : actions.close) {
        if (situation.enumerated.contains(path))
            diag(QStringLiteral("------------------------------------------ Reopen a keyboard whose handle failed:") + path);
        closeDevice(path);
    }
    openListedKeyboards(actions.open);
    if (!actions.makeCurrent.isEmpty()) {
        diag(QStringLiteral("------------------------------------------- ************************************* "
                            "HomePage -> hidPath:")
             + actions.makeCurrent);
        switchToDevice(actions.makeCurrent);
    } else if (actions.showNoKeyboard) {
        m_keyboards.clearEnumeration();
        emit keyboardAreaShown(false);
    }
}

void deviceController::closeAllKeyboards()
{
    m_keyboards.beginClosingAll();
    for (const QString& path : m_keyboards.openPaths())
        closeDevice(path);
    m_keyboards.clearEnumeration();
    emit keyboardAreaShown(false);
    emit deviceListUpdated(m_keyboards.enumeration());
}

bool deviceController::closeDevice(const QString& path)
{
    diag(QStringLiteral("------------------------------------------OutPutHidPath FindHidPath:") + path);
    MainHidInterFace* const hid = m_keyboards.hid(path);
    if (hid) {
        diag(QStringLiteral("------------------------------------------OutPutHidPath getThreadIndex():%1   "
                            "hidInterFace:0x%2")
                 .arg(hid->getThreadIndex())
                 .arg(quintptr(hid), 0, 16));
        m_keyboards.stopTransport(path);
    }
    diag(QStringLiteral("------------------------------------------ Keyboard [OutPut] 001 ----------------------"));

    QObject* entry = m_keyboards.entry(path);
    const bool wasCurrent = entry && entry == currentEntry();
    if (wasCurrent) {
        // Its plays end with it; they never move on to the next keyboard.
        m_engine.use([](keyFunctionEngine& engine) { engine.stopMacroPlays(); });
        diag(QStringLiteral("------------------------------------------ Keyboard [OutPut already open Hid] "
                            "---------------------- m_strHidPathList_New.size():")
             + QString::number(m_keyboards.enumeration().size()));
    }
    // No frame may reach it now.
    if (wasCurrent) {
        m_lightingController.keyboardLeaving();
        m_lightingController.setFrameSink(nullptr);
    }
    emit keyboardClosing(entry, wasCurrent);

    // Forgotten before the entry goes, so nothing points at a deleted entry.
    m_keyboards.forget(path);
    // A load or a light-mode inquiry of this keyboard has nothing left to do.
    m_loader.keyboardClosed(hid);
    if (entry) {
        disconnect(entry, nullptr, this, nullptr);
        if (m_makeEntry)
            emit entryRemoved(entry);
        else
            entry->deleteLater();
    }
    return wasCurrent;
}

void deviceController::onHidSNDataArrived(void* handle, const hidReport::Frame& data, const QString& model)
{
    auto* hid = static_cast<MainHidInterFace*>(handle);
    // A reply queued by a keyboard that has been closed since has nothing to
    // give any more.
    if (m_shutDown || !m_keyboards.ownsOpenTransport(hid))
        return;

    const QString serial = OpenKeyboardRegistry::serialOfReply(data);
    diag(QStringLiteral("------------------------------------------------------------ onHidSNDataArrived "
                        "------------------------------")
         + serial + QStringLiteral("  SN length:") + QString::number(serial.size()));
    if (OpenKeyboardRegistry::isUsableSerial(serial))
        m_keyboards.setCurrentSerial(serial);
    else if (hid->claimSerialWrite())
        assignDeviceSerial(hid);
    else
        return;
    hid->setSerialNumber(m_keyboards.currentSerial());

    // Only the keyboard being made current is loaded by its reply; another
    // open keyboard's reply never takes its place.
    if (!currentHid() && currentEntry() && m_keyboards.hid(m_keyboards.currentPath()) == hid) {
        m_loader.markSerialWaitDone();
        adoptTransport(hid);
        loadCurrentKeyboard(model, [this] { emit keyboardLoadedBySerial(); });
    }
}

void deviceController::assignDeviceSerial(MainHidInterFace* hid)
{
    m_keyboards.setCurrentSerial(QUuid::createUuid().toString(QUuid::Id128));
    if (!LightingCommands::writeSerial(hid, m_keyboards.currentSerial()))
        diag(QStringLiteral("USB serial port [Write SN] Failed ..."));
    else
        diag(QStringLiteral("USB serial port [Write SN] Successful ..."));
}

// --- Loading the current keyboard -------------------------------------------------

// The first load of the run waits for the keyboards' serial-number replies in
// the event loop; the keyboard is loaded when that wait is over, unless it was
// unplugged or another keyboard was made current (and loaded) meanwhile.
void deviceController::loadCurrentKeyboard(const QString& model, std::function<void()> then)
{
    m_loader.load(currentHid(), [this, model, then] { applyLoadedKeyboard(model, then); });
}

void deviceController::applyLoadedKeyboard(const QString& model, std::function<void()> then)
{
    if (!currentHid()) {
        endLoad(then);
        return;
    }
    const QString serial = currentHid()->serialNumber();
    m_keyboards.setCurrentSerial(serial);
    if (serial.isEmpty()) {
        // Loaded when its serial-number reply arrives.
        adoptTransport(nullptr);
        endLoad(then);
        return;
    }
    diag(QStringLiteral("------------------------- onInitLoadHid m_currentDeviceSnInfo:") + serial);

    // A file that could not be made is said in the daily log by the store;
    // the load goes on as with no profile file, and the next load tries again.
    if (m_session.open(DDataManager::instance()->userConfigDir(), model, serial))
        (void)m_store.createProfileFile(currentKeyCount());
    else
        repairProfileFile();

    restoreProfileConfig();
    emit profileFileOpened();

    // The switch may wait for the keyboard's light modes; the load goes on
    // once it, and any switch asked for meanwhile, is over.
    const quint64 ticket = m_loader.loadTicket();
    switchProfile(m_session.profileIndex());
    m_loader.afterSwitches([this, ticket, then] {
        if (!m_loader.isCurrentLoad(ticket))
            return;
        emit keyboardLoadSettled();
        endLoad(then);
    });
}

void deviceController::endLoad(const std::function<void()>& then)
{
    if (then)
        then();
    m_loader.finishLoad();
}

// A profile file that is there but gives no profile is never silently passed
// over; one the store cannot read is kept beside the fresh one, and the user
// is told where it went.
void deviceController::repairProfileFile()
{
    const ProfileStore::Repair repair = m_store.repairProfileFile(currentKeyCount());
    if (!repair.movedAside.isEmpty())
        emit profileFileMovedAside(repair.movedAside);
}

void deviceController::restoreProfileConfig()
{
    if (m_store.hasStore())
        m_session.restoreProfileIndex(m_store.model());
    else
        m_session.restoreProfileIndex(nullptr);
    m_lightingController.restoreLightState();
}

// --- Profiles -------------------------------------------------------------------------

// A switch asked for while another one waits (a profile key pressed, a list
// click) runs after the present switch is done, never in the middle of it.
void deviceController::switchProfile(int profileIndex)
{
    if (m_shutDown)
        return;
    // A switch-profile key may name a profile deleted since: the keyboard
    // stays on its profile rather than on one without a key or a light.
    if (m_store.hasStore() && m_store.isProfileMissing(profileIndex)) {
        diagnostics::logFailure(QStringLiteral("Profile not switched"), QFile::decodeName(m_session.profileXmlPath()),
                                QStringLiteral("no profile %1").arg(profileIndex));
        return;
    }
    m_loader.switchProfile(profileIndex, [this](int index, KeyboardLoader::Step finished) {
        runProfileSwitch(index, std::move(finished));
    });
}

void deviceController::runProfileSwitch(int profileIndex, std::function<void()> finished)
{
    // A switch queued before the quit and reached after it is dropped whole:
    // no profile, key table or light changes while the keyboards close.
    if (m_shutDown) {
        finished();
        return;
    }
    m_session.setProfileIndex(profileIndex);
    diag(QStringLiteral("--------------------------------------- *** m_session.profileIndex():") + QString::number(profileIndex));
    m_session.writeValue("lastProfileIndex", profileIndex);
    applyKeyTable();
    emit profileSwitched(profileIndex);

    if (!hasProfile()) {
        diag(QStringLiteral("--------------------- Chang profile ------------------"));
        finished();
        return;
    }
    m_lightingController.applyProfileLights([finished] {
        diag(QStringLiteral("--------------------- Chang profile ------------------"));
        finished();
    });
}

void deviceController::applyKeyTable()
{
    // The profile's whole key table, in one hand-over to the engine (an empty
    // one without a profile).
    m_engine.use([this](keyFunctionEngine& engine) { m_assignedKeys = m_store.loadKeyTable(engine); });
}

std::optional<int> deviceController::keyFunctionButtonOf(int keyCode) const
{
    const std::optional<keyFunctionItem> item = m_store.keyItem(keyCode);
    if (!item)
        return kDefaultKind.buttonId;
    const keyFunctionKind* kind = keyFunctionKindOfType(item->operateType);
    if (kind && item->operateType != OperateNone)
        return kind->buttonId;
    return std::nullopt;
}

// Every key the keyboard reports has a record, drawn on the keyboard view or
// not: a key the layout has no button for does what was saved for it.
void deviceController::followKey(int keyCode)
{
    if (!m_engine.get() || !m_engine.get()->keyTable().key(keyCode))
        return;
    // After a save that did not reach the file the key may have no item; a
    // key without one acts as a plain key.
    const keyFunctionItem item = m_store.keyFunction(keyCode);
    m_assignedKeys.removeAll(keyCode);
    if (item.operateType != OperateNone)
        m_assignedKeys.append(keyCode);
    m_engine.use([&](keyFunctionEngine& engine) { engine.updateKeyFunction(keyCode, item); });
}

// A switch under way set the session's profile when it started, and a switch
// waiting for it replaces the session's profile when it runs.
int deviceController::profileInForce() const
{
    return m_loader.waitingSwitch().value_or(m_session.profileIndex());
}

// A click on the profile in force only sends its lights again; a click on
// another switches to it first. Whether it is in force is the device side's
// to say, never the list's: a profile key may have switched since the list
// last heard. The session takes the profile at once, so what the user does
// next edits it even while its switch waits.
bool deviceController::chooseProfile(int profileIndex)
{
    if (m_shutDown)
        return false;
    const bool another = profileIndex != profileInForce();
    if (another)
        switchProfile(profileIndex);
    m_session.setProfileIndex(profileIndex);
    m_lightingController.resendProfileLights(profileIndex);
    return another;
}

deviceView::profileDeletion deviceController::deleteProfile(const QByteArray& profileKey)
{
    profileDeletion deletion;
    // A profile a waiting switch goes to is the one in force: it must not be
    // switched to once it is gone.
    const bool current = xmlReadNumber(profileKey.constData()) == profileInForce();
    deletion.outcome = m_store.deleteProfile(profileKey);
    if (deletion.outcome != profileView::Outcome::Done || !current)
        return deletion;
    // The current profile went: the remaining one with the smallest number
    // is applied as a click on its entry would.
    const QList<ProfileModel::Entry> remaining = m_store.model().entries();
    if (remaining.isEmpty())
        return deletion;
    deletion.nowCurrent = remaining.first().number;
    chooseProfile(deletion.nowCurrent);
    return deletion;
}

// The window's other writes of the profile file: the store's, with nothing
// to follow on the keyboard (a new, renamed or imported profile is switched
// to only when the user chooses it).
profileView::Outcome deviceController::addProfile(int* added)
{
    return m_store.addProfile(currentKeyCount(), added);
}

bool deviceController::renameProfile(const QByteArray& profileKey, const QString& name, const QString& application)
{
    return m_store.renameProfile(profileKey, name, application);
}

bool deviceController::exportProfile(const QByteArray& profileKey, const QString& profileName, const QString& folder)
{
    return m_store.exportProfile(profileKey, profileName, folder);
}

profileView::Import deviceController::readImport(const QString& source) const
{
    return m_store.readImport(source);
}

bool deviceController::importProfile(const profileView::Import& import, bool withLaunchKeys)
{
    return m_store.importProfile(import, withLaunchKeys);
}

bool deviceController::renameCustomLight(const QByteArray& profileKey, const QByteArray& customLightIndex,
                                         const QByteArray& name)
{
    return m_store.renameCustomLight(profileKey, customLightIndex, name);
}

bool deviceController::resetProfile()
{
    if (!resetProfileInStore())
        return false;
    emit profileReset();
    return resetProfileOnKeyboard();
}

bool deviceController::resetProfileInStore()
{
    // A store that refuses leaves the profile and ProfileConfig.ini as they
    // were.
    if (!m_store.hasStore() || !m_store.resetProfile(profileKey(), currentKeyCount()))
        return false;
    m_lightingController.resetLightTypes();
    switchProfile(m_session.profileIndex());
    return true;
}

bool deviceController::resetProfileOnKeyboard()
{
    if (!m_lightingCommands.resetProfile()) {
        diag(QStringLiteral("---------- *** [Reset] Failed *** ----------"));
        return false;
    }
    diag(QStringLiteral("---------- *** [Reset] Successful *** ---------- "));
    return true;
}

void deviceController::onMacroListChanged(const QString& macroIndex, const QString& macroName)
{
    // Without a current keyboard there is no profile file; the store then
    // finds no key using the macro and writes nothing. Once the key path is
    // gone (the quit) the copies are left as they are.
    if (!m_engine.get())
        return;
    if (!m_store.refreshBoundCopy(profileKey(), macroIndex, macroName, m_macroLibrary)) {
        diagnostics::logFailure(QStringLiteral("Macro keys keep the old copy of macro %1").arg(macroIndex),
                                QFile::decodeName(m_session.profileXmlPath()),
                                QStringLiteral("the profile file did not take the new one"));
    }
}

// --- The key path of the current keyboard -----------------------------------------

void deviceController::onHidDataArrived(const hidReport::Frame& data, int length, bool answered)
{
    if (m_shutDown || !m_lightingCommands.acceptLightModeList(data))
        return;
    m_engine.use([&](keyFunctionEngine& engine) { engine.onHidDataArrived(data.data(), length, answered); });
}

// --- What the keyboard enumeration asks ----------------------------------------

bool deviceController::keyboardAnswers(const QString& hidPath) const
{
    const MainHidInterFace* const hid = m_keyboards.hid(hidPath);
    return hid && hid->isOpen() && !hid->hasFailed();
}
