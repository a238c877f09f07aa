#include "DChangProfilePage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DChangProfilePage::DChangProfilePage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DChangProfilePage"));
}

DChangProfilePage::~DChangProfilePage() = default;

void DChangProfilePage::retranslate()
{
}

void DChangProfilePage::loadKeyFunction()
{
}
