// The application object, its start step and the translations. Whole
// start-ups run in child processes of this program (one application object
// per process), each with its own data folders.

#include "DAppllication.h"
#include "dialogButtonStyle.h"
#include "DDevicePage.h"
#include "pageController.h"
#include "DLoginWidget.h"
#include "DMainWidget.h"
#include "QtLinguist.h"
#include "appPlatformCrash.h"
#include "dailyLogTestSupport.h"
#include "smallDisk.h"
#include "hidsim.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// ---- child side ----

QString g_crashBoxSeen;

// Closes the crash box that the start-up shows, and remembers it.
void closeCrashBoxWhenShown()
{
    // The timer has no parent and is made inside the pre-routine, which runs when the application
    // object is constructed, so it ticks only while the start-up processes events. Every 50 ms it
    // looks for a modal message box. It records the first one it finds as "title|text" in
    // g_crashBoxSeen, closes it, then stops and deletes itself. If no box ever appears, the timer
    // runs until the process ends.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer] {
        // Only a modal QMessageBox counts. Any other modal window, or none, leaves the timer
        // polling.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            g_crashBoxSeen = box->windowTitle() + QLatin1Char('|') + box->text();
            box->close();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(50);
}

// Builds the whole application once, without running its event loop, and reports what the start
// step left behind as key=value lines on stdout for runStart to parse. It always returns 0, so the
// parent's exit-code check only shows that the child got this far without crashing.
int runChildStart(int argc, char** argv, bool expectCrashBox)
{
    // Set only in the --child-start-crash mode. Routines added with qAddPreRoutine run inside the
    // QCoreApplication constructor, so the polling timer already exists while the start-up below
    // shows its box.
    if (expectCrashBox)
        qAddPreRoutine(closeCrashBoxWhenShown);
    // Offscreen there is no tray; the child stands for a desktop with one
    // unless the test says otherwise.
    if (qEnvironmentVariableIsSet("QUORIX_TEST_NO_TRAY"))
        DMainWidget::systemTrayAvailable = [] { return false; };
    else
        DMainWidget::systemTrayAvailable = [] { return true; };
    // The constructor runs the start step. argv still holds the mode flag as its first argument,
    // together with whatever arguments the test passed after it.
    DAppllication app(QStringLiteral("ZQ Keyboard1.0.0.0"), argc, argv);
    // The parent expects exactly one main window. If there were several, mainVisible would report
    // the last one in the list.
    int mainWidgets = 0;
    // loginVisible starts true, so "0" is printed only when a DLoginWidget exists and is hidden.
    bool mainVisible = false, loginVisible = true;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<DMainWidget*>(w)) {
            ++mainWidgets;
            mainVisible = w->isVisible();
        }
        if (qobject_cast<DLoginWidget*>(w))
            loginVisible = w->isVisible();
    }
    // The crash box of a start that did not wait for it is still open here.
    bool crashBoxOpen = false;
    // A second pass over the windows. A message box that is still visible after the constructor
    // returned, and that the timer did not already take, is recorded the same way and flagged as
    // open. This is the case crashOfTheLastRunIsShownOnce expects.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible() && g_crashBoxSeen.isEmpty()) {
            g_crashBoxSeen = box->windowTitle() + QLatin1Char('|') + box->text();
            crashBoxOpen = true;
        }
    }
    // The data folder is derived from the HOME and XDG variables the parent set. The language read
    // here is therefore the one the start step wrote back into the test's own temporary folder.
    QSettings settings(DAppllication::userSettingsFile(DAppllication::dataFolder()), QSettings::IniFormat);
    // activation is 1 when the application's activation window is a DMainWidget, and
    // dialogButtonStyle is 1 when the application style is a dialogButtonStyle. Each value is
    // printed as 0 or 1.
    printf("mainWidgets=%d\nmainVisible=%d\nloginVisible=%d\nactivation=%d\nlanguage=%s\ncrashBox=%s\n"
           "crashBoxOpen=%d\nquitOnLastWindow=%d\ndialogButtonStyle=%d\n",
           mainWidgets, int(mainVisible), int(loginVisible),
           int(qobject_cast<DMainWidget*>(app.activationWindow()) != nullptr),
           qPrintable(settings.value(QStringLiteral("Language/selectLanguageIndex")).toString()),
           qPrintable(g_crashBoxSeen), int(crashBoxOpen), int(app.quitOnLastWindowClosed()),
           int(qobject_cast<dialogButtonStyle*>(QApplication::style()) != nullptr));
    // stdout is a pipe, so it is block-buffered. Flushing puts the lines into the pipe before the
    // application object is destroyed on return.
    fflush(stdout);
    return 0;
}

// Chooses the tray menu's quit as soon as the main window has its menu, which
// is while its constructor still waits for the keyboard, and then runs the
// event loop as main does.
int runChildQuitDuringStart(int argc, char** argv)
{
    // Called before the application object exists, so what it adds is already present when the
    // constructor starts.
    hidsim::addKeyboard();
    // Static, so the lambdas, which capture nothing, can set it and the report after exec can read
    // it.
    static bool loadWaiting = false;
    // This pre-routine runs inside the DAppllication constructor. Its timer can fire only because
    // the constructor processes events while it waits. The 1 ms interval is there to catch the
    // short time between the tray menu appearing and the wait ending.
    qAddPreRoutine([] {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* main = qobject_cast<DMainWidget*>(w);
                // A non-null tray menu is the sign that the main window's constructor has got far
                // enough to be interrupted.
                if (main && main->trayMenu()) {
                    timer->stop();
                    timer->deleteLater();
                    // The keyboard's start-up load waits in the event loop.
                    loadWaiting = quorixtest::controllerOf(*main->devicePage()).keyboardLoader().isLoading();
                    // Takes the tray menu's last action as its quit.
                    main->trayMenu()->actions().last()->trigger();
                    return;
                }
            }
        });
        timer->start(1);
    });
    DAppllication app(QStringLiteral("ZQ Keyboard1.0.0.0"), argc, argv);
    // A lost quit would leave the program running; stop it here instead.
    QTimer::singleShot(30000, &app, [] { QCoreApplication::exit(99); });
    // The parent expects 0: the quit chosen inside the constructor must end the event loop that
    // starts here, rather than the 30-second guard.
    const int code = app.exec();
    // Both results go to stdout. The child's own exit code stays 0, so the parent checks them by
    // value.
    printf("quitWhileLoadWaits=%d\nexec=%d\n", int(loadWaiting), code);
    fflush(stdout);
    return 0;
}

// ---- parent side ----

struct ChildResult {
    // Stays -1 when the child did not exit normally, for example after a crash.
    int exitCode = -1;
    // Holds one entry per stdout line of the form key=value. A key that appears twice keeps its
    // later value.
    QMap<QString, QString> values;
    // Stderr is kept so that a failed exit-code check can show it.
    QByteArray err;
};

// Runs a whole start-up in a child with its own data folders; `prepare` sets
// up the data folder first.
ChildResult runStart(const QTemporaryDir& home, const QStringList& args,
                     const std::function<void(const QString& dataFolder)>& prepare,
                     const QString& mode = QStringLiteral("--child-start"), bool withTray = true)
{
    // HOME and both XDG folders point into the temporary directory. The child's settings, data and
    // autostart entries therefore stay out of the real user's home, and each test gets fresh ones.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // runChildStart reads this variable to make the child behave as a desktop without a system
    // tray.
    if (!withTray)
        env.insert(QStringLiteral("QUORIX_TEST_NO_TRAY"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    // The offscreen platform lets the child create and show windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child's data folder: <XDG_DATA_HOME>/<program name>.
    const QString dataFolder = home.path() + QStringLiteral("/data/") + QCoreApplication::applicationName();
    // Runs before the child starts, so anything written here is what the start step finds.
    prepare(dataFolder);

    QProcess p;
    p.setProcessEnvironment(env);
    // The test program restarts itself with the mode as argv[1], which main dispatches to a child
    // routine.
    p.start(QCoreApplication::applicationFilePath(), QStringList{mode} + args);
    ChildResult r;
    // A child still running after two minutes is killed, so a hung start-up cannot block the test
    // run.
    if (!p.waitForFinished(120000))
        p.kill();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = p.readAllStandardError();
    // Each line is split at its first '=' only, so a value may itself contain '=' or '|'. Lines
    // with no '=', or that start with one, are ignored.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0)
            r.values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    return r;
}

// The settings are in INI format in the same file the application reads. QSettings writes the
// value when s is destroyed at the end of this function.
void writeSetting(const QString& dataFolder, const QString& key, const QVariant& value)
{
    QSettings s(DAppllication::userSettingsFile(dataFolder), QSettings::IniFormat);
    s.setValue(key, value);
}

} // namespace

// Language, start-language and tray tests run in this process. Whole start-ups run in child
// processes through runStart, one application object per child.
class TestFrameApp : public QObject
{
    Q_OBJECT

private slots:
    // Every catalogue test depends on the built .qm files lying in the translation folder. A
    // missing English.qm stops the run here instead of failing each test on its own.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(QtLinguist::translationFolder() + QStringLiteral("English.qm")),
                 "the translations must lie beside the test program");
    }

    // Codes run from 1 to 8 with one catalogue each, and every catalogue named in the map must
    // exist.
    void languageFiles()
    {
        QtLinguist linguist;
        const QMap<int, QString> files = linguist.languageFiles();
        QCOMPARE(files.size(), 8);
        QCOMPARE(files.value(1), QStringLiteral("Zh_SM.qm"));
        QCOMPARE(files.value(2), QStringLiteral("Zh_TR.qm"));
        QCOMPARE(files.value(3), QStringLiteral("English.qm"));
        QCOMPARE(files.value(7), QStringLiteral("Arabic.qm"));
        QCOMPARE(files.value(8), QStringLiteral("Spanish.qm"));
        for (const QString& f : files)
            QVERIFY2(QFile::exists(QtLinguist::translationFolder() + f), qPrintable(f));
    }

    // Chinese is split by region: China, Singapore and Malaysia map to 1, Taiwan, Hong Kong and
    // Macao to 2. French and the C locale, which have no table entry, get 3, the English code.
    void systemLocaleTable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("code");
        QTest::newRow("Chinese (China)") << "zh_CN" << 1;
        QTest::newRow("Chinese (Taiwan)") << "zh_TW" << 2;
        QTest::newRow("Chinese (Hong Kong)") << "zh_HK" << 2;
        QTest::newRow("Chinese (Singapore)") << "zh_SG" << 1;
        QTest::newRow("Chinese (Malaysia)") << "zh_MY" << 1;
        QTest::newRow("Chinese (Macao)") << "zh_MO" << 2;
        QTest::newRow("English") << "en_US" << 3;
        QTest::newRow("Japanese") << "ja_JP" << 4;
        QTest::newRow("Korean") << "ko_KR" << 5;
        QTest::newRow("Russian") << "ru_RU" << 6;
        QTest::newRow("Arabic") << "ar_EG" << 7;
        QTest::newRow("Spanish") << "es_ES" << 8;
        QTest::newRow("French") << "fr_FR" << 3;
        QTest::newRow("C") << "C" << 3;
    }

    void systemLocaleTable()
    {
        QFETCH(QString, locale);
        QFETCH(int, code);
        QCOMPARE(QtLinguist::languageForLocale(QLocale(locale)), code);
    }

    // Codes 0, 9 and -1 lie outside 1 to 8, and setLanguage reports false for them. Known codes
    // report true because their files are present.
    void setLanguageLoadsOnlyKnownCodesWithFiles_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("Simplified Chinese") << 1 << true;
        QTest::newRow("Spanish") << 8 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("nine") << 9 << false;
        QTest::newRow("-1") << -1 << false;
    }

    void setLanguageLoadsOnlyKnownCodesWithFiles()
    {
        QFETCH(int, code);
        QFETCH(bool, loaded);
        QtLinguist linguist;
        QCOMPARE(linguist.setLanguage(code), loaded);
    }

    // A switch whose file is missing keeps the language that was installed:
    // a notice shown afterwards must not come out in English.
    void failedSwitchKeepsTheInstalledLanguage()
    {
        // The folder holds only the Japanese catalogue, so switching to Korean fails because its
        // file is missing.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QtLinguist::translationFolder() + QStringLiteral("Japanese.qm"),
                            folder.filePath(QStringLiteral("Japanese.qm"))));
        // Both lambdas translate again on each call, so every comparison sees the translators
        // installed at that moment.
        const auto settingsTitle = [] { return QCoreApplication::translate("DSettingsDia", "Settings"); };
        const auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        {
            // The inner block ends the linguist's life before the final check.
            QtLinguist linguist(folder.path());
            QVERIFY(linguist.setLanguage(QtLinguist::Japanese));
            QCOMPARE(settingsTitle(), QString::fromUtf8("設定"));
            const QString japaneseCancel = qtCancel();

            // The failed switch returns false and leaves both the program's and the toolkit's
            // Japanese texts in place.
            QVERIFY(!linguist.setLanguage(QtLinguist::Korean)); // no Korean.qm in the folder
            QCOMPARE(settingsTitle(), QString::fromUtf8("設定"));
            QCOMPARE(qtCancel(), japaneseCancel);
            // An unknown code fails the same way and changes nothing.
            QVERIFY(!linguist.setLanguage(42));
            QCOMPARE(settingsTitle(), QString::fromUtf8("設定"));
        }
        // The translators go with the linguist.
        QCOMPARE(settingsTitle(), QStringLiteral("Settings"));
    }

    // The toolkit's own texts (standard buttons, file dialogs) follow the
    // language, from the toolkit's catalogues beside ours.
    void toolkitTextsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("Simplified Chinese") << 1 << QString::fromUtf8("取消");
        QTest::newRow("Traditional Chinese") << 2 << QString::fromUtf8("取消");
        QTest::newRow("Japanese") << 4 << QString::fromUtf8("キャンセル");
        QTest::newRow("Korean") << 5 << QString::fromUtf8("취소");
        QTest::newRow("Russian") << 6 << QString::fromUtf8("Отмена");
        QTest::newRow("Arabic") << 7 << QString::fromUtf8("ألغِ");
        QTest::newRow("Spanish") << 8 << QStringLiteral("Cancelar");
        QTest::newRow("English") << 3 << QStringLiteral("Cancel");
    }
    void toolkitTextsFollowTheLanguage()
    {
        QFETCH(int, code);
        QFETCH(QString, cancel);
        // The toolkit's own catalogues must be in Qt's translations path. Without them, no toolkit
        // text could change.
        QVERIFY2(QFile::exists(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")),
                 "the toolkit's catalogues (Debian qttranslations5-l10n) must be installed");
        QtLinguist linguist;
        // Switching to Japanese first means each row switches from one language to another. In the
        // English row this shows that the Japanese toolkit texts are removed, not just never
        // loaded.
        QVERIFY(linguist.setLanguage(QtLinguist::Japanese));
        QVERIFY(linguist.setLanguage(code));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        // "Look in:" stays untranslated only in English, code 3. Every other language must
        // translate it.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:") == QStringLiteral("Look in:"), code == 3);
    }

    // The source texts are the catalogue's keys and keep their mistakes; the
    // English catalogue says them correctly.
    void englishCatalogueCorrectsTheSources_data()
    {
        // Each row gives the context, the source text used as the catalogue key, and the English
        // text expected.
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("english");
        QTest::newRow("continuous") << "DMacroCmdPage" << "Continous playback on/off" << "Continuous playback on/off";
        QTest::newRow("continuous, list") << "DCustomEventListItem" << "Continous playback on/off"
                                          << "Continuous playback on/off";
        QTest::newRow("sorry") << "QObject" << "I'm very sorroy for this crash !" << "I'm very sorry for this crash!";
        QTest::newRow("windows") << "DPerformancePage" << "Wimdows Keyboard Properties" << "Windows Keyboard Properties";
        QTest::newRow("paste") << "DHotKeyPage" << "Stick" << "Paste";
        QTest::newRow("paste, list") << "DCustomEventListItem" << "Stick" << "Paste";
        QTest::newRow("profile") << "DChangProfilePage" << "Assign proFile" << "Assign profile";
        QTest::newRow("restore") << "DMainWidget" << "Revert(&R)" << "Restore(&R)";
        QTest::newRow("snake") << "DDevicePage" << "Snack" << "Snake";
        QTest::newRow("be empty") << "DProfilePanel" << "Profile name can't empty" << "Profile name can't be empty";
        QTest::newRow("question mark") << "DChangeKeyPage" << QString::fromUtf8("Remap with key ？") << "Remap with key?";
        QTest::newRow("colon") << "DKeyWithAppPage" << QString::fromUtf8("App path：") << "App path: ";
        QTest::newRow("side keys differ") << "DMouseKeyPage" << "Mouse left side key-Go" << "Mouse side key: Forward";
        QTest::newRow("no chinese") << "DDevicePage" << QString::fromUtf8("测试按键") << "Test key";
        QTest::newRow("unchanged") << "DHomePage" << "Device not connected" << "Device not connected";
    }
    void englishCatalogueCorrectsTheSources()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, english);
        QtLinguist linguist;
        QVERIFY(linguist.setLanguage(QtLinguist::English));
        // The context is passed as Latin-1 and the source as UTF-8 bytes. This matches the char
        // pointers translate takes, and the full-width punctuation in some sources needs UTF-8.
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toUtf8().constData()), english);
    }

    void startLanguageWrittenBack_data()
    {
        // Each row gives what is stored, which catalogue to leave out, and which language the
        // start should end in.
        QTest::addColumn<QString>("stored");  // "none": no settings folder; "absent": folder, no key
        QTest::addColumn<QString>("missing");  // a catalogue left out of the translation folder
        QTest::addColumn<QString>("expected");  // "system": the system language
        QTest::newRow("first run") << "none" << "" << "system";
        QTest::newRow("key absent") << "absent" << "" << "system";
        QTest::newRow("-1") << "-1" << "" << "system";
        QTest::newRow("Japanese") << "4" << "" << "4";
        QTest::newRow("Japanese, catalogue gone") << "4" << "Japanese.qm" << "system";
        QTest::newRow("out of range") << "42" << "" << "system";
        QTest::newRow("zero") << "0" << "" << "system";
    }

    // A stored language that does not load would start the program in its
    // raw source texts: the system language takes over, said in one log line.
    void startLanguageWrittenBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, missing);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        // The UserConfig folder is created unless the row is "none", so "absent" has a folder but
        // no key.
        const QString data = tmp.path() + QStringLiteral("/data");
        if (stored != QLatin1String("none"))
            QVERIFY(QDir().mkpath(data + QStringLiteral("/UserConfig")));
        if (stored != QLatin1String("none") && stored != QLatin1String("absent"))
            writeSetting(data, QStringLiteral("Language/selectLanguageIndex"), stored.toInt());
        // The catalogues are copied into a private folder without the row's missing file. The
        // start step then cannot find that catalogue, while the real folder stays untouched.
        const QString catalogues = tmp.path() + QStringLiteral("/translation");
        QVERIFY(QDir().mkpath(catalogues));
        for (const QString& file : QDir(QtLinguist::translationFolder()).entryList({QStringLiteral("*.qm")})) {
            if (file != missing)
                QVERIFY(QFile::copy(QtLinguist::translationFolder() + file, catalogues + QLatin1Char('/') + file));
        }

        QtLinguist linguist(catalogues);
        // The code chosen from the system locale. It is what the start falls back to, and what it
        // writes back.
        const int system = linguist.defaultLanguage();
        const int want = expected == QLatin1String("system") ? system : expected.toInt();
        const dailyLogTest::Mark logged = dailyLogTest::mark();
        // selectStartLanguage returns the code it settled on and writes it into the settings file,
        // which the next check reads back.
        QCOMPARE(DAppllication::selectStartLanguage(&linguist, data), want);
        QSettings s(DAppllication::userSettingsFile(data), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Language/selectLanguageIndex")).toInt(), want);
        const QStringList lines = dailyLogTest::textsSince(logged).filter(QStringLiteral("not loaded"));
        bool numeric = false;
        // A fallback is logged only when a numeric stored value other than -1 fails to load. For
        // example, stored "42" converts with numeric true and 42 != -1, so one line is expected.
        // Stored "absent" converts to 0 with numeric false, and "-1" means the system language, so
        // both expect no line.
        const bool fellBack = expected == QLatin1String("system") && stored.toInt(&numeric) != -1 && numeric;
        QCOMPARE(lines.size(), fellBack ? 1 : 0);
        if (fellBack)
            QCOMPARE(lines.first(), QStringLiteral("Stored language %1 not loaded; using the system language %2")
                                        .arg(stored)
                                        .arg(system));
        // The language in use is the one written: its texts are translated.
        QCOMPARE(QCoreApplication::translate("DSettingsDia", "Settings"),
                 want == QtLinguist::Japanese ? QString::fromUtf8("設定") : QStringLiteral("Settings"));
    }

    // A start on a nearly full data disk left the user's QuorixConfig.ini at
    // 0 bytes, their isAutoStart=false gone (the window then made an
    // autostart entry), and said nothing. At every fill level, from no free
    // page to a few past the file's size, the file is now whole with the
    // language written back, or as it was with the system's reason said.
    void startOnANearlyFullDiskKeepsTheUsersSettings()
    {
        // The test mounts a small file system so it can fill it. Without root it is skipped.
        if (::geteuid() != 0)
            QSKIP("needs root to mount a file system of its own");
        // The file has autostart off and 120 notes of about 50 bytes, so it spans many pages, with
        // the language stored as -1.
        QByteArray before = "[AutoStart]\nisAutoStart=false\n\n[Mine]\n";
        for (int i = 0; i < 120; ++i)
            before += "note" + QByteArray::number(i) + "=" + QByteArray(40, 'm') + "\n";
        before += "\n[Language]\nselectLanguageIndex=-1\n";
        QtLinguist linguist;
        // after is the file as it should read once the start has written the system language in
        // place of -1.
        const QByteArray after = QByteArray(before).replace(
            "selectLanguageIndex=-1", "selectLanguageIndex=" + QByteArray::number(linguist.defaultLanguage()));
        // Free space runs from no page up to three pages more than the file needs, covering both
        // outcomes and the edge between them.
        for (int pages = 0; pages <= quorixtest::SmallDisk::pagesOf(before.size()) + 3; ++pages) {
            QTemporaryDir tmp;
            const QString data = tmp.path() + QStringLiteral("/data");
            const QString path = DAppllication::userSettingsFile(data);
            QVERIFY(QDir().mkpath(DAppllication::userSettingsFolder(data)));
            quorixtest::SmallDisk disk;
            QVERIFY(disk.mount(DAppllication::userSettingsFolder(data)));
            // The settings file is written first, then the disk is filled until only `pages` pages
            // are left free.
            QVERIFY(disk.put(QStringLiteral("QuorixConfig.ini"), before) && disk.fillBut(pages));
            const dailyLogTest::Mark logged = dailyLogTest::mark();
            QCOMPARE(DAppllication::selectStartLanguage(&linguist, data), linguist.defaultLanguage());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray now = file.readAll();
            const QStringList lines = dailyLogTest::textsSince(logged);
            const QString at = QStringLiteral("%1 pages free").arg(pages);
            // Only two results are accepted: the new text with nothing logged, or the old bytes
            // unchanged with one log line giving the path and ENOSPC, errno 28.
            if (now == after) {
                QCOMPARE(lines, QStringList());
            } else {
                QVERIFY2(now == before, qPrintable(at));
                QCOMPARE(lines, QStringList{QStringLiteral("User settings not written: %1 (%2)")
                                                .arg(path, QString::fromLocal8Bit(std::strerror(ENOSPC))
                                                               + QStringLiteral(" (errno 28)"))});
            }
            // Where the new text fits, it is there.
            QVERIFY2((now == after) == (pages >= quorixtest::SmallDisk::pagesOf(after.size())), qPrintable(at));
            // In either case, isAutoStart still reads false.
            QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("AutoStart/isAutoStart")).toBool(),
                     false);
        }
    }

    void trayStartRule_data()
    {
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<bool>("inTray");
        // The tray is chosen only when autostart is on and an argument contains AutoUp, matched
        // with case, even inside a longer word. "--autoup" does not count.
        QTest::newRow("autostarted") << true << QStringList{"/usr/bin/quorix", "--AutoUp"} << true;
        QTest::newRow("autostart off") << false << QStringList{"/usr/bin/quorix", "--AutoUp"} << false;
        QTest::newRow("lower case") << true << QStringList{"/usr/bin/quorix", "--autoup"} << false;
        QTest::newRow("no argument") << true << QStringList{"/usr/bin/quorix"} << false;
        QTest::newRow("word inside another") << true << QStringList{"/usr/bin/quorix", "xAutoUpx"} << true;
    }

    void trayStartRule()
    {
        QFETCH(bool, autoStart);
        QFETCH(QStringList, commandLine);
        QFETCH(bool, inTray);
        QCOMPARE(DAppllication::startsInTray(autoStart, commandLine), inTray);
    }

    // Each row gives the stored autostart ("absent" writes nothing), the arguments, whether a tray
    // exists, and whether the main window should end visible.
    void wholeStart_data()
    {
        QTest::addColumn<QString>("autoStart");  // "absent", "true", "false"
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("withTray");
        QTest::addColumn<bool>("visible");
        // The first-run defaults, written by the main window, turn autostart on.
        QTest::newRow("first run with the word") << "absent" << QStringList{"--AutoUp"} << true << false;
        // With no autostart key and no argument, the first-run window shows.
        QTest::newRow("first run") << "absent" << QStringList{} << true << true;
        QTest::newRow("started by the autostart entry") << "true" << QStringList{"--AutoUp"} << true << false;
        QTest::newRow("by hand with the word, autostart off") << "false" << QStringList{"--AutoUp"} << true << true;
        QTest::newRow("by hand, autostart on") << "true" << QStringList{} << true << true;
        QTest::newRow("lower-case word") << "true" << QStringList{"--autoup"} << true << true;
        // Hidden without a tray, the window could never be shown again.
        QTest::newRow("autostart entry, no tray") << "true" << QStringList{"--AutoUp"} << false << true;
    }

    void wholeStart()
    {
        QFETCH(QString, autoStart);
        QFETCH(QStringList, args);
        QFETCH(bool, withTray);
        QFETCH(bool, visible);
        QTemporaryDir home;
        // For "absent" the data folder is left empty, so the start runs as a first run.
        const ChildResult r = runStart(home, args, [&](const QString& data) {
            if (autoStart != QLatin1String("absent")) {
                QDir().mkpath(data + QStringLiteral("/UserConfig"));
                writeSetting(data, QStringLiteral("AutoStart/isAutoStart"), autoStart == QLatin1String("true"));
            }
        }, QStringLiteral("--child-start"), withTray);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The child reports all values as text, so they are compared as "0" or "1".
        QCOMPARE(r.values.value("mainWidgets"), QStringLiteral("1"));  // the start step finished once
        QCOMPARE(r.values.value("mainVisible"), visible ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(r.values.value("loginVisible"), QStringLiteral("0"));
        QCOMPARE(r.values.value("activation"), QStringLiteral("1"));
        QVERIFY(!r.values.value("language").isEmpty());
        QVERIFY(r.values.value("language") != QStringLiteral("-1"));
        QCOMPARE(r.values.value("crashBox"), QString());
        // A tray program: a dialog closed while the window is hidden must not
        // end it.
        QCOMPARE(r.values.value("quitOnLastWindow"), QStringLiteral("0"));
        // Whose dialog buttons the file-dialog test checks.
        QCOMPARE(r.values.value("dialogButtonStyle"), QStringLiteral("1"));
    }

    // A crash.pending notice is left in the crash folder before the start. The --child-start-crash
    // mode closes the box it brings up.
    void crashOfTheLastRunIsShownOnce()
    {
        QString dataFolder;
        QTemporaryDir home;
        const ChildResult r = runStart(home, {}, [&](const QString& data) {
            dataFolder = data;
            const QString folder = appPlatform::crashDumpFolder(data);
            QDir().mkpath(folder);
            QFile notice(folder + QStringLiteral("/crash.pending"));
            notice.open(QIODevice::WriteOnly);
            // The notice's content names a dump file.
            notice.write("2024_01_02_03_04_05.dmp");
        }, QStringLiteral("--child-start-crash"));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // The recorded box reads "title|text", with "Exe Crash" as its title.
        QVERIFY(r.values.value("crashBox").startsWith(QStringLiteral("Exe Crash|")));
        // In the language of the start-up: English here, from the English catalogue.
        QVERIFY(r.values.value("crashBox").contains(QStringLiteral("I'm very sorry for this crash!")));
        QCOMPARE(r.values.value("mainVisible"), QStringLiteral("1"));
        // The start did not wait for the box: the keyboards are open and the
        // box still stands when the start-up returns.
        QCOMPARE(r.values.value("crashBoxOpen"), QStringLiteral("1"));
        // The notice is gone after the start, so the next start does not show the box again.
        QVERIFY(!QFile::exists(appPlatform::crashDumpFolder(dataFolder) + QStringLiteral("/crash.pending")));
    }

    // The child chooses quit from the tray while the keyboard's start-up load is still waiting,
    // then runs exec.
    void quitChosenWhileStartUpWaitsEndsTheProgram()
    {
        QTemporaryDir home;
        const ChildResult r = runStart(home, {}, [](const QString&) {}, QStringLiteral("--child-quit-during-start"));
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY2(r.values.value("quitWhileLoadWaits") == QLatin1String("1"),
                 "the quit must come while the keyboard's start-up load still waits");
        QCOMPARE(r.values.value("exec"), QStringLiteral("0"));
    }
};

// The child modes are dispatched before any application object exists here, because each builds
// its own and a process may hold only one.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child-quit-during-start") == 0)
        return runChildQuitDuringStart(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "--child-start") == 0 || std::strcmp(argv[1], "--child-start-crash") == 0))
        return runChildStart(argc, argv, std::strcmp(argv[1], "--child-start-crash") == 0);
    QApplication app(argc, argv);
    // With this off, a window that a test closes cannot make the test runner's application quit.
    app.setQuitOnLastWindowClosed(false);
    TestFrameApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frame_app.moc"
