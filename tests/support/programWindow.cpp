/*
 * Builds the main window over a device side constructed first from the sources and clock, and
 * tears them down in the order the application object does.
 */
#include "programWindow.h"

namespace quorixtest {

ProgramWindow::ProgramWindow(DeviceChangeSource* deviceChangeSource, PowerStateSource* powerStateSource,
                             SessionActivitySource* sessionSource, std::unique_ptr<LoaderClock> loaderClock)
    : m_deviceSide(std::move(loaderClock), DeviceSide::Sources{deviceChangeSource, powerStateSource, sessionSource})
    , m_window(std::make_unique<DMainWidget>(m_deviceSide))
{
}

ProgramWindow::~ProgramWindow()
{
    // The device side is shut down while the window still exists; the window is then destroyed,
    // and the device side, declared first, is destroyed last.
    m_deviceSide.shutDown();
    m_window.reset();
}

} // namespace quorixtest
