#pragma once
// The program's device side, built before the window and handed to it: the
// program's store object and the macro library, the device controller (the
// keyboards, their loader, the profile session and store, the lighting and
// the key-function engine), the keyboard enumerator and the sources of the
// news it follows (plug and unplug from udev, sleep and resume and the
// user's session from logind). No widget builds any of them.
//
// Teardown is construction in reverse, in two steps around the window:
// shutDown() first stops all that can still call into the window's pages
// (the key path, releasing every key held, the lighting and the open
// keyboards, whose list entries are the page's widgets); then the window
// goes, and this object after it, the sources and the enumerator before the
// controller it hands its results to and the stores last.
//
// GUI thread only.

#include "deviceController.h"
#include "deviceSideView.h"
#include "keyboardEnumerator.h"
#include "keyboardLoader.h"
#include "macroLibrary.h"
#include "macroLibraryStore.h"

#include <QByteArray>

#include <memory>

class DeviceChangeSource;
class PowerStateSource;
class SessionActivitySource;
class xmlInterface;

class DeviceSide : public deviceSideView
{
public:
    // The news sources that tests hand in, each taken over; without one the
    // device side watches udev, and listens to logind on the system bus for
    // sleep and resume and for the user's session. They start at start().
    // {} hands in none.
    struct Sources {
        DeviceChangeSource* deviceChanges;
        PowerStateSource* power;
        SessionActivitySource* session;
    };
    // The loader's clock times the start-up serial wait, the light-mode
    // inquiry and a custom light's wait for its grid: the event loop's timers
    // in the program, a hand-moved clock in tests. The macro library is the
    // one in the user's settings folder; it is made empty when missing.
    explicit DeviceSide(std::unique_ptr<LoaderClock> loaderClock = LoaderClock::eventLoop(), Sources sources = {});
    ~DeviceSide() override;
    DeviceSide(const DeviceSide&) = delete;
    DeviceSide& operator=(const DeviceSide&) = delete;

    deviceController& controller() override { return m_controller; }
    KeyboardEnumerator& enumerator() { return m_enumerator; }
    macroLibraryView& macroLibrary() override { return m_library; }

    void start() override;
    QMap<QString, QString> deviceInfoMap() const override;

    // Before the window goes. Safe to run twice; the destructor runs it too.
    void shutDown() { m_controller.shutDown(); }

private:
    // The supported models, their display aliases and key counts, read from
    // the built-in device list.
    void readSupportedModels();
    // From here on plugs and unplugs, sleep and resume, and the user's
    // session leaving or coming back to the front are followed.
    void followChanges();

    const QByteArray m_macroXmlPath;
    const std::shared_ptr<xmlInterface> m_store;
    // The macro library's typed model, and the library the pages are handed
    // over it: the macro page edits it, the key pages list it.
    MacroLibraryStore m_macroLibrary;
    MacroLibrary m_library;
    deviceController m_controller;
    KeyboardEnumerator m_enumerator{m_controller};
    // Declared after the enumerator they tell, so they go before it.
    std::unique_ptr<DeviceChangeSource> m_deviceChanges;
    std::unique_ptr<PowerStateSource> m_power;
    std::unique_ptr<SessionActivitySource> m_session;
};
