#include "DMultimediaPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DMultimediaPage::DMultimediaPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DMultimediaPage"));
}

DMultimediaPage::~DMultimediaPage() = default;

void DMultimediaPage::retranslate()
{
}

void DMultimediaPage::loadKeyFunction()
{
}
