#pragma once

#include "QtSingleApplication.h"

#include <QStringList>

#include <memory>

class DeviceSide;
class DLoginWidget;
class DMainWidget;
class QtLinguist;
namespace appPlatform {
class QuitSignals;
}

// The application object. Its constructor does the whole start-up of the
// user interface: font, translation, start step, main window (which finds
// and opens the keyboards), and the start in the tray when autostarted.
class DAppllication : public QtSingleApplication
{
    Q_OBJECT
public:
    DAppllication(const QString& appId, int& argc, char** argv);
    ~DAppllication() override;

    static DAppllication* instance();

    bool setLanguage(int code);
    QtLinguist* linguist();

    // The data folder (per-user application data), its user settings folder
    // (the keyboards' folders are below it) and its user settings file.
    static QString dataFolder();
    static QString userSettingsFolder(const QString& dataFolder);
    static QString userSettingsFile(const QString& dataFolder);

    // Chooses the start language: the stored code, or the system's when
    // none is stored, it is -1 or its translation does not load; installs it
    // and writes the code used back.
    // Returns that code.
    static int selectStartLanguage(QtLinguist* linguist, const QString& dataFolder);

    // The autostart value starts the program with "--AutoUp"; with autostart
    // on, that word anywhere in the command line (program path included)
    // starts the program in the tray.
    static bool startsInTray(bool autoStart, const QStringList& commandLine);

public slots:
    void onLoginFinished(bool bok);
    // SIGTERM, SIGINT, SIGHUP and every other signal that would end the
    // program where it stands: the main window's own quit.
    void onQuitSignal(int signalNumber);

private:
    void initConfig();
    void createLogin();
    void showCrashNoticeIfAny();

    DLoginWidget* m_loginWidget = nullptr;
    // Built before the window and handed to it; torn down around it.
    std::unique_ptr<DeviceSide> m_deviceSide;
    DMainWidget* m_mainWidget = nullptr;
    QtLinguist* m_linguist = nullptr;
    appPlatform::QuitSignals* m_quitSignals = nullptr;
    // A quit signal came while the main window was still being built.
    bool m_quitSignalled = false;
};
