#include "DKeyWithTextPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DKeyWithTextPage::DKeyWithTextPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DKeyWithTextPage"));
}

DKeyWithTextPage::~DKeyWithTextPage() = default;

void DKeyWithTextPage::retranslate()
{
}

void DKeyWithTextPage::loadKeyFunction()
{
}
