#pragma once
// The key-function page that makes the selected key a mouse button or a wheel step.
// It reads and writes only the key's item in the current profile; the device
// page hands it the key, the store and the paths before it is shown.

#include "DChoicePageBase.h"

class DMouseKeyPage : public DChoicePageBase
{
    Q_OBJECT
public:
    explicit DMouseKeyPage(QWidget* parent = nullptr);
    ~DMouseKeyPage() override;

protected:
    QString translated(const char* text) const override { return tr(text); }
};
