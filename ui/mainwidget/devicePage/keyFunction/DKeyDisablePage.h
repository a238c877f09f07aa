#pragma once
// The key-function page that disables the selected key. It reads and writes
// only the key's item in the current profile; the device page hands it the key,
// the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class QLabel;

class DKeyDisablePage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DKeyDisablePage(QWidget* parent = nullptr);
    ~DKeyDisablePage() override;

    void retranslate() override;
    void setCurrentKey(int keyDec, QString keyCharacter) override;
    void loadKeyFunction() override;

private:
    QLabel* m_keyCaption = nullptr;
};
