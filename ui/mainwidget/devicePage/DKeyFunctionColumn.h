#pragma once
// The device page's column of key-function buttons and the pages they open,
// built from the table of kinds: one slot for every kind by its button id.
// The form may hold a kind's button (named in the table) and the page of the
// key-function area it opens ("toolButton_Macro", "page_Macro"); what the form
// does not hold is made here, so a new kind needs its table row, its page and
// its line in the page registry, nothing in the device page. A kind without a
// page offers nothing: its button is hidden. The page decides what a click
// does and connects each page's signals.
//
// GUI thread only.

#include "keyFunctionKinds.h"

#include <QList>

#include <array>

namespace Ui {
class DDevicePage;
}
class CustomButton;
class DKeyFunctionPageBase;
class QWidget;

struct keyFunctionSlot {
    DKeyFunctionPageBase* page = nullptr;   // null: the kind has no page
    QWidget* host = nullptr;                // its page of the key-function area
    CustomButton* button = nullptr;
    int pageCode = -1;
};

using keyFunctionSlots = std::array<keyFunctionSlot, kKeyFunctionKindCount>;

namespace keyFunctionColumn {

keyFunctionSlots build(Ui::DDevicePage* form);
// By button id, null for a kind without a page.
QList<CustomButton*> buttons(const keyFunctionSlots& column);

} // namespace keyFunctionColumn

// Puts `page` into `host`'s layout.
void hostInLayout(QWidget* page, QWidget* host);
