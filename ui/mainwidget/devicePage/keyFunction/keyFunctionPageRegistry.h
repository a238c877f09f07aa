#pragma once
// Which page edits each kind of key function. The device page builds one page
// for every kind in kKeyFunctionKinds, in the table's order, from here: a new
// kind needs its row in the table, its page class and one line in this
// registry's source, and the device page finds it.

class DKeyFunctionPageBase;
class QWidget;

// Null for an operateType no page edits.
DKeyFunctionPageBase* createKeyFunctionPage(int operateType, QWidget* parent);
