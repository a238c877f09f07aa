#pragma once
// The key-function page that disables the selected key: it shows the key's
// caption and OK stores a disable item for it. It reads and writes only the
// key's item in the current profile; the device page hands it the key, the
// store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

class DKeyDisablePage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DKeyDisablePage(QWidget* parent = nullptr);
    ~DKeyDisablePage() override;

    void retranslate() override;
    void setCurrentKey(int keyDec, QString keyCharacter) override;

public slots:
    void on_pushButton_OK_clicked() override;
};
