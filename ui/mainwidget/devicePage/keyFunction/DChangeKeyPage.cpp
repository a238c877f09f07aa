#include "DChangeKeyPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DChangeKeyPage::DChangeKeyPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DChangeKeyPage"));
}

DChangeKeyPage::~DChangeKeyPage() = default;

void DChangeKeyPage::retranslate()
{
}

void DChangeKeyPage::loadKeyFunction()
{
}

void DChangeKeyPage::recordFromDeviceReport(unsigned char* data, int length)
{
    Q_UNUSED(data)
    Q_UNUSED(length)
}

void DChangeKeyPage::recordKeyUsage(int usage)
{
    Q_UNUSED(usage)
}
