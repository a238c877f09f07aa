#pragma once
// The program's device side as the main window sees it: the device
// controller's view, the macro library its pages edit and list (as its view:
// no store), and the three moments of the window's start that the device
// side's own work is timed by.
// The device side (app/) implements it: it reads the supported models, owns
// the keyboard enumerator and the sources of plug, sleep and session news,
// and hands what they say to the enumerator itself; the window builds none of
// them and forwards none of their events.
//
// GUI thread only.

#include "deviceView.h"

#include <QMap>
#include <QString>

class macroLibraryView;

class deviceSideView
{
public:
    virtual ~deviceSideView() = default;

    virtual deviceView& controller() = 0;
    // The macro page edits it, the key pages list it; a change of a macro's
    // events reaches the controller from here, not through the pages.
    virtual macroLibraryView& macroLibrary() = 0;

    // The supported models, their display aliases and key counts, read from
    // the built-in device list.
    virtual void readSupportedModels() = 0;
    // From here on plugs and unplugs, sleep and resume, and the user's
    // session leaving or coming back to the front are followed.
    virtual void followChanges() = 0;
    // The start-up enumeration of the supported models, on the GUI thread:
    // the keyboards found are handed to the controller before it returns.
    virtual void enumerateNow() = 0;
    // Each keyboard's device information, for the firmware dialog.
    virtual QMap<QString, QString> deviceInfoMap() const = 0;
};
