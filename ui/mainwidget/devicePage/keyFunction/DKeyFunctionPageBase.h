#pragma once
// What every key-function page shares: the record the device page hands it
// before the page is shown (the key, the transport, the store, the profile
// number and the file paths), the setters that fill it, the two steps the
// device page runs on every page (retranslate after a language change, load
// the key's function after a profile switch or when the page opens) and the
// three signals every page sends: the key's function changed, cancel, saved.
// The device page keeps its pages in one table of this base and loops over it.

#include "keyFunctionPageState.h"

#include <QString>
#include <QWidget>

class DKeyFunctionPageBase : public QWidget
{
    Q_OBJECT
public:
    explicit DKeyFunctionPageBase(QWidget* parent = nullptr);
    ~DKeyFunctionPageBase() override;

    virtual void retranslate();
    // Reads the key's item of the current profile into the page's fields.
    virtual void loadKeyFunction();

    void setHidAndXmlInterface(MainHidInterFace* hid, xmlInterface* xml) { m_state.setHidAndXmlInterface(hid, xml); }
    virtual void setCurrentKey(int keyDec, QString keyCharacter) { m_state.setCurrentKey(keyDec, keyCharacter); }
    void setXmlPaths(const QByteArray& macroXmlPath, const QByteArray& profileXmlPath)
    {
        m_state.setXmlPaths(macroXmlPath, profileXmlPath);
    }
    void setProfileIndex(int profileIndex) { m_state.profileIndex = profileIndex; }

    const keyFunctionPageState& state() const { return m_state; }

signals:
    void sigShoudUpdateKeyboard(int keyDec);
    void sigClickedCancel();
    void sigCustomKeyInfoSaveSuccessful();

protected:
    keyFunctionPageState m_state;
};
