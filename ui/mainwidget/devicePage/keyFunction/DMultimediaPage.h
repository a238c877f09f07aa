#pragma once
// The key-function page that makes the selected key a media key.
// It reads and writes only the key's item in the current profile; the device
// page hands it the key, the store and the paths before it is shown.

#include "DChoicePageBase.h"

class DMultimediaPage : public DChoicePageBase
{
    Q_OBJECT
public:
    explicit DMultimediaPage(QWidget* parent = nullptr);
    ~DMultimediaPage() override;

protected:
    QString translated(const char* text) const override { return tr(text); }
};
