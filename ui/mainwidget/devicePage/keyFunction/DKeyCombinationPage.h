#pragma once
// The key-function page that makes the selected key send a key combination,
// taken from the keyboard or the soft keyboard. It reads and writes only the
// key's item in the current profile; the device page hands it the key, the
// store and the paths before it is shown.

#include "keyFunctionPageState.h"

#include <QMap>
#include <QString>
#include <QWidget>

class DKeyCombinationPage : public QWidget
{
    Q_OBJECT
public:
    explicit DKeyCombinationPage(QWidget* parent = nullptr);
    ~DKeyCombinationPage() override;

    void retranslate();
    void setHidAndXmlInterface(MainHidInterFace* hid, xmlInterface* xml) { m_state.setHidAndXmlInterface(hid, xml); }
    void setCurrentKey(int keyDec, QString keyCharacter) { m_state.setCurrentKey(keyDec, keyCharacter); }
    void setXmlPaths(const QByteArray& macroXmlPath, const QByteArray& profileXmlPath)
    {
        m_state.setXmlPaths(macroXmlPath, profileXmlPath);
    }
    void setProfileIndex(int profileIndex) { m_state.profileIndex = profileIndex; }
    void loadKeyFunction();
    void setKeyNameMap(QMap<int, QString> keyNameMap) { m_keyNameMap = keyNameMap; }
    // A key report of the current keyboard while the page captures a key; read
    // during the call only.
    void recordFromDeviceReport(unsigned char* data, int length);
    // One usage clicked on the soft keyboard.
    void recordKeyUsage(int usage);

    const keyFunctionPageState& state() const { return m_state; }

signals:
    void sigShoudUpdateKeyboard(int keyDec);
    void sigClickedCancel();
    void sigCustomKeyInfoSaveSuccessful();
    void sigChangKeyOrCombinationKeyFocusIn(bool isFocus);
    void sigSoftKeyboardClickedKeyReset();

private:
    keyFunctionPageState m_state;
    QMap<int, QString> m_keyNameMap;
};
