#include "DMouseKeyPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DMouseKeyPage::DMouseKeyPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DMouseKeyPage"));
}

DMouseKeyPage::~DMouseKeyPage() = default;

void DMouseKeyPage::retranslate()
{
}

void DMouseKeyPage::loadKeyFunction()
{
}
