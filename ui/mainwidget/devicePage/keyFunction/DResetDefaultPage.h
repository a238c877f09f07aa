#pragma once
// The key-function page that gives the selected key back its own function: OK
// removes the key's item, and the profile's copy of a macro that no other key
// of the profile plays. The device page hands it the key, the store and the
// paths before it is shown; it has nothing to load.

#include "DKeyFunctionPageBase.h"

class DResetDefaultPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DResetDefaultPage(QWidget* parent = nullptr);
    ~DResetDefaultPage() override;

    void retranslate() override;
    void setCurrentKey(int keyDec, QString keyCharacter) override;

public slots:
    void on_pushButton_OK_clicked() override;
};
