#pragma once
// The key-function page that makes the selected key launch an application. It
// reads and writes only the key's item in the current profile; the device page
// hands it the key, the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class DKeyWithAppPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DKeyWithAppPage(QWidget* parent = nullptr);
    ~DKeyWithAppPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
};
