#pragma once
// The key-function page that binds a macro of the library to the selected key,
// with its play mode. It reads and writes only the key's item in the current
// profile; the device page hands it the key, the store and the paths before it
// is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class DMacroCmdPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DMacroCmdPage(QWidget* parent = nullptr);
    ~DMacroCmdPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
};
