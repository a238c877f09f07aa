// The mouse choices; the numbers are what the key-function engine turns into
// mouse reports, not the order on the page.

#include "DMouseKeyPage.h"

namespace {

// The third field is the number saved for the key; the list order is the page's button order, so
// Back (6) shows before Go (5) and Wheel Down (4) before Wheel Up (3). Captions carry the
// DMouseKeyPage context so this page's tr() finds them.
const QList<DChoicePageBase::Choice> kMouseChoices = {
    {"radioButton_mouseLeft", QT_TRANSLATE_NOOP("DMouseKeyPage", "Mouse Left"), 0},
    {"radioButton_mouseCenter", QT_TRANSLATE_NOOP("DMouseKeyPage", "Mouse Center"), 1},
    {"radioButton_mouseRight", QT_TRANSLATE_NOOP("DMouseKeyPage", "Mouse Right"), 2},
    {"radioButton_Return", QT_TRANSLATE_NOOP("DMouseKeyPage", "Mouse left side key-Back"), 6},
    {"radioButton_Going", QT_TRANSLATE_NOOP("DMouseKeyPage", "Mouse left side key-Go"), 5},
    {"radioButton_mouseWheelDown", QT_TRANSLATE_NOOP("DMouseKeyPage", "Wheel Down"), 4},
    {"radioButton_mouseWheelUp", QT_TRANSLATE_NOOP("DMouseKeyPage", "Wheel Up"), 3},
};

const DChoicePageBase::Options kOptions = {OperateMouse,
                                           "label_9", QT_TRANSLATE_NOOP("DMouseKeyPage", "Mouse Key"), 0, true};

} // namespace

DMouseKeyPage::DMouseKeyPage(QWidget* parent)
    : DChoicePageBase(kOptions, kMouseChoices, parent)
{
    setObjectName(QStringLiteral("DMouseKeyPage"));
    // Run here because, while the base constructor runs, a virtual call cannot reach this class's
    // translated() override.
    retranslate();
}

DMouseKeyPage::~DMouseKeyPage() = default;
