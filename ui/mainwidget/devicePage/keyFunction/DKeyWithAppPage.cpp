#include "DKeyWithAppPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DKeyWithAppPage::DKeyWithAppPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DKeyWithAppPage"));
}

DKeyWithAppPage::~DKeyWithAppPage() = default;

void DKeyWithAppPage::retranslate()
{
}

void DKeyWithAppPage::loadKeyFunction()
{
}
