// A language switch at run time, through the settings dialog, re-translates
// the main window, the device page, the macro page and the home page at once;
// Arabic lays the window out right to left. Screenshots of the main window in
// Simplified Chinese and in Arabic go to <build>/artifacts/ for review.
#include "DDevicePage.h"
#include "DHomePage.h"
#include "DMacroPage.h"
#include "DMainWidget.h"
#include "programWindow.h"
#include "CbNotice.h"
#include "DSettingsDia.h"
#include "QtLinguist.h"
#include "deviceChangeManual.h"
#include "frameTestSupport.h"
#include "hidsim.h"
#include "testSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {


// The six captions compared for each language, one from every place a switch must reach.
struct Texts {
    QString home;       // main window: page button
    QString quit;       // main window: tray menu
    QString keyboard;   // device page: lighting zone button
    QString delay;      // macro page: delay caption
    QString tip;        // home page: no keyboard
    QString profiles;   // device page: the profile panel's title
};

Texts textsOf(DMainWidget& w)
{
    // Reads each caption fresh from the live widgets, so a call before and after a switch shows
    // whether it re-translated them; the quit text is the tray menu's last action.
    return {quorixtest::child<QPushButton>(&w, "pushButton_Home")->text(), w.trayMenu()->actions().last()->text(),
            quorixtest::child<QPushButton>(w.devicePage(), "pushButton_KeyboardLed")->text(),
            quorixtest::child<QLabel>(w.macroPage(), "label_10")->text(), quorixtest::child<QLabel>(w.homePage(), "label_Tip")->text(),
            quorixtest::child<QLabel>(w.devicePage(), "label_MacroGroup")->text()};
}

} // namespace

class TestFrameLanguage : public QObject
{
    Q_OBJECT
    QtLinguist m_linguist;

    // Each call builds a new program window; the result is reached through -> and get().
    quorixtest::ProgramWindow makeWindow()
    {
        return quorixtest::ProgramWindow(new ManualDeviceChangeSource);
    }

    // Picks a language in a settings dialog over the window, as the user does.
    void pick(DMainWidget& w, const QString& entry)
    {
        // A fresh dialog per pick; connecting its update signal to omUpdataAllUI is the path a
        // user's switch takes to re-translate the window. Setting the list's text drives the whole
        // switch before this returns, and the dialog is destroyed at the end of the helper.
        DSettingsDia dialog(&w);
        connect(&dialog, &DSettingsDia::sigUpdataAllUI, &w, &DMainWidget::omUpdataAllUI);
        quorixtest::child<QComboBox>(&dialog, "comboBox_Language")->setCurrentText(entry);
    }

    void screenshot(DMainWidget& w, const QString& name)
    {
        // mkpath comes first because save does not create folders; QVERIFY here returns only from
        // this helper, so a failed save is recorded but the caller goes on.
        QDir().mkpath(QStringLiteral(QUORIX_ARTIFACT_DIR));
        QVERIFY(w.grab().save(QStringLiteral(QUORIX_ARTIFACT_DIR "/mainwindow-%1.png").arg(name)));
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<hidStructInfo>>();
        qApp->setQuitOnLastWindowClosed(false);
        // The dialog switches languages through this function with the chosen code; routing it to
        // m_linguist gives every test the same translator.
        DSettingsDia::setLanguageSwitcher([this](int code) { return m_linguist.setLanguage(code); });
    }

    void init()
    {
        hidsim::reset();
        // Each test starts from a reset device simulator and stored settings with auto-start and
        // close-to-tray off.
        writeUserSettings({{"AutoStart/isAutoStart", false}, {"CloseToTray/isCloseToTray", false}});
    }

    void switchRetranslatesEveryPage_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("code");
        // The expected captions in Texts order; code is the value the entry must store under
        // Language/selectLanguageIndex, e.g. 1 for Simplified Chinese. The trailing space in each
        // profile title is part of the translated text.
        QTest::addColumn<QStringList>("expected"); // home, quit, keyboard, delay, tip, profiles
        QTest::newRow("simplified chinese") << QString::fromUtf8("简体中文") << 1
                                            << QStringList{QString::fromUtf8("首页"), QString::fromUtf8("退出(&Q)"),
                                                           QString::fromUtf8("键盘"), QString::fromUtf8("延时设置"),
                                                           QString::fromUtf8("设备未连接"), QString::fromUtf8("配置文件组 ")};
        QTest::newRow("russian") << QString::fromUtf8("Русский") << 6
                                 << QStringList{QString::fromUtf8("ГЛАВНАЯ"), QString::fromUtf8("Выход(&Q)"),
                                                QString::fromUtf8("Клавиатура"), QString::fromUtf8("Настройка задержки"),
                                                QString::fromUtf8("Устройство не подключено"),
                                                QString::fromUtf8("Группа профилей ")};
        QTest::newRow("spanish") << QString::fromUtf8("Español") << 8
                                 << QStringList{"INICIO", "Salir(&Q)", "Teclado", QString::fromUtf8("Ajuste de retardo"),
                                                "Dispositivo no conectado", "Grupo de perfiles "};
    }
    void switchRetranslatesEveryPage()
    {
        QFETCH(QString, entry);
        QFETCH(int, code);
        QFETCH(QStringList, expected);
        auto w = makeWindow();
        // An empty device list makes the home page show its no-device tip, the text compared as
        // tip.
        w->homePage()->updateDeviceList({});

        // Starts from English, whatever a previous row left, so the switch under test must change
        // every caption.
        pick(*w, QStringLiteral("English"));
        const Texts english = textsOf(*w);
        QCOMPARE(english.home, QStringLiteral("HOME"));
        QCOMPARE(english.tip, QStringLiteral("Device not connected"));

        pick(*w, entry);
        QCOMPARE(userSetting("Language/selectLanguageIndex").toInt(), code);
        const Texts now = textsOf(*w);
        QCOMPARE((QStringList{now.home, now.quit, now.keyboard, now.delay, now.tip, now.profiles}), expected);
        // The title stays the company name in every language, and these languages keep the
        // left-to-right layout.
        QCOMPARE(w->windowTitle(), w->companyName());
        QCOMPARE(qApp->layoutDirection(), Qt::LeftToRight);

        // Only the Simplified Chinese row shows the window and saves screenshots of it and of a
        // settings dialog; the other rows check texts alone.
        if (code == 1) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            screenshot(*w, QStringLiteral("Zh_SM"));
            DSettingsDia dialog(w.get());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(quorixtest::child<QLabel>(&dialog, "label_Title")->text(), QString::fromUtf8("设置"));
            QVERIFY(dialog.grab().save(QStringLiteral(QUORIX_ARTIFACT_DIR "/settings-Zh_SM.png")));
        }
        // Switches back so the next row begins in English.
        pick(*w, QStringLiteral("English"));
        QCOMPARE(textsOf(*w).home, QStringLiteral("HOME"));
    }

    // With one catalogue missing, choosing its language leaves the window,
    // the list and the stored choice on the language in use, and says so.
    void missingCatalogueKeepsTheLanguageInUse()
    {
        QTemporaryDir folder;
        // Copies every catalogue but Russian, so a translator built on this folder lacks exactly
        // one language.
        for (const QString& file : QDir(QtLinguist::translationFolder()).entryList({QStringLiteral("*.qm")})) {
            if (file != QLatin1String("Russian.qm"))
                QVERIFY(QFile::copy(QtLinguist::translationFolder() + file, folder.filePath(file)));
        }
        QtLinguist linguist(folder.path());
        // The dialog now switches through the local translator; the guard points it back at
        // m_linguist when the test leaves, also when a QCOMPARE returns early.
        DSettingsDia::setLanguageSwitcher([&linguist](int code) { return linguist.setLanguage(code); });
        const auto restore = qScopeGuard(
            [this] { DSettingsDia::setLanguageSwitcher([this](int code) { return m_linguist.setLanguage(code); }); });
        auto w = makeWindow();
        pick(*w, QString::fromUtf8("日本語"));
        const Texts japanese = textsOf(*w);
        QCOMPARE(japanese.tip, QString::fromUtf8("デバイスが接続されていません"));

        DSettingsDia dialog(w.get());
        connect(&dialog, &DSettingsDia::sigUpdataAllUI, w.get(), &DMainWidget::omUpdataAllUI);
        auto* list = quorixtest::child<QComboBox>(&dialog, "comboBox_Language");
        QCOMPARE(list->currentText(), QString::fromUtf8("日本語"));
        // Russian has no catalogue here, so this choice must fail: the checks below expect the
        // window's tip unchanged, the list back on Japanese, the stored index still Japanese and
        // the notice shown.
        list->setCurrentText(QString::fromUtf8("Русский"));
        QCOMPARE(textsOf(*w).tip, japanese.tip);
        QCOMPARE(list->currentText(), QString::fromUtf8("日本語"));
        QCOMPARE(userSetting("Language/selectLanguageIndex").toInt(), int(QtLinguist::Japanese));
        QVERIFY(!dialog.notice()->isHidden());
        // Said in the language still on screen.
        QCOMPARE(dialog.notice()->text(),
                 QCoreApplication::translate("DSettingsDia", "The language could not be loaded"));
        QVERIFY(dialog.notice()->text() != QStringLiteral("The language could not be loaded"));
    }

    // Arabic has no entry in the list; the system locale chooses it.
    void arabicLaysOutRightToLeft()
    {
        auto w = makeWindow();
        // Arabic is set on the translator directly, as the list has no entry for it, and
        // omUpdataAllUI then applies it; QTRY_COMPARE keeps running events until the direction
        // changes.
        QVERIFY(m_linguist.setLanguage(QtLinguist::Arabic));
        w->omUpdataAllUI();
        QTRY_COMPARE(qApp->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(quorixtest::child<QLabel>(w->homePage(), "label_Tip")->text(), QString::fromUtf8("الجهاز غير متصل"));
        w->homePage()->updateDeviceList({});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // After showing, the window's own direction must follow the application's.
        QTRY_COMPARE(w->layoutDirection(), Qt::RightToLeft);
        screenshot(*w, QStringLiteral("Arabic"));

        // Restores English and waits for left-to-right, so later tests do not run mirrored.
        QVERIFY(m_linguist.setLanguage(QtLinguist::English));
        QTRY_COMPARE(qApp->layoutDirection(), Qt::LeftToRight);
    }
};

QTEST_MAIN(TestFrameLanguage)
#include "test_frame_language.moc"
