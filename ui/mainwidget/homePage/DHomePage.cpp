#include "DHomePage.h"

DHomePage::DHomePage(QWidget* parent)
    : QWidget(parent)
{
    connect(this, &DHomePage::sigHidDeviceListUpdateHome, this, &DHomePage::onHidDeviceListUpdateHome);
}

DHomePage::~DHomePage() = default;

void DHomePage::updateDeviceList(QList<hidStructInfo> list)
{
    Q_UNUSED(list);
}

void DHomePage::retranslate()
{
}

void DHomePage::onHidDeviceListUpdateHome(QList<hidStructInfo> list)
{
    updateDeviceList(list);
}
