#pragma once
// The key-function page that makes the selected key send a key combination,
// taken from the keyboard or the soft keyboard. It reads and writes only the
// key's item in the current profile; the device page hands it the key, the
// store and the paths before it is shown.

#include "DKeyFunctionPageBase.h"

#include <QMap>
#include <QString>
#include <QWidget>

class DKeyCombinationPage : public DKeyFunctionPageBase
{
    Q_OBJECT
public:
    explicit DKeyCombinationPage(QWidget* parent = nullptr);
    ~DKeyCombinationPage() override;

    void retranslate() override;
    void loadKeyFunction() override;
    void setKeyNameMap(QMap<int, QString> keyNameMap) { m_keyNameMap = keyNameMap; }
    // A key report of the current keyboard while the page captures a key; read
    // during the call only.
    void recordFromDeviceReport(unsigned char* data, int length);
    // One usage clicked on the soft keyboard.
    void recordKeyUsage(int usage);

signals:
    void sigChangKeyOrCombinationKeyFocusIn(bool isFocus);
    void sigSoftKeyboardClickedKeyReset();

private:
    QMap<int, QString> m_keyNameMap;
};
