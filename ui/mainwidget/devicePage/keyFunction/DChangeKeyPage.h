#pragma once
// The key-function page that remaps the selected key to another key, taken from
// the keyboard or the soft keyboard while its key field has the focus. It reads
// and writes only the key's item in the current profile; the device page hands
// it the key, the store and the paths before it is shown.

#include "DKeyCapturePageBase.h"

class DChangeKeyPage : public DKeyCapturePageBase
{
    Q_OBJECT
public:
    explicit DChangeKeyPage(QWidget* parent = nullptr);
    ~DChangeKeyPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
    void recordFromDeviceReport(unsigned char* data, int length) override;
    void recordKeyUsage(int usage) override;

public slots:
    void on_pushButton_OK_clicked() override;

private:
    // The usage OK stores; -1 while the key has none.
    int m_targetUsage = -1;
};
