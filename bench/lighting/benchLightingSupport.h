#pragma once
// The simulated keyboard behind an open transport, for the benchmarks that
// stream; the key view and light records come from the lighting tests.

#include "MainHidInterFace.h"
#include "hidsim.h"
#include "keyboardIdentity.h"
#include "lightingTestSupport.h"

#include <memory>

namespace lightingbench {

using KeyView = lightingtest::KeyGrid;

// Colour 1 over colour 2 is red over blue.
inline colorInfoData light(int type, bool fullColor, int direction = 0, int brightness = 2, int speed = 3)
{
    lightingtest::Light l;
    l.type = type;
    l.fullColor = fullColor;
    l.direction = direction;
    l.brightness = brightness;
    l.speed = speed;
    return lightingtest::record(l);
}

// A transport opened on a fresh simulated keyboard, light data on and its
// thread running; `hid` is empty when the keyboard cannot be opened.
struct SimulatedTransport {
    SimulatedTransport()
    {
        hidsim::reset();
        keyboard = hidsim::addKeyboard();
        hid = std::make_unique<MainHidInterFace>(1, QStringLiteral("Board26"));
        const QString path = QString::fromStdString(hidsim::path(keyboard));
        if (hid->hidOpenPath(keyboardIdentity::vendorId, keyboardIdentity::productId, path) != 0) {
            hid.reset();
            return;
        }
        hid->setLightDataEnabled(true);
        hid->start();
    }
    ~SimulatedTransport()
    {
        hid.reset();
        hidsim::reset();
    }

    int keyboard = -1;
    std::unique_ptr<MainHidInterFace> hid;
};

// A press of the n-th key of a walk over the grid, as typing would give.
inline void pressNext(viewedLightEngine& engine, int n)
{
    engine.onDeviceKeyPressed((n * 5) % viewedLightEngine::kRows, (n * 7) % viewedLightEngine::kColumns);
}

// The benchmarks draw offscreen unless told otherwise.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace lightingbench
