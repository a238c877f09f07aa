#pragma once
// The game-mode page: the four combinations a profile keeps from the computer
// while the keyboard's Win Lock is on, the button that asks the device page to
// reset the current profile, and the button that opens the desktop's keyboard
// settings. The switches live in the profile file; every click writes all four.
// Starting the settings program sits behind a seam so tests start nothing.

#include "keyFunctionPageState.h"
#include "keyboardSettingsCommand.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class DPerformancePage : public QWidget
{
    Q_OBJECT
public:
    // Starts a program without waiting for it; whether it started.
    using ProgramStarter = std::function<bool(const QString&, const QStringList&)>;

    explicit DPerformancePage(QWidget* parent = nullptr);
    ~DPerformancePage() override;

    void retranslate();
    void setProfileStore(const profileView* store) { m_state.store = store; }
    // Where each click writes the switches: the device view.
    void setKeyEdits(keyEdits* keys) { m_state.keys = keys; }
    void setProfileIndex(int profileIndex) { m_state.profileIndex = profileIndex; }
    void loadGameModeSettings();
    // Whether the file took the four switches.
    bool saveGameModeSettings();
    // The settings program and how to start it; the button shows only with a program.
    void setKeyboardSettings(const keyboardSettingsCommand& command, ProgramStarter starter);

    const keyFunctionPageState& state() const { return m_state; }

public slots:
    void on_pushButton_keyboardProperties_clicked();

signals:
    void sigResetoreCurrentProfile();
    // A text for the user (a switch that did not reach the file).
    void sigNotice(QString text);

private:

    keyFunctionPageState m_state;
    QCheckBox* m_altTab = nullptr;
    QCheckBox* m_altF4 = nullptr;
    QCheckBox* m_shiftTab = nullptr;
    QCheckBox* m_windowsKey = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_propertiesButton = nullptr;
    keyboardSettingsCommand m_settingsCommand;
    ProgramStarter m_startProgram;
};
