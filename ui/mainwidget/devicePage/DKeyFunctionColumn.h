#pragma once
// The device page's column of key-function buttons and the pages they open,
// built from the table of kinds: one slot for every kind by its button id.
// The form may hold a kind's button (named in the table) and the page of the
// key-function area it opens ("toolButton_Macro", "page_Macro"); what the form
// does not hold is made here, so a new kind needs its table row, its page and
// its line in the page registry, nothing in the device page. A kind without a
// page offers nothing: its button is hidden. The page decides what a click
// does and connects each page's signals. The column is handed only its two
// widgets: the frame of its buttons and the key-function area of its pages.
//
// GUI thread only.

#include "keyFunctionKinds.h"

#include <QList>

#include <array>

class CustomButton;
class DKeyFunctionPageBase;
class QFrame;
class QStackedWidget;
class QWidget;

struct keyFunctionSlot {
    DKeyFunctionPageBase* page = nullptr;   // null: the kind has no page
    QWidget* host = nullptr;                // its page of the key-function area
    CustomButton* button = nullptr;
    int pageCode = -1;
};

using keyFunctionSlots = std::array<keyFunctionSlot, kKeyFunctionKindCount>;

namespace keyFunctionColumn {

// buttonColumn: the frame whose layout lists the buttons, ending in a
// spacer; area: the key-function area, one page per kind.
keyFunctionSlots build(QFrame* buttonColumn, QStackedWidget* area);
// By button id, null for a kind without a page.
QList<CustomButton*> buttons(const keyFunctionSlots& column);

} // namespace keyFunctionColumn

// Puts `page` into `host`'s layout, edge to edge: the page keeps its own
// margins, and the host's on top would take the room of its texts.
void hostInLayout(QWidget* page, QWidget* host);
