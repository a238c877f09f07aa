#pragma once
// The key-function page that makes the selected key type a text. It reads and
// writes only the key's item in the current profile; the device page hands it
// the key, the store and the paths before it is shown.

#include "keyFunctionPageState.h"

#include <QString>
#include <QWidget>

class DKeyWithTextPage : public QWidget
{
    Q_OBJECT
public:
    explicit DKeyWithTextPage(QWidget* parent = nullptr);
    ~DKeyWithTextPage() override;

    void retranslate();
    void setHidAndXmlInterface(MainHidInterFace* hid, xmlInterface* xml) { m_state.setHidAndXmlInterface(hid, xml); }
    void setCurrentKey(int keyDec, QString keyCharacter) { m_state.setCurrentKey(keyDec, keyCharacter); }
    void setXmlPaths(const QByteArray& macroXmlPath, const QByteArray& profileXmlPath)
    {
        m_state.setXmlPaths(macroXmlPath, profileXmlPath);
    }
    void setProfileIndex(int profileIndex) { m_state.profileIndex = profileIndex; }
    void loadKeyFunction();

    const keyFunctionPageState& state() const { return m_state; }

signals:
    void sigShoudUpdateKeyboard(int keyDec);
    void sigClickedCancel();
    void sigCustomKeyInfoSaveSuccessful();

private:
    keyFunctionPageState m_state;
};
