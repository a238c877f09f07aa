#pragma once
// The main window as the program builds it: the device side first, the window
// handed it, and the teardown the application object runs (the device side
// shut down, then the window, then the device side).

#include "DMainWidget.h"
#include "deviceSide.h"

#include <memory>

class DeviceChangeSource;
class PowerStateSource;
class SessionActivitySource;

namespace quorixtest {

class ProgramWindow
{
public:
    // The sources are taken over by the device side, as DeviceSide's are.
    explicit ProgramWindow(DeviceChangeSource* deviceChangeSource = nullptr,
                           PowerStateSource* powerStateSource = nullptr,
                           SessionActivitySource* sessionSource = nullptr,
                           std::unique_ptr<LoaderClock> loaderClock = LoaderClock::eventLoop());
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    // It stands for its window as a pointer would.
    DMainWidget& window() { return *m_window; }
    DMainWidget* get() { return m_window.get(); }
    DMainWidget* operator->() { return m_window.get(); }
    DMainWidget& operator*() { return *m_window; }
    DeviceSide& deviceSide() { return m_deviceSide; }

private:
    DeviceSide m_deviceSide;
    std::unique_ptr<DMainWidget> m_window;
};

} // namespace quorixtest
