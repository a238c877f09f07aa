#include "DAppllication.h"

#include "DDataManager.h"
#include "diagnostics.h"
#include "heldDataFolder.h"
#include "DLoginWidget.h"
#include "DMainWidget.h"
#include "DSettingsDia.h"
#include "QtLinguist.h"
#include "deviceSide.h"
#include "dialogButtonStyle.h"
#include "appPlatformCrash.h"
#include "appPlatformQuitSignals.h"
#include "busProbe.h"
#include "startLeftovers.h"

#include <QFont>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

DAppllication::DAppllication(const QString& appId, int& argc, char** argv)
    : QtSingleApplication(appId, argc, argv)
{
    // First, before any widget: see main. Qt's bus thread may start here.
    QString sessionBusSilence;
    {
        const appPlatform::AsyncSignalsBlocked forThreadsStartedHere;
        sessionBusSilence = busProbe::settleQtOnSilentSessionBus();
    }
    // Only now is the data folder known; the crash handler has been waiting
    // for it since main installed it.
    appPlatform::setCrashDataFolder(dataFolder(), heldDataFolder::shown(dataFolder()));
    // Before the first QSettings: an empty lock a kill left would hold it for
    // Qt's stale-lock time. main holds the single-instance lock by now.
    startLeftovers::removeAll(userSettingsFolder(dataFolder()));
    if (!sessionBusSilence.isEmpty())
        diagnostics::log(QStringLiteral("session bus: %1; the tray host and accessibility are not followed")
                             .arg(sessionBusSilence));

    QFont appFont = font();
    appFont.setFamily(QStringLiteral("Microsoft YaHei"));
    appFont.setPixelSize(12);
    setFont(appFont);
    dialogButtonStyle::install();

    // The settings dialog switches the language through this object.
    DSettingsDia::setLanguageSwitcher([](int code) {
        DAppllication* app = DAppllication::instance();
        if (!app || !app->setLanguage(code))
            return false;
        DSettingsDia::setLanguageInForce(code);
        return true;
    });

    initConfig();
    // Before the keyboards are opened, so a logout during the start-up still
    // ends through the quit below; the request is taken once the main window
    // is built, or by the event loop.
    m_quitSignals = new appPlatform::QuitSignals(this);
    connect(m_quitSignals, &appPlatform::QuitSignals::quitRequested, this, &DAppllication::onQuitSignal);
    if (appPlatform::quitSignalReceived()) {
        // Asked to quit before the window (a logout while the start waited
        // for the buses): no keyboard is opened, so none holds anything; the
        // run ends as every quit does, with the stop line and exit code 0.
        diagnostics::logStopLine();
        QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    createLogin();
    // After the keyboards are open and without waiting for the user: an
    // autostarted program answers keys while the box stands.
    showCrashNoticeIfAny();
}

void DAppllication::onQuitSignal(int signalNumber)
{
    diagnostics::debug(QStringLiteral("signal %1: quitting").arg(signalNumber));
    if (m_mainWidget)
        m_mainWidget->onQuitApp();
    else
        // No window to quit yet and no event loop to end: the start-up honours
        // it as soon as the window exists.
        m_quitSignalled = true;
}

DAppllication::~DAppllication()
{
    // While the application exists: the device side is stopped (every key
    // released, the keyboards closed) before the window whose pages it
    // calls into goes, and goes itself after the window.
    if (m_deviceSide)
        m_deviceSide->shutDown();
    delete m_mainWidget;
    m_mainWidget = nullptr;
    m_deviceSide.reset();
    delete m_loginWidget;
    m_loginWidget = nullptr;
    delete m_linguist;
    m_linguist = nullptr;
    DSettingsDia::setLanguageSwitcher(nullptr);
    DSettingsDia::setLanguageInForce(-1);
}

DAppllication* DAppllication::instance()
{
    return qobject_cast<DAppllication*>(QCoreApplication::instance());
}

bool DAppllication::setLanguage(int code)
{
    return linguist()->setLanguage(code);
}

QtLinguist* DAppllication::linguist()
{
    if (!m_linguist)
        m_linguist = new QtLinguist;
    return m_linguist;
}

QString DAppllication::dataFolder()
{
    return heldDataFolder::opened(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString DAppllication::userSettingsFolder(const QString& dataFolder)
{
    return QStringLiteral("%1/UserConfig").arg(dataFolder);
}

QString DAppllication::userSettingsFile(const QString& dataFolder)
{
    return userSettingsFolder(dataFolder) + QStringLiteral("/QuorixConfig.ini");
}

int DAppllication::selectStartLanguage(QtLinguist* linguist, const QString& dataFolder)
{
    // The stored choice is read, and the one used written back; a file that
    // does not exist yet reads as no choice, and so does what is not a
    // regular file (a FIFO there would hold the start for good), which is
    // left as it stands.
    const QString path = userSettingsFile(dataFolder);
    const bool readable = diagnostics::settingsFileReadable(path, QStringLiteral("User settings"));
    const int system = linguist->defaultLanguage();
    int stored = -1;
    if (readable) {
        const QSettings settings(path, QSettings::IniFormat);
        stored = settings.value(QStringLiteral("Language/selectLanguageIndex"), -1).toInt();
    }
    int code = stored != -1 ? stored : system;
    if (!linguist->setLanguage(code) && code != system) {
        // A choice whose catalogue is gone would show the raw source texts.
        diagnostics::log(QStringLiteral("Stored language %1 not loaded; using the system language %2")
                             .arg(stored)
                             .arg(system));
        code = system;
        linguist->setLanguage(code);
    }

    if (readable)
        diagnostics::writeSettings(path, {{QStringLiteral("Language/selectLanguageIndex"), code}},
                                   QStringLiteral("User settings"));
    return code;
}

bool DAppllication::startsInTray(bool autoStart, const QStringList& commandLine)
{
    return autoStart && commandLine.join(QLatin1Char(' ')).contains(QLatin1String("AutoUp"), Qt::CaseSensitive);
}

void DAppllication::initConfig()
{
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setApplicationVersion(QStringLiteral("1.0.0.0"));
    // A tray program ends only when asked: a dialog closed while the main
    // window is hidden must not end it with every key function.
    setQuitOnLastWindowClosed(false);
    // The dialog shows the language in force, whether the file took it or not.
    DSettingsDia::setLanguageInForce(selectStartLanguage(linguist(), dataFolder()));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void DAppllication::showCrashNoticeIfAny()
{
    const QString dump = appPlatform::takeCrashNotice(dataFolder());
    if (dump.isEmpty())
        return;
    diagnostics::debug(QStringLiteral("the last run ended in a crash; report: %1/%2")
                           .arg(appPlatform::crashDumpFolder(dataFolder()), dump));
    auto* box = new QMessageBox(QMessageBox::Critical, QObject::tr("Exe Crash"),
                                QStringLiteral("<FONT size=3><div><b>%1</b></div>")
                                    .arg(QObject::tr("I'm very sorroy for this crash !")),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void DAppllication::createLogin()
{
    m_loginWidget = new DLoginWidget;
    setActivationWindow(m_loginWidget);
    connect(m_loginWidget, &DLoginWidget::sigLoginFinished, this, &DAppllication::onLoginFinished,
            Qt::DirectConnection);
    m_loginWidget->on_pushButton_Login_clicked();
}

void DAppllication::onLoginFinished(bool bok)
{
    if (!bok)
        return;
    m_loginWidget->fadeOutAndHide();
    m_deviceSide = std::make_unique<DeviceSide>();
    m_mainWidget = new DMainWidget(*m_deviceSide);
    // A signal that came while the window was built is taken now: the build
    // cut its keyboard exchange short for it, and the event loop, which
    // would read it only after the window is shown, has not run yet.
    m_quitSignals->deliverPending();
    if (m_quitSignalled && !m_mainWidget->quitRequested())
        m_mainWidget->onQuitApp();
    if (m_mainWidget->quitRequested()) {
        // Quit was chosen or signalled while the window was being built; the
        // event loop did not run yet, so end it as soon as it does.
        QMetaObject::invokeMethod(this, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    m_mainWidget->activateWindow();
    m_mainWidget->show();
    // The mark from which a start is timed (bench_e2e_start).
    diagnostics::debug(QStringLiteral("main window shown"));
    setActivationWindow(m_mainWidget);

    const QString settingsPath = DDataManager::instance()->userConfigDir() + QStringLiteral("/QuorixConfig.ini");
    bool autoStart = false;
    if (diagnostics::settingsFileRefusal(settingsPath).isNull()) {
        const QSettings settings(settingsPath, QSettings::IniFormat);
        autoStart = settings.value(QStringLiteral("AutoStart/isAutoStart"), false).toBool();
    }
    // Without a tray icon a hidden window could never be shown again.
    if (startsInTray(autoStart, arguments()) && m_mainWidget->trayIcon())
        m_mainWidget->hide();
}
