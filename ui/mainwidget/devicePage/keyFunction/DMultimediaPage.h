#pragma once
// The key-function page that makes the selected key a multimedia key. It reads
// and writes only the key's item in the current profile; the device page hands
// it the key, the store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QString>
#include <QWidget>

class DMultimediaPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DMultimediaPage(QWidget* parent = nullptr);
    ~DMultimediaPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
};
