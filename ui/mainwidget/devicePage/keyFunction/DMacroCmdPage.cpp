#include "DMacroCmdPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DMacroCmdPage::DMacroCmdPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DMacroCmdPage"));
}

DMacroCmdPage::~DMacroCmdPage() = default;

void DMacroCmdPage::retranslate()
{
}

void DMacroCmdPage::loadKeyFunction()
{
}
