#include "DKeyCombinationPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DKeyCombinationPage::DKeyCombinationPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DKeyCombinationPage"));
}

DKeyCombinationPage::~DKeyCombinationPage() = default;

void DKeyCombinationPage::retranslate()
{
}

void DKeyCombinationPage::loadKeyFunction()
{
}

void DKeyCombinationPage::recordFromDeviceReport(unsigned char* data, int length)
{
    Q_UNUSED(data)
    Q_UNUSED(length)
}

void DKeyCombinationPage::recordKeyUsage(int usage)
{
    Q_UNUSED(usage)
}
