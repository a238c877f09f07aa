#pragma once
// The device controller: everything the program does with the keyboards,
// without a widget. It owns the open keyboards (their registry and
// transports), the keyboard loader and its clock, the current keyboard's
// profile session and profile store, the lighting commands, the lighting
// controller (the lighting engine and every light decision) and the
// key-function engine with its host. It opens the keyboards an enumeration
// found, follows plug and unplug, makes one keyboard current and gives it its
// serial number, loads it, and runs every profile switch in turn, its light
// step included.
//
// The window sees it only as a deviceView (control/deviceview/): the device
// page shows what that says by its signals and forwards what the user does;
// it never holds a transport, the registry, the loader, the session or an
// engine. Two things only a view can give are asked through hooks: the list
// entry of a keyboard being opened, and where a key sits on the keyboard
// view.
//
// GUI thread only; the transports' signals arrive queued from their threads,
// the key reports from the engine on the reading thread never reach here.

#include "colorInfoData.h"
#include "deviceView.h"
#include "hidReport.h"
#include "hidStructInfo.h"
#include "keyEngineHost.h"
#include "keyTableEdits.h"
#include "keyboardLoader.h"
#include "lightEffects.h"
#include "lightingCommands.h"
#include "lightingController.h"
#include "openKeyboardRegistry.h"
#include "profileSession.h"
#include "profileStore.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class keyFunctionEngine;
class MainHidInterFace;

class deviceController : public deviceView
{
    Q_OBJECT

public:
    explicit deviceController(std::unique_ptr<LoaderClock> loaderClock = LoaderClock::eventLoop(),
                              QObject* parent = nullptr);
    // Teardown is construction in reverse; see shutDown().
    ~deviceController() override;

    // What each override does is said once, in deviceView.

    // --- What only the view can give ------------------------------------------
    void setEntryFactory(EntryFactory factory) override { m_makeEntry = std::move(factory); }
    void setKeyGrid(KeyGrid grid) override;
    // The macro library's path (local 8-bit encoding), the program's store,
    // which the profile store takes (and through it the key engine, which
    // reads what its keys play and game mode's switches from it), and the
    // library as its store reads it, which the copies of its macros bound
    // into the profile follow.
    void setStores(const QByteArray& macroXmlPath, ProgramStore store, const macroLibrarySource* library);

    // --- Open keyboards and hot-plug ---------------------------------------
    // An enumeration's result: the first one builds the list and makes the
    // first keyboard current; later ones only record what was found.
    void buildDeviceList(const QList<hidStructInfo>& list);
    void activateFirstDevice() override;
    // After the enumeration that followed a plug or unplug.
    void onDeviceArrivalOrRemoval(bool inserted);
    // Closes every keyboard through the unplug path; the next enumeration
    // builds the list afresh.
    void closeAllKeyboards();
    void switchToDevice(const QString& hidPath) override;
    QList<hidStructInfo> enumeration() const override { return m_keyboards.enumeration(); }
    // The current keyboard's transport (the lighting engine sends its frames
    // there); null while it waits for its serial number.
    MainHidInterFace* currentHid() const { return m_keyboards.currentHid(); }
    bool currentHidIsOpen() const override { return m_keyboards.currentHidIsOpen(); }
    QObject* currentEntry() const override { return m_keyboards.currentEntry(); }
    QList<QObject*> entries() const override { return m_keyboards.entries(); }
    QString currentModel() const override;
    int currentKeyCount() const override;
    QString modelDisplayName(const QString& model) const override;
    int modelKeyCount(const QString& model) const override;
    void onHidSNDataArrived(void* handle, const hidReport::Frame& data, const QString& model);

    // --- Profiles -------------------------------------------------------------
    // Makes another profile current. A switch asked for while another one
    // runs (a profile key, a list click) runs once that one is over.
    void switchProfile(int profileIndex);
    bool chooseProfile(int profileIndex) override;
    profileDeletion deleteProfile(const QByteArray& profileKey) override;
    bool resetProfile() override;
    int profileIndex() const override { return m_session.profileIndex(); }
    QByteArray profileKey() const override { return m_session.profileKey(); }
    // The current keyboard's profile file (local 8-bit encoding), for tests.
    QByteArray profileXmlPath() const { return m_session.profileXmlPath(); }
    bool hasProfile() const override { return m_store.hasStore() && m_session.hasProfileFile(); }
    QString profileName() const override { return m_store.profileName(profileKey()); }
    const profileView& profileFile() const override { return m_store; }
    [[nodiscard]] profileView::Outcome addProfile(int* added) override;
    [[nodiscard]] bool renameProfile(const QByteArray& profileKey, const QString& name,
                                     const QString& application) override;
    [[nodiscard]] bool exportProfile(const QByteArray& profileKey, const QString& profileName,
                                     const QString& folder) override;
    profileView::Import readImport(const QString& source) const override;
    [[nodiscard]] bool importProfile(const profileView::Import& import, bool withLaunchKeys) override;
    [[nodiscard]] bool renameCustomLight(const QByteArray& profileKey, const QByteArray& customLightIndex,
                                         const QByteArray& name) override;
    const QList<int>& assignedKeys() const override { return m_assignedKeys; }
    keyEdits& keys() override { return m_keyEdits; }
    std::optional<int> keyFunctionButtonOf(int keyCode) const override;

    // The lighting engine, the light state and light-synchronous mode of the
    // current keyboard: every light decision is its own.
    LightingController& lighting() override { return m_lightingController; }
    const LightingController& lighting() const { return m_lightingController; }

    // A macro of the library changed (the device side's macro library says
    // so): the keys of the current profile that play it take the new copy.
    void onMacroListChanged(const QString& macroIndex, const QString& macroName);

    // --- What the keyboard enumeration asks ----------------------------------------
    // Whether the keyboard at `hidPath` is open and its handle still answers
    // (one whose handle failed is looked for again until it does).
    bool keyboardAnswers(const QString& hidPath) const;

    // --- Teardown -------------------------------------------------------------
    // Stops every report from reaching the engine and this object: those still waiting are
    // released, never acted on, the keys the engine holds go out released, and the engine goes
    // (a later call finds none; a queued profile switch is dropped). Then the lighting stops and
    // lets go of the transport and the view.
    void shutDownKeyPath();
    // shutDownKeyPath(), then every keyboard closed: after it nothing calls
    // into the view (its list entries, the keyboard view), which may then go.
    // Until the keyboards' reading has stopped, the engine goes on answering
    // what is read, a key whose function needs the GUI thread (a profile
    // switch, a paste) without that function, so no report read during the
    // quit goes unanswered. The program's teardown runs it before the window
    // goes; this object's destructor runs it too.
    void shutDown();

    // --- The objects, for the pages that take them and for tests -----------------
    ProfileStore& profileStore() { return m_store; }
    const ProfileStore& profileStore() const { return m_store; }
    const OpenKeyboardRegistry& openKeyboards() const { return m_keyboards; }
    const ProfileSession& profileSession() const { return m_session; }
    const KeyboardLoader& keyboardLoader() const { return m_loader; }
    // Null once the key path is shut down.
    const keyFunctionEngine* keyFunctions() const { return m_engine.get(); }

signals:
    // The open keyboard at `hidPath` stopped answering its handle (it was
    // pulled out): the keyboard enumerator handles it as an unplug, also when
    // no notice of one comes. The others are the view's (deviceView).
    void keyboardHandleFailed(QString hidPath);

private:
    // The first step of shutDownKeyPath(): nothing more reaches this object,
    // and the engine no longer hands anything to the GUI thread.
    void endKeyPath();
    // Open keyboards.
    QObject* openDevice(const hidStructInfo& info, bool deliverReports);
    bool closeDevice(const QString& path);
    void openListedKeyboards(const QStringList& paths);
    void makeDeviceCurrent(QObject* entry);
    void setCurrentTransport(const QString& path);
    void adoptTransport(MainHidInterFace* hid);
    void assignDeviceSerial(MainHidInterFace* hid);
    void onHidDataArrived(const hidReport::Frame& data, int length, bool answered);

    // Per-keyboard load. `then` runs once the keyboard is loaded (with every
    // profile switch of the load), unless another load took its place first.
    void loadCurrentKeyboard(const QString& model, std::function<void()> then);
    void applyLoadedKeyboard(const QString& model, std::function<void()> then);
    void endLoad(const std::function<void()>& then);
    void repairProfileFile();
    void restoreProfileConfig();

    // Profile switching.
    void runProfileSwitch(int profileIndex, std::function<void()> finished);
    // The profile the session is on once the switches asked for have run.
    int profileInForce() const;
    // The current profile's key table into the engine, whole, in one call:
    // the engine never answers with half a table.
    void applyKeyTable();
    // A key's item changed in the profile file: its record, and whether it
    // is an assigned key, follow what the current profile holds.
    void followKey(int keyCode);
    // The two steps of a reset, around the page's.
    bool resetProfileInStore();
    bool resetProfileOnKeyboard();

    EntryFactory m_makeEntry;
    QByteArray m_macroXmlPath;
    const macroLibrarySource* m_macroLibrary = nullptr;
    // Set at quit: nothing delivered after it is acted on.
    bool m_shutDown = false;

    // Construction order is the order they need each other; teardown reverses it.
    OpenKeyboardRegistry m_keyboards;
    ProfileSession m_session;
    ProfileStore m_store{m_session};
    LightingCommands m_lightingCommands{m_keyboards, m_store};
    KeyboardLoader m_loader;
    // What the engine asks and tells; outlives the engine.
    keyEngineHost m_keyHost{m_session};
    // The lighting engine streams to the current transport; unbound before
    // it closes.
    LightingController m_lightingController{m_keyboards, m_session, m_store, m_lightingCommands, m_loader, m_keyHost};
    // The 256 key-function records, the decoder and the macro playback thread.
    // Reached only through use(), which does nothing once shutDownKeyPath()
    // has destroyed it: a late plug, a queued switch or a page's save during
    // the quit finds no engine rather than a destroyed one.
    class EngineSlot
    {
    public:
        void make(keyEngineHost* host);
        void destroy();
        const keyFunctionEngine* get() const { return m_engine.get(); }
        template <typename Use>
        void use(Use&& act)
        {
            if (m_engine)
                act(*m_engine);
        }

    private:
        std::unique_ptr<keyFunctionEngine> m_engine;
    };
    EngineSlot m_engine;

    QList<int> m_assignedKeys;
    // The key-function pages' writes, each followed in the key table.
    KeyTableEdits m_keyEdits{m_store, [this](int keyCode) { followKey(keyCode); }};
};
