#pragma once
// The key-function page that makes the selected key type a text. It reads and
// writes only the key's item in the current profile; the device page hands it
// the key, the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class DKeyWithTextPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DKeyWithTextPage(QWidget* parent = nullptr);
    ~DKeyWithTextPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
};
