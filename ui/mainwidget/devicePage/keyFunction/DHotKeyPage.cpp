// The shortcut choices and their codes; code 1 has no button, so the page
// never writes it, and a stored 1 opens with nothing checked.

#include "DHotKeyPage.h"

namespace {

// Buttons appear in this order, not in code order. Each value is the code stored as the key's
// Value and the index DCustomEventListItem's shortcut table describes it by; "Stick", for example,
// is 7 in both.
const QList<DChoicePageBase::Choice> kShortcuts = {
    {"radioButton_ShowDesktop", QT_TRANSLATE_NOOP("DHotKeyPage", "Show desktop"), 2},
    {"radioButton_CloseWindow", QT_TRANSLATE_NOOP("DHotKeyPage", "Close window"), 0},
    {"radioButton_LockingComputer", QT_TRANSLATE_NOOP("DHotKeyPage", "Lock computer"), 4},
    {"radioButton_OpenMyComputer", QT_TRANSLATE_NOOP("DHotKeyPage", "Open my computer"), 3},
    {"radioButton_Copy", QT_TRANSLATE_NOOP("DHotKeyPage", "Copy"), 5},
    {"radioButton_Paste", QT_TRANSLATE_NOOP("DHotKeyPage", "Stick"), 7},
    {"radioButton_Find", QT_TRANSLATE_NOOP("DHotKeyPage", "Find"), 8},
    {"radioButton_Cut", QT_TRANSLATE_NOOP("DHotKeyPage", "Cut"), 6},
    {"radioButton_Save", QT_TRANSLATE_NOOP("DHotKeyPage", "Save"), 11},
    {"radioButton_Print", QT_TRANSLATE_NOOP("DHotKeyPage", "Print"), 10},
    {"radioButton_CreateNew", QT_TRANSLATE_NOOP("DHotKeyPage", "New"), 9},
};

// A key with no shortcut item opens with code 2, Show desktop, checked. The false flag makes OK
// with nothing checked store nothing.
const DChoicePageBase::Options kOptions = {OperateShortcut,
                                           "label", QT_TRANSLATE_NOOP("DHotKeyPage", "Shortcuts"), 2, false};

} // namespace

// retranslate runs here rather than in the base constructor, because a virtual call made there
// would not reach this page's translated().
DHotKeyPage::DHotKeyPage(QWidget* parent)
    : DChoicePageBase(kOptions, kShortcuts, parent)
{
    setObjectName(QStringLiteral("DHotKeyPage"));
    retranslate();
}

DHotKeyPage::~DHotKeyPage() = default;
