// The lighting of the current keyboard as the device controller runs it: the
// engine bound to the current transport and the sound-card capture, the light
// state of ProfileConfig.ini, the stored lights a switch sends, the custom
// lights' slots and grids, light-synchronous mode (see the header).

#include "lightingController.h"

#include "DSoundCardAudioCapture.h"
#include "MainHidInterFace.h"
#include "diagnostics.h"
#include "lightColorMath.h"
#include "lightDealEngine.h"
#include "hidReport.h"
#include "keyEngineHost.h"
#include "keyLayoutFile.h"
#include "lightEffects.h"
#include "lightingCommands.h"
#include "openKeyboardRegistry.h"
#include "profileSession.h"
#include "profileStore.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

inline constexpr auto& diag = diagnostics::debug;

// The brightness maximum of a keyboard that has not told its own: the scale
// the effect editor offers until it does.
constexpr int kUntoldBrightnessMax = 4;

} // namespace

LightingController::LightingController(OpenKeyboardRegistry& keyboards, ProfileSession& session, ProfileStore& store,
                                       LightingCommands& commands, KeyboardLoader& loader, keyEngineHost& keyHost,
                                       QObject* parent)
    : deviceLightingView(parent)
    , m_keyboards(keyboards)
    , m_session(session)
    , m_store(store)
    , m_commands(commands)
    , m_loader(loader)
    , m_keyHost(keyHost)
    , m_capture(std::make_unique<DSoundCardAudioCapture>())
    , m_engine(std::make_unique<lightDealEngine>())
    , m_lastKeyboardLightType(kDefaultKeyboardLedType)
    , m_lastSideLightType(kDefaultSideLedType)
{
    m_engine->setAudioCapture(m_capture.get());
    connect(m_capture.get(), &DSoundCardAudioCapture::sigSendCaptureAudioData, m_engine.get(),
            &lightDealEngine::onSendCaptureAudioData);
    connect(m_capture.get(), &DSoundCardAudioCapture::sigNoSoundServer, this, &LightingController::noSoundServer);
    connect(&m_keepAlive, &QTimer::timeout, this, &LightingController::keepLightSyncAlive);
}

LightingController::~LightingController()
{
    shutDown();
    // The capture is stopped now, but the packets it handed over before wait
    // in the engine's queue as heap copies that only the engine frees: it
    // takes them before it goes.
    QCoreApplication::sendPostedEvents(m_engine.get(), QEvent::MetaCall);
}

MainHidInterFace* LightingController::currentHid() const
{
    return m_keyboards.currentHid();
}

bool LightingController::isLightInfoLoading() const
{
    return m_keyHost.isLightInfoLoading();
}

void LightingController::setFrameSink(MainHidInterFace* hid)
{
    m_engine->setFrameSink(hid);
}

void LightingController::setView(lightView* view)
{
    m_engine->setView(view);
}

void LightingController::setSoundSource(std::function<std::unique_ptr<audioPcmSource>()> makeSource)
{
    m_capture->setSourceFactory(std::move(makeSource));
}

void LightingController::shutDown()
{
    // Nothing asked for before the quit reaches a keyboard after it.
    m_shutDown = true;
    m_keepAlive.stop();
    m_syncHid = nullptr;
    m_engine->retire();
    m_engine->setFrameSink(nullptr);
    m_engine->setView(nullptr);
}

void LightingController::previewLight(const colorInfoData& data, int zone, bool liveChange, bool lightingShown)
{
    if (zone == 0 && m_keyHost.keyboardLightType() == LedCustom) {
        // Custom follows the painted keys; only a live change reaches it here.
        if (liveChange)
            m_engine->updateKeyboardLightConfig(data);
        return;
    }
    if (!isLightInfoLoading() || !lightingShown)
        return;
    if (zone == 0) {
        if (liveChange)
            m_engine->updateKeyboardLightConfig(data);
        else
            m_engine->setKeyboardLightConfig(data);
    } else {
        if (liveChange)
            m_engine->updateSideLightConfig(data);
        else
            m_engine->setSideLightConfig(data);
    }
}

void LightingController::showKeyboardLight(const colorInfoData& data)
{
    m_engine->setKeyboardLightConfig(data);
}

void LightingController::showSideLight(const colorInfoData& data)
{
    m_engine->setSideLightConfig(data);
}

void LightingController::setKeyboardKeyCount(int keyCount)
{
    m_engine->setKeyboardKeyCount(keyCount);
    m_engine->initMusicalRhythm(keyCount, 11, 30.0, 930.0);
}

void LightingController::clearKeyDisplay()
{
    m_engine->clearLed_WaveFullColor_TabSaveUpdateAll();
}

void LightingController::keyPressed(int row, int column)
{
    m_engine->onDeviceKeyPressed(row, column);
}

void LightingController::takeCustomColorsFromView()
{
    m_engine->takeCustomColorsFromKeys();
}

void LightingController::paintCells(const QVector<paintedCell>& cells)
{
    QVector<lightDealEngine::customCellColor> colours;
    colours.reserve(cells.size());
    for (const paintedCell& cell : cells)
        colours.append({cell.row, cell.column, cell.color});
    m_engine->applyCustomCellColors(colours);
}

bool LightingController::customLightShown() const
{
    return m_engine->keyEffect() == LedCustom;
}

QColor LightingController::paintedColor(int row, int column) const
{
    const lightRgb painted = m_engine->keyCellColor(row, column);
    return QColor(painted.red, painted.green, painted.blue);
}

// --- Light-synchronous mode ---------------------------------------------------------

bool LightingController::enterLightSync()
{
    if (m_shutDown)
        return false;
    m_engine->clearLed_WaveFullColor_TabSaveUpdateAll();
    if (currentHid())
        currentHid()->setLightDataEnabled(true);
    if (!m_commands.setLightSync(true)) {
        diag(QStringLiteral("USB serial port [ Into Light Synchronous ] Failed ..."));
        // A refused entry leaves the mode off.
        if (currentHid())
            currentHid()->setLightDataEnabled(false);
        return false;
    }
    diag(QStringLiteral("USB serial port [ Into Light Synchronous ] Successful ..."));
    m_syncHid = currentHid();
    m_engine->setLightSyncStreaming(true);
    m_keepAlive.start(kLightSyncKeepAliveMs);
    return true;
}

void LightingController::stopStreaming()
{
    // Light data off first, so no frame is written after the off command,
    // and none waits in the queue for the next time it is on.
    if (m_syncHid && m_keyboards.ownsOpenTransport(m_syncHid))
        m_syncHid->setLightDataEnabled(false);
    if (currentHid()) {
        currentHid()->setLightDataEnabled(false);
        currentHid()->clearLightQueue();
    }
    if (m_syncHid && m_syncHid != currentHid() && m_keyboards.ownsOpenTransport(m_syncHid))
        m_syncHid->clearLightQueue();
    m_engine->setLightSyncStreaming(false);
}

bool LightingController::endLightSyncStreaming()
{
    stopStreaming();
    if (!leaveLightSync())
        return false;
    m_syncHid = nullptr;
    stopKeepAlive();
    return true;
}

void LightingController::keyboardLeaving()
{
    // Light sync belongs to the keyboard it was entered on: it ends with it
    // (the keyboard told while it is still open), and no frame of it is left
    // to reach the next one before that one is told.
    stopKeepAlive();
    const bool wasSyncing = m_syncHid != nullptr;
    stopStreaming();
    if (wasSyncing && currentHid() == m_syncHid && currentHid()->isOpen())
        leaveLightSync();
    m_syncHid = nullptr;
    m_engine->stopLightThreads();
    m_engine->setMusicCaptureRunning(false);
    if (wasSyncing)
        emit lightSyncEnded();
}

void LightingController::keyboardBecameCurrent(const QString& model, int keyCount)
{
    m_engine->setKeyboardModelName(model);
    setKeyboardKeyCount(keyCount);
    // Its ranges are its own to tell, when the lighting panel asks. A light
    // streamed before that (music rhythm from the profile panel) shows the
    // brightness it was stored with, on the editor's scale until then, never
    // at full brightness nor on the scale another keyboard told. No speed
    // range is known yet either; music rhythm ticks at its own pace.
    m_engine->setSpeedAndBrightnessMax(0, kUntoldBrightnessMax, 0, kUntoldBrightnessMax);
    // The side LEDs ticked are those its layout file shows, as the keyboard
    // view draws them; a model without a readable layout has none.
    KeyLayout::Layout layout;
    m_engine->setSideLightPresent(KeyLayout::readLayout(KeyLayout::modelLayoutFile(model), &layout)
                                      == KeyLayout::ReadResult::Ok
                                  && layout.hasSideLight);
}

void LightingController::onKeyboardLightModes(const QList<int>& modes, int speedMax, int brightnessMax,
                                              bool askSide)
{
    m_keyboardSpeedMax = speedMax;
    m_keyboardBrightnessMax = brightnessMax;
    emit keyboardLightModes(modes, speedMax, brightnessMax);
    // The side light's modes are asked for once the keyboard's are in.
    if (askSide)
        inquireSideLightModes();
}

void LightingController::inquireSideLightModes()
{
    // Said where every report's own lines are (off unless asked for).
    if (m_commands.inquireSideLightModes())
        diagnostics::reportTrace(QStringLiteral("---------- *** Inquire [Side Light Mode] Successful *** ---------- "));
    else
        diagnostics::reportTrace(QStringLiteral("---------- *** Inquire [Side Light Mode] Failed *** ----------"));
}

void LightingController::onSideLightModes(const QList<int>& modes, int speedMax, int brightnessMax)
{
    m_engine->setSpeedAndBrightnessMax(m_keyboardSpeedMax, m_keyboardBrightnessMax, speedMax, brightnessMax);
    m_keyHost.setLightInfoLoading(true);
    emit sideLightModes(modes, speedMax, brightnessMax);
    m_loader.lightModesAnswered();
}

bool LightingController::leaveLightSync()
{
    if (!m_commands.setLightSync(false)) {
        diag(QStringLiteral("USB serial port [ Into Light Synchronous ] Failed ..."));
        return false;
    }
    diag(QStringLiteral("USB serial port [ Into Light Synchronous ] Successful ..."));
    return true;
}

void LightingController::stopKeepAlive()
{
    if (m_keepAlive.isActive())
        m_keepAlive.stop();
}

void LightingController::keepLightSyncAlive()
{
    if (!m_commands.setLightSync(true))
        diag(QStringLiteral("USB serial port [ Into Light Synchronous ] Failed ..."));
}

void LightingController::flushLightQueue()
{
    if (currentHid())
        currentHid()->requestLightQueueFlush();
}

void LightingController::inquireLightModes()
{
    if (!m_shutDown)
        m_loader.inquireLightModes();
}

int LightingController::keyboardEffect() const
{
    return m_keyHost.keyboardLightType();
}

void LightingController::chooseKeyboardEffect(int ledType)
{
    // A type the table of effects does not list is no effect at all.
    m_keyHost.setKeyboardLightType(lightEffectOf(LightZoneKeyboard, ledType) ? ledType : -1);
}

void LightingController::afterInquiry(std::function<void(bool stillCurrent)> then)
{
    MainHidInterFace* const hid = currentHid();
    QObject* const entry = m_keyboards.currentEntry();
    m_loader.afterInquiry(
        [this, hid, entry, then](bool) { then(currentHid() == hid && m_keyboards.currentEntry() == entry); });
}

// --- Sends ------------------------------------------------------------------------------

void LightingController::run(const Step& step)
{
    if (!m_shutDown)
        step();
}

void LightingController::sendGridThenEffect(int slot, const QByteArray& grid, const colorInfoData& effect,
                                            const std::function<void(bool queued)>& after)
{
    // The transport holds the effect until the keyboard had time to take
    // the chunks; nothing waits here, and what is sent next (the side light,
    // the key's own answer of a profile key) follows in the order asked.
    m_commands.sendCustomLightGrid(slot, grid);
    diag(QStringLiteral("--------------------------------------- ************ colorData info [colorData.ledType]:")
         + QString::number(effect.ledType));
    after(sendKeyboardEffect(effect));
}

namespace {

// Says whether an effect reached the transport's queue; `what` names the zone
// as the log lines always have ("Led", "Side Led").
bool saidQueued(bool queued, const char* what, int ledType)
{
    const QString port = QStringLiteral("USB serial port [Write %1] ").arg(QLatin1String(what));
    diag(queued ? port + QStringLiteral("Successful ... ledType:%1").arg(ledType) : port + QStringLiteral("Failed ..."));
    return queued;
}

} // namespace

bool LightingController::sendKeyboardEffect(const colorInfoData& data)
{
    return saidQueued(m_commands.sendKeyboardEffect(data), "Led", data.ledType);
}

bool LightingController::sendSideEffect(const colorInfoData& data, bool stored)
{
    diag(QStringLiteral("------------------------ *** Side onSendSetSideColorData *** ------------------------"));
    // As for the keyboard: only a light the profile file took is named.
    if (stored)
        keepSideLightType(data.ledType);
    return saidQueued(m_commands.sendSideEffect(data), "Side Led", data.ledType);
}

// --- Light state ------------------------------------------------------------------------

void LightingController::restoreLightState()
{
    m_lastKeyboardLightType =
        m_session.restoreValue("lastKeyboardLightType", kDefaultKeyboardLedType, "lastKeyboardLightType");
    chooseKeyboardEffect(m_lastKeyboardLightType);
    m_lastSideLightType = m_session.restoreValue("lastSideLightType", kDefaultSideLedType, "lastSideLightType");
    m_lightOpenOrClose = m_session.restoreValue("lightOpenOrClose", 1, "m_lightOpenOrClose");
}

void LightingController::resetLightTypes()
{
    m_lastKeyboardLightType = kDefaultKeyboardLedType;
    m_lastSideLightType = kDefaultSideLedType;
}

// A value ProfileConfig.ini lacks is taken as the default and not written.
int LightingController::reloadLastKeyboardLightType()
{
    m_lastKeyboardLightType = m_session.readValue("lastKeyboardLightType").value_or(kDefaultKeyboardLedType);
    return m_lastKeyboardLightType;
}

int LightingController::reloadLastSideLightType()
{
    m_lastSideLightType = m_session.readValue("lastSideLightType").value_or(kDefaultSideLedType);
    return m_lastSideLightType;
}

std::optional<colorInfoData> LightingController::storedLight(int zone) const
{
    return storedLight(m_session.profileIndex(), zone);
}

std::optional<colorInfoData> LightingController::storedLight(int profileIndex, int zone) const
{
    return m_store.lightItem(QByteArray::number(profileIndex), zone,
                             zone == 0 ? m_lastKeyboardLightType : m_lastSideLightType);
}

void LightingController::keepKeyboardLightType(int ledType)
{
    m_session.writeValue("lastKeyboardLightType", ledType);
    m_lastKeyboardLightType = ledType;
}

void LightingController::keepSideLightType(int ledType)
{
    m_session.writeValue("lastSideLightType", ledType);
    m_lastSideLightType = ledType;
}

std::optional<LightingController::LightSwitch> LightingController::toggleLight()
{
    if (m_shutDown)
        return std::nullopt;
    std::optional<colorInfoData> item = storedLight(0);
    if (!item)
        return std::nullopt;
    if (const std::optional<int> stored = m_session.readValue("lightOpenOrClose"))
        m_lightOpenOrClose = *stored;

    // Nothing changes, not the keyboard nor ProfileConfig.ini, unless the
    // store took the new state and the keyboard was told.
    LightSwitch result;
    result.turnedOff = m_lightOpenOrClose == 1;
    result.done = m_commands.switchLight(m_lastKeyboardLightType, result.turnedOff, &*item).done();
    result.item = *item;
    if (result.done) {
        m_lightOpenOrClose = result.turnedOff ? 0 : 1;
        m_session.writeValue("lightOpenOrClose", m_lightOpenOrClose);
        emit lightSwitchChanged();
    }
    return result;
}

// --- Custom lights --------------------------------------------------------------------

namespace {

// The keys of a custom light as the keyboard takes them: R, G, B per cell,
// row by row, dark where the light has no key.
QByteArray gridBytes(const ProfileModel::CustomLightGrid& keys)
{
    static_assert(ProfileModel::kCustomLightRows == hidReport::kGridRows
                      && ProfileModel::kCustomLightColumns == hidReport::kGridColumns,
                  "a custom light covers the keyboard's grid");
    QByteArray grid(hidReport::kGridBytes, '\0');
    int offset = 0;
    for (const auto& row : keys) {
        for (const ProfileModel::CustomLightCell& cell : row) {
            grid[offset] = char(cell.red);
            grid[offset + 1] = char(cell.green);
            grid[offset + 2] = char(cell.blue);
            offset += 3;
        }
    }
    return grid;
}

} // namespace

QByteArray LightingController::customLightGrid(const QByteArray& customLightIndex) const
{
    if (customLightIndex.isEmpty() || !m_store.hasStore())
        return gridBytes({});
    return gridBytes(m_store.customLightGrid(customLightIndex));
}

int LightingController::slotOf(const QByteArray& customLightIndex) const
{
    for (const ProfileModel::CustomLight& light : m_store.customLightEntries()) {
        if (recordText(light.info.index) == customLightIndex)
            return light.inUse ? light.slot : kShownOnlySlot;
    }
    return kShownOnlySlot;
}

// The list shows first the light the profile uses (light 0 when none is in a
// slot), and the keys take that light's colours. A profile without that light
// shows and sends its first one, never a light it does not have.
LightingController::customLightUse LightingController::customLightInUse() const
{
    customLightUse use;
    const int first = std::max(m_store.usingCustomLight(), 0);
    const QList<ProfileModel::CustomLight> entries = m_store.customLightEntries();
    auto shown = std::find_if(entries.begin(), entries.end(),
                              [first](const ProfileModel::CustomLight& entry) { return entry.number == first; });
    if (shown == entries.end())
        shown = entries.begin();
    if (shown != entries.end()) {
        use.index = recordText(shown->info.index);
        use.slot = shown->info.usingFlagIndex;
    }
    return use;
}

// --- The stored lights of a profile --------------------------------------------------

void LightingController::applyProfileLights(std::function<void()> finished)
{
    run([this, finished] {
        // The keyboard keeps its light types across profiles; a profile gives
        // the parameters of each type it has an item for.
        const std::optional<colorInfoData> keyboardItem = storedLight(0);
        if (!keyboardItem || keyboardItem->ledType != LedMusicalRhythm) {
            if (keyboardItem)
                m_engine->setMusicCaptureRunning(false);
            sendStoredLights(keyboardItem, storedLight(1), true);
            finished();
            return;
        }
        emit editorRecordShown(*keyboardItem);
        startStoredMusicRhythm(*keyboardItem, [this, finished](bool stillCurrent) {
            // Another keyboard became current meanwhile; its own switch
            // follows, and nothing more of this one may reach it.
            if (stillCurrent)
                sendStoredLights(std::nullopt, storedLight(1), true);
            finished();
        });
    });
}

void LightingController::startStoredMusicRhythm(const colorInfoData& item, std::function<void(bool)> then)
{
    // The music-rhythm effect is computed here and streamed: the keyboard's
    // light modes come first, asked for when they are not known yet, unless
    // the profile panel is in view: a profile chosen there streams at once,
    // the modes known or not, whichever way it was reached.
    if (!isLightInfoLoading() && !m_profilePanelShown)
        m_loader.inquireLightModes();
    // A click or an unplug while the keyboard is asked makes another keyboard
    // current.
    afterInquiry([this, item, then](bool stillCurrent) {
        // A quit meanwhile: nothing more of this switch reaches the keyboard.
        stillCurrent = stillCurrent && !m_shutDown;
        if (stillCurrent)
            startMusicRhythm(item);
        then(stillCurrent);
    });
}

void LightingController::startMusicRhythm(const colorInfoData& item)
{
    chooseKeyboardEffect(LedMusicalRhythm);
    emit musicRhythmShown();
    previewKeyboardMode(item);
    if (!enterLightSync())
        emit lightSyncRefused();
}

void LightingController::previewKeyboardMode(const colorInfoData& data)
{
    flushLightQueue();
    m_engine->setKeyboardLightConfig(data);
    // The sound card is listened to only while music rhythm is the effect.
    m_engine->setMusicCaptureRunning(data.ledType == LedMusicalRhythm);
}

void LightingController::sendStoredLights(const std::optional<colorInfoData>& keyboardItem,
                                          const std::optional<colorInfoData>& sideItem, bool switched)
{
    // The reports go out side by side: a key answered behind a switch waits
    // for them, and a save of ProfileConfig.ini or a list drawn between the
    // two would hold the side light back, and every answer with it, for as
    // long as a busy machine takes over that work.
    if (keyboardItem)
        queueStoredKeyboardLight(*keyboardItem);
    if (sideItem)
        sendSideEffect(*sideItem, false);

    // Then what they mean for the screen and the files. A stored light is in
    // its profile already, so ProfileConfig.ini names it.
    if (keyboardItem) {
        emit editorRecordShown(*keyboardItem);
        if (keyboardItem->ledType == LedCustom) {
            // The list is drawn once the GUI thread is back in its loop: a
            // switch by key answers the key first, as one to a light the
            // keyboard runs itself does.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_shutDown)
                        emit customLightsShown();
                },
                Qt::QueuedConnection);
        } else if (isLightInfoLoading()) {
            m_engine->setKeyboardLightConfig(*keyboardItem);
        }
        keepKeyboardLightType(keyboardItem->ledType);
    }
    if (sideItem) {
        emit editorRecordShown(*sideItem);
        keepSideLightType(sideItem->ledType);
    }
    emit profileLightsSent(switched);
}

void LightingController::queueStoredKeyboardLight(const colorInfoData& item)
{
    diag(QStringLiteral("------------------------ *** Keyboard onSendSetKeyboardColorData *** ------------------------"));
    if (item.ledType != LedCustom) {
        sendKeyboardEffect(item);
        return;
    }
    // The profile's own custom light goes, never what the keyboard view
    // showed of the profile before.
    const customLightUse use = customLightInUse();
    sendGridThenEffect(use.slot, customLightGrid(use.index), item, [](bool) {});
}

void LightingController::resendProfileLights(int profileIndex)
{
    run([this, profileIndex] {
        sendStoredLights(storedLight(profileIndex, 0), storedLight(profileIndex, 1), false);
    });
}

// --- What the user does in the effect editor -------------------------------------------

bool LightingController::editLight(const colorInfoData& record)
{
    return m_store.keepEditedLight(record);
}

bool LightingController::chooseLightMode(int zone, int ledType)
{
    return m_store.addLightMode(zone, ledType);
}

bool LightingController::addCustomColor(const customColorInfo& color)
{
    return m_store.addCustomColor(color);
}

bool LightingController::deleteCustomColor(int index)
{
    return m_store.deleteCustomColor(index);
}

void LightingController::confirmLight(const colorInfoData& record, const painting& painted, Sent done)
{
    // The record is stored before anything is sent; what ProfileConfig.ini
    // names follows what the file took.
    const bool saved = m_store.saveEditedLight(record);
    if (record.ledKeyboardOrSide != LightZoneKeyboard) {
        sendSideLight(record, saved, done);
        return;
    }
    if (record.ledType != LedCustom) {
        sendKeyboardLight(record, saved, done);
        return;
    }
    // Until the keyboard told its light modes, no painting was shown to be
    // kept: the light in use goes, as the list then shows it.
    if (!isLightInfoLoading()) {
        emit customLightsShown();
        sendCustomLightInUse(record, saved, done);
        return;
    }
    sendPaintedCustomLight(record, saved, painted, done);
}

namespace {

constexpr int kFnKeyCode = -10;
constexpr int kApostropheKeyCode = 52;
constexpr int kTransparentNum = 128;

// The caption a key is stored under: the layout's caption without its quotes,
// except the apostrophe key, whose caption holds a quote of its own.
QByteArray storedCaption(const LightingController::paintedKey& key)
{
    if (key.keyCode == kApostropheKeyCode)
        return QByteArrayLiteral("' \"");
    return QString(key.caption).remove(QLatin1Char('"')).toUtf8();
}

} // namespace

QList<customLedItemInfo> LightingController::paintedRecords(const QVector<paintedKey>& keys)
{
    QList<customLedItemInfo> records;
    for (const paintedKey& key : keys) {
        const bool lit = key.color.red() > 0 || key.color.green() > 0 || key.color.blue() > 0;
        if (!lit || (key.keyCode < 0 && key.keyCode != kFnKeyCode))
            continue;
        customLedItemInfo item;
        copyRecordText(item.keyCode, QByteArray::number(key.keyCode));
        copyRecordText(item.codeName, storedCaption(key));
        item.indexX = key.row;
        item.indexY = key.column;
        item.colorR = key.color.red();
        item.colorG = key.color.green();
        item.colorB = key.color.blue();
        item.transparentNum = kTransparentNum;
        records.append(item);
    }
    return records;
}

void LightingController::sendKeyboardLight(const colorInfoData& record, bool saved, const Sent& done)
{
    run([this, record, saved, done] {
        diag(QStringLiteral("------------------------ *** Keyboard onSendSetKeyboardColorData *** ------------------------"));
        if (isLightInfoLoading())
            m_engine->setKeyboardLightConfig(record);
        const bool queued = sendKeyboardEffect(record);
        // A failed save leaves the light ProfileConfig.ini names as it was.
        if (saved)
            keepKeyboardLightType(record.ledType);
        if (done)
            done(queued, saved);
    });
}

void LightingController::sendSideLight(const colorInfoData& record, bool saved, const Sent& done)
{
    run([this, record, saved, done] {
        const bool queued = sendSideEffect(record, saved);
        if (done)
            done(queued, saved);
    });
}

void LightingController::sendPaintedCustomLight(const colorInfoData& record, bool saved, const painting& painted,
                                                const Sent& done)
{
    run([this, record, saved, painted, done] {
        diag(QStringLiteral("------------------------ *** Keyboard onSendSetKeyboardColorData *** ------------------------"));
        // What the user painted is kept in the light shown; the keyboard gets
        // that light as the profile file now holds it.
        const QList<customLedItemInfo> keys = paintedRecords(painted.keys);
        const QByteArray& index = painted.customLightIndex;
        const bool keep = !index.isEmpty() && m_store.hasStore();
        const bool kept = !keep || m_store.storeCustomLight(index, keys);
        // Not kept, what was painted is shown all the same.
        const QByteArray grid = keep && kept ? customLightGrid(index) : gridBytes(ProfileModel::customLightGridOf(keys));
        const int slot = keep ? slotOf(index) : kShownOnlySlot;
        sendGridThenEffect(slot, grid, record, [this, record, saved, kept, done](bool queued) {
            if (saved && kept)
                keepKeyboardLightType(record.ledType);
            if (done)
                done(queued, saved && kept);
        });
    });
}

void LightingController::sendCustomLightInUse(const colorInfoData& record, bool saved, const Sent& done)
{
    run([this, record, saved, done] {
        diag(QStringLiteral("------------------------ *** Keyboard onSendSetKeyboardColorData *** ------------------------"));
        const customLightUse use = customLightInUse();
        sendGridThenEffect(use.slot, customLightGrid(use.index), record, [this, record, saved, done](bool queued) {
            if (saved)
                keepKeyboardLightType(record.ledType);
            if (done)
                done(queued, saved);
        });
    });
}

LightingController::slotChange LightingController::useCustomLight(const QByteArray& customLightIndex, bool use,
                                                                  const colorInfoData& effect,
                                                                  const colorInfoData& edited)
{
    const slotChange change = storeCustomLightUse(customLightIndex, use);
    if (!change.ignored && change.stored)
        sendCustomLightSlot(change.slot, use ? customLightIndex : QByteArray(), effect, edited);
    return change;
}

LightingController::slotChange LightingController::storeCustomLightUse(const QByteArray& customLightIndex, bool use)
{
    slotChange change;
    const QList<ProfileModel::CustomLight> lights = m_store.customLightEntries();
    if (!use) {
        diag(QStringLiteral("------------------------ *** isUsing == false *** ------------------------"));
        for (const ProfileModel::CustomLight& light : lights) {
            if (recordText(light.info.index) == customLightIndex)
                change.slot = light.slot;
        }
        change.stored = m_store.setCustomLightUsing(customLightIndex, false, -1);
        return change;
    }

    diag(QStringLiteral("------------------------ *** isUsing == true *** ------------------------"));
    const ProfileModel::CustomLight* slot0 = nullptr;
    const ProfileModel::CustomLight* slot1 = nullptr;
    int inUse = 0;
    for (const ProfileModel::CustomLight& light : lights) {
        if (!light.inUse)
            continue;
        ++inUse;
        if (light.slot == 0)
            slot0 = &light;
        else if (light.slot == 1)
            slot1 = &light;
    }
    if (inUse > 2) {
        change.ignored = true;
        return change;
    }
    if (inUse == 2) {
        // The light of slot 1 makes room; slot 0 changes only when it is free.
        if (slot1 && !m_store.setCustomLightUsing(recordText(slot1->info.index), false, -1))
            return change;
        change.slot = 1;
    } else if (!slot0) {
        change.slot = 0;
    } else if (!slot1) {
        change.slot = 1;
    }
    change.stored = m_store.setCustomLightUsing(customLightIndex, true, change.slot);
    return change;
}

void LightingController::sendCustomLightSlot(int slot, const QByteArray& customLightIndex,
                                             const colorInfoData& effect, const colorInfoData& edited)
{
    // The editor's setting is stored with the light the slot takes; the
    // effect report carries the record as it was before.
    const bool saved = m_store.saveEditedLight(edited);
    run([this, slot, customLightIndex, effect, edited, saved] {
        sendGridThenEffect(slot, customLightGrid(customLightIndex), effect, [this, edited, saved](bool) {
            if (saved)
                keepKeyboardLightType(edited.ledType);
        });
    });
}
