#pragma once
// The key-function page that makes the selected key a system shortcut (a code the key-function engine turns into a key chord).
// It reads and writes only the key's item in the current profile; the device
// page hands it the key, the store and the paths before it is shown.

#include "DChoicePageBase.h"

class DHotKeyPage : public DChoicePageBase
{
    Q_OBJECT
public:
    explicit DHotKeyPage(QWidget* parent = nullptr);
    ~DHotKeyPage() override;

protected:
    QString translated(const char* text) const override { return tr(text); }
};
