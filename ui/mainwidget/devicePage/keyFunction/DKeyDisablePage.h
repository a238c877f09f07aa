#pragma once
// The key-function page that disables the selected key. It reads and writes
// only the key's item in the current profile; the device page hands it the key,
// the store and the paths before it is shown.

#include "keyFunctionPageState.h"

#include <QString>
#include <QWidget>

class QLabel;

class DKeyDisablePage : public QWidget
{
    Q_OBJECT
public:
    explicit DKeyDisablePage(QWidget* parent = nullptr);
    ~DKeyDisablePage() override;

    void retranslate();
    void setHidAndXmlInterface(MainHidInterFace* hid, xmlInterface* xml) { m_state.setHidAndXmlInterface(hid, xml); }
    void setCurrentKey(int keyDec, QString keyCharacter);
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
    QLabel* m_keyCaption = nullptr;
};
