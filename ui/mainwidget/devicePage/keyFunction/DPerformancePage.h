#pragma once
// The game-mode page: the four combinations a profile keeps from the computer
// while the keyboard's Win Lock is on, and the button that asks the device
// page to reset the current profile. The switches live in the profile file.

#include "keyFunctionPageState.h"

#include <QWidget>

class QPushButton;

class DPerformancePage : public QWidget
{
    Q_OBJECT
public:
    explicit DPerformancePage(QWidget* parent = nullptr);
    ~DPerformancePage() override;

    void retranslate();
    void setHidAndXmlInterface(MainHidInterFace* hid, xmlInterface* xml) { m_state.setHidAndXmlInterface(hid, xml); }
    void setProfileIndex(int profileIndex) { m_state.profileIndex = profileIndex; }
    void setXmlPaths(const QByteArray& macroXmlPath, const QByteArray& profileXmlPath)
    {
        m_state.setXmlPaths(macroXmlPath, profileXmlPath);
    }
    void loadGameModeSettings();

    const keyFunctionPageState& state() const { return m_state; }

signals:
    void sigResetoreCurrentProfile();

private:
    keyFunctionPageState m_state;
    QPushButton* m_restoreButton = nullptr;
};
