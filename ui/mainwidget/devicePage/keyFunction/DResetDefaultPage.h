#pragma once
// The key-function page that gives the selected key back its own function (its
// item is removed). It reads and writes only the key's item in the current
// profile; the device page hands it the key, the store and the paths before it
// is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class QLabel;

class DResetDefaultPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DResetDefaultPage(QWidget* parent = nullptr);
    ~DResetDefaultPage() override;

    void retranslate() override;
    void setCurrentKey(int keyDec, QString keyCharacter) override;

private:
    QLabel* m_keyCaption = nullptr;
};
