#include "DHotKeyPage.h"

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DHotKeyPage::DHotKeyPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DHotKeyPage"));
}

DHotKeyPage::~DHotKeyPage() = default;

void DHotKeyPage::retranslate()
{
}

void DHotKeyPage::loadKeyFunction()
{
}
