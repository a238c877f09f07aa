#pragma once
// The device side as the window sees it: what the device page and the main
// window show (the open keyboards' list entries, the current keyboard, its
// profile and assigned keys, its lighting) and what they forward, one call
// for each thing the user does (a keyboard or a profile chosen, a profile
// deleted or reset, a key saved or reset, a macro renamed): the order of what
// follows, the profile that becomes current and what the keyboard is told
// are the device side's. The device controller (control/devicecontroller/) implements it; only
// the program's device side (app/) knows that class. A page reaches no
// transport, registry, loader, session or engine through this header: none of
// their names is in it.
//
// The window reads the profile file through profileView, records only, and
// writes it through calls here and keyEdits, one for each thing the user
// does: the device side decides what follows each write.
//
// GUI thread only.

#include "deviceLightingView.h"
#include "hidStructInfo.h"
#include "keyEdits.h"
#include "profileView.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class deviceView : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~deviceView() override;

    // --- What only the view can give ------------------------------------------
    // The list entry a keyboard being opened is shown by; the view owns it and
    // deletes it after entryRemoved(). Without one a plain object stands in.
    using EntryFactory = std::function<QObject*(const hidStructInfo& info)>;
    virtual void setEntryFactory(EntryFactory factory) = 0;
    // Where a key sits on the keyboard view (key-press lighting); false for
    // a key the view does not show.
    using KeyGrid = std::function<bool(int code, int* row, int* column)>;
    virtual void setKeyGrid(KeyGrid grid) = 0;

    // --- Open keyboards --------------------------------------------------------
    // What the last enumeration found, for the home page.
    virtual QList<hidStructInfo> enumeration() const = 0;
    // The device page shown: the first keyboard found is made current, once.
    virtual void activateFirstDevice() = 0;
    // Makes the keyboard at `hidPath` current (a click on its entry); nothing
    // when it is the current one or none is open there.
    virtual void switchToDevice(const QString& hidPath) = 0;
    virtual QObject* currentEntry() const = 0;
    // The open keyboards' list entries, in the order they were opened.
    virtual QList<QObject*> entries() const = 0;
    virtual bool currentHidIsOpen() const = 0;
    virtual QString currentModel() const = 0;
    // The current keyboard's key count, 0 without one.
    virtual int currentKeyCount() const = 0;
    // The supported models as the built-in device list names them: the
    // name a model is shown by (its own name when the list gives no other),
    // and its key count (0 for a model the list does not name).
    virtual QString modelDisplayName(const QString& model) const = 0;
    virtual int modelKeyCount(const QString& model) const = 0;

    // --- Profiles -------------------------------------------------------------
    // A profile clicked in the list. Unless it is the profile in force (the
    // one the session is on once the switches asked for have run, whoever
    // asked), it is switched to; either way it becomes the session's at once
    // (its switch may wait for one that runs) and its stored lights are sent
    // again. True when it was switched to.
    virtual bool chooseProfile(int profileIndex) = 0;
    // A profile deleted from the list. When it was the current one, the
    // remaining profile with the smallest number is chosen as a click on
    // another entry would (`nowCurrent`, -1 otherwise).
    struct profileDeletion {
        profileView::Outcome outcome = profileView::Outcome::Failed;
        int nowCurrent = -1;
    };
    virtual profileDeletion deleteProfile(const QByteArray& profileKey) = 0;
    // The current profile back to a new profile's items: stored, switched to
    // again, profileReset() said, then the keyboard told. False when the
    // store (nothing changed then, nothing said) or the keyboard refused.
    virtual bool resetProfile() = 0;
    virtual int profileIndex() const = 0;
    virtual QByteArray profileKey() const = 0;
    virtual QString profileName() const = 0;
    virtual bool hasProfile() const = 0;
    // The profile file, read only. No page is handed a path or the store.
    virtual const profileView& profileFile() const = 0;
    // Each below is one save of the profile file, built whole in memory and
    // written only when all of it went in: false (or Failed, Refused), and
    // the file byte for byte as it was, when the profile lacks the part it
    // changes or the store refused.
    // A profile after the last one, named "Profile<n>", with the current
    // keyboard's defaults; its index in `added`. Without a profile file the
    // file is made with its first profile instead (Created).
    [[nodiscard]] virtual profileView::Outcome addProfile(int* added) = 0;
    [[nodiscard]] virtual bool renameProfile(const QByteArray& profileKey, const QString& name,
                                             const QString& application) = 0;
    // Into <folder>/<profile name>.xml; the name never leads out of `folder`.
    [[nodiscard]] virtual bool exportProfile(const QByteArray& profileKey, const QString& profileName,
                                             const QString& folder) = 0;
    // An import read from its file once (what the user is asked about), then
    // its profile added after the others, without its launch keys unless the
    // user has agreed to them.
    virtual profileView::Import readImport(const QString& source) const = 0;
    [[nodiscard]] virtual bool importProfile(const profileView::Import& import, bool withLaunchKeys) = 0;
    [[nodiscard]] virtual bool renameCustomLight(const QByteArray& profileKey, const QByteArray& customLightIndex,
                                                 const QByteArray& name) = 0;

    // --- Keys -----------------------------------------------------------------
    // The key codes the current key table gives an item.
    virtual const QList<int>& assignedKeys() const = 0;
    // What the key-function pages and the game-mode page write.
    virtual keyEdits& keys() = 0;
    // The key-function button whose page shows the key's item in the current
    // profile: the default one for a key without an item, none for an item
    // of no kind the pages know.
    virtual std::optional<int> keyFunctionButtonOf(int keyCode) const = 0;

    // The current keyboard's lighting.
    virtual deviceLightingView& lighting() = 0;

signals:
    // What the last enumeration found, for the home page.
    void deviceListUpdated(QList<hidStructInfo> list);
    // The first enumeration's list is about to be built: the view empties its list.
    void deviceListRebuilding();
    // Whether the keyboard area shows a keyboard or the hint that none is there.
    void keyboardAreaShown(bool keyboards);
    // Another keyboard is about to be made current by a click: what belongs
    // to the one before (light sync, the chosen key) ends.
    void leavingKeyboard();
    // The entry is current now and its keyboard's load starts.
    void currentKeyboardChanged(QObject* entry);
    // The load of the keyboard made current is over, and it is still current.
    void currentKeyboardLoaded(QObject* entry, bool transportOpen);
    // The keyboard whose serial-number reply loaded it is loaded.
    void keyboardLoadedBySerial();
    // The current keyboard's profile file and ProfileConfig.ini are open: its
    // pages take the session's profile and the light switch's state.
    void profileFileOpened();
    // The profile file could not be read; it was kept under that name.
    void profileFileMovedAside(QString movedAside);
    // The load's profile switches are over.
    void keyboardLoadSettled();
    // The key table of the profile is in place; the light step follows.
    void profileSwitched(int profileIndex);
    // The current profile was reset in the store and its switch asked for;
    // the keyboard is told next.
    void profileReset();
    // A keyboard is being closed; when it was current, what shows it ends.
    void keyboardClosing(QObject* entry, bool wasCurrent);
    // The keyboard's entry is forgotten: the view deletes it.
    void entryRemoved(QObject* entry);
    // From the engine, on the GUI thread, handled before the engine goes on:
    // a key report a capture page may take.
    void keyReportOffered(const unsigned char* report, int length);
};
