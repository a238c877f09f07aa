#pragma once
// The program's device side as the main window sees it: the device
// controller's view, the macro library its pages edit and list (as its view:
// no store), and the one moment of the window's start its own work waits
// for: the pages are built.
// The device side (app/) implements it: it reads the supported models, owns
// the keyboard enumerator and the sources of plug, sleep and session news,
// and hands what they say to the enumerator itself, in an order of its own;
// the window builds none of them and forwards none of their events.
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

    // The window's pages show the controller: the device side starts its
    // work (the supported models read, plugs, sleep and the user's session
    // followed, the keyboards enumerated). On the GUI thread; the keyboards
    // found are handed to the controller before it returns. Once.
    virtual void start() = 0;
    // Each keyboard's device information, for the firmware dialog.
    virtual QMap<QString, QString> deviceInfoMap() const = 0;
};
