#pragma once
// The key-function engine's host: what the engine asks of the program and
// what it tells it, held in a plain object so that no widget lies on the key
// path. The profile is the session's; the light state is set by whoever shows
// it; key capture, key-press lighting and profile switches go out as signals
// that the page's parts subscribe to. The engine calls its host on the GUI
// thread only, and every subscriber is connected directly: each has handled
// the call before the engine goes on.
//
// It is also the engine's profile source: what the engine reads of the
// session's profile file (the macros its keys play, game mode's switches)
// comes from the profile store, the file's owner.

#include "keyFunctionEngine.h"
#include "keyProfileSource.h"

#include <QObject>

#include <functional>

class ProfileSession;
class ProfileStore;

class keyEngineHost : public QObject, public keyFunctionHost, public keyProfileSource
{
    Q_OBJECT
public:
    explicit keyEngineHost(const ProfileSession& session, QObject* parent = nullptr);

    QByteArray profileXmlPath() const override;
    int profileIndex() const override;
    void offerKeyReportToCapturePage(const unsigned char* report, int length) override;
    int keyboardLightType() const override { return m_lightType; }
    bool isLightInfoLoading() const override { return m_lightInfoLoading; }
    bool keyGridPosition(int code, int* row, int* column) const override;
    void deviceKeyPressed(int row, int column) override;
    void switchProfile(int profileIndex) override;

    // keyProfileSource: the session's file and profile, through the store.
    std::shared_ptr<const playedMacro> boundMacro(int macroNumber) const override;
    void gameModeSettings(functionSettingInfo* info) const override;
    unsigned long long changeCount() const override;

    // The store the engine's reads go through; it outlives every play.
    // Without one (or without its store object) plays are empty and game
    // mode blocks nothing.
    void setProfileStore(const ProfileStore* store) { m_store = store; }
    void setKeyboardLightType(int ledType) { m_lightType = ledType; }
    void setLightInfoLoading(bool loading) { m_lightInfoLoading = loading; }
    // Where a key code sits on the keyboard view shown now; false when it is not shown.
    using KeyGrid = std::function<bool(int code, int* row, int* column)>;
    void setKeyGrid(KeyGrid grid) { m_grid = std::move(grid); }

signals:
    // A key report, read during the call only: capture pages take keys from it.
    void keyReportOffered(const unsigned char* report, int length);
    // A key press lit on the keyboard view (key-press light effects).
    void keyPressLit(int row, int column);
    // A profile-switch key: the new key table has been handed over when the emit returns.
    void profileSwitchRequested(int profileIndex);

private:
    const ProfileSession& m_session;
    const ProfileStore* m_store = nullptr;
    int m_lightType = -1;
    bool m_lightInfoLoading = false;
    KeyGrid m_grid;
};
