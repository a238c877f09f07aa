#pragma once
// The device controller behind a device page, for the tests that look past
// what the page sees of it (the loader's state, the open keyboards, the
// session, the key engine). The page is handed only the controller's view;
// every page a test builds stands on the program's device side, whose view is
// the controller itself.

#include "DDevicePage.h"
#include "deviceController.h"

namespace quorixtest {

inline deviceController& controllerOf(DDevicePage& page)
{
    auto* controller = qobject_cast<deviceController*>(&page.controller());
    Q_ASSERT(controller);
    return *controller;
}

inline const deviceController& controllerOf(const DDevicePage& page)
{
    const auto* controller = qobject_cast<const deviceController*>(&page.controller());
    Q_ASSERT(controller);
    return *controller;
}

} // namespace quorixtest
