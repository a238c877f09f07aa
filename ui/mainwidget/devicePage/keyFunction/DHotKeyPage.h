#pragma once
// The key-function page that makes the selected key a system shortcut. It reads
// and writes only the key's item in the current profile; the device page hands
// it the key, the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class DHotKeyPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DHotKeyPage(QWidget* parent = nullptr);
    ~DHotKeyPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
};
