#pragma once
// The key-function page that makes the selected key switch to one profile of
// the current keyboard. It reads and writes only the key's item in the current
// profile; the device page hands it the key, the store and the paths before it
// is shown.

#include "DKeyFunctionPageBase.h"

class QComboBox;
class QLabel;

class DChangProfilePage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DChangProfilePage(QWidget* parent = nullptr);
    ~DChangProfilePage() override;

    void retranslate() override;
    void loadKeyFunction() override;

public slots:
    void on_pushButton_OK_clicked() override;

private:
    QLabel* m_title = nullptr;
    QComboBox* m_profiles = nullptr;
};
