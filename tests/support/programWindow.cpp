#include "programWindow.h"

namespace quorixtest {

ProgramWindow::ProgramWindow(DeviceChangeSource* deviceChangeSource, PowerStateSource* powerStateSource,
                             SessionActivitySource* sessionSource, std::unique_ptr<LoaderClock> loaderClock)
    : m_deviceSide(std::move(loaderClock))
    , m_window(std::make_unique<DMainWidget>(
          DMainWidget::DeviceParts{m_deviceSide.controller(), m_deviceSide.enumerator(), m_deviceSide.macroLibrary()},
          nullptr, deviceChangeSource, powerStateSource, sessionSource))
{
}

ProgramWindow::~ProgramWindow()
{
    m_deviceSide.shutDown();
    m_window.reset();
}

} // namespace quorixtest
