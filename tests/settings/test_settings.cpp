// The settings dialog and the firmware information dialog, offscreen: the
// switches and the language written at once (and their failures said), the
// autostart entry under a temporary XDG_CONFIG_HOME, the About page and its
// link, the title logo, and the firmware rows.
#include "CbNotice.h"
#include "DDataManager.h"
#include "DFirwareInfoShow.h"
#include "DSettingsDia.h"
#include "appLauncher.h"
#include "appPlatformAutostart.h"

#include "dailyLogTestSupport.h"
#include "smallDisk.h"
#include "testSupport.h"
#include "urlCatcher.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString settingsPath()
{
    return DDataManager::instance()->userConfigDir() + QStringLiteral("/QuorixConfig.ini");
}

void writeSettings(const QVariantMap& values)
{
    QFile::remove(settingsPath());
    QSettings s(settingsPath(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
}

QVariant stored(const QString& key)
{
    QSettings s(settingsPath(), QSettings::IniFormat);
    return s.value(key);
}


// WCAG contrast of two colours.
double contrast(const QColor& a, const QColor& b)
{
    const auto lum = [](const QColor& c) {
        const auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in a rectangle of an image: its most common
// colour is the background, the pixel furthest from it the text.
double textContrast(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

// Keeps the firmware dialog from blocking: records it instead of running it.
class TestSettingsDia : public DSettingsDia
{
public:
    using DSettingsDia::DSettingsDia;
    int runs = 0;
    QStringList rows;

protected:
    void runFirmwareDialog(QDialog* dialog) override
    {
        ++runs;
        rows.clear();
        for (auto* label : dialog->findChildren<QLabel*>(QStringLiteral("label_HidInfo")))
            rows << label->text();
    }
};

QStringList rowTexts(DFirwareInfoShow& dialog)
{
    QStringList texts;
    auto* layout = quorixtest::child<QVBoxLayout>(&dialog, "verticalLayout_17");
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* row = qobject_cast<DFirwareInfoItem*>(layout->itemAt(i)->widget()))
            texts << quorixtest::child<QLabel>(row, "label_HidInfo")->text() + QLatin1Char('|')
                         + quorixtest::child<QLabel>(row, "label_DataTimeInfo")->text();
    }
    return texts;
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;
    QList<int> m_switchedTo;
    bool m_switchAnswer = true;

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        DSettingsDia::setLanguageSwitcher([this](int code) {
            m_switchedTo << code;
            return m_switchAnswer;
        });
    }

    void init()
    {
        QFile::remove(settingsPath());
        QDir(settingsPath()).removeRecursively();
        QFile::remove(appPlatform::autostartEntryPath(QCoreApplication::applicationName()));
        QDir(m_config.filePath(QStringLiteral("autostart"))).removeRecursively();
        QFile::remove(m_config.filePath(QStringLiteral("autostart")));
        m_switchedTo.clear();
        m_switchAnswer = true;
    }

    void languageTextGivesCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("simplified") << QString::fromUtf8("简体中文") << 1;
        QTest::newRow("traditional") << QString::fromUtf8("繁體中文") << 2;
        QTest::newRow("english") << "English" << 3;
        QTest::newRow("japanese") << QString::fromUtf8("日本語") << 4;
        QTest::newRow("korean") << QString::fromUtf8("한국어") << 5;
        QTest::newRow("russian") << QString::fromUtf8("Русский") << 6;
        QTest::newRow("spanish") << QString::fromUtf8("Español") << 8;
        QTest::newRow("arabic") << QString::fromUtf8("العربية") << 7;
        QTest::newRow("contains english") << "English (UK)" << 3;
        QTest::newRow("case matters") << "english" << 1;
        QTest::newRow("unknown") << "Deutsch" << 1;
        QTest::newRow("empty") << "" << 1;
    }
    void languageTextGivesCode()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(DSettingsDia::languageCodeForText(text), code);
    }

    void windowTitleIsTheDialogsOwn()
    {
        DSettingsDia dia;
        QCOMPARE(dia.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(dia.windowTitle(), quorixtest::child<QLabel>(&dia, "label_Title")->text());
    }

    // Every entry of the open language list is readable (WCAG AA, 4.5:1).
    void languageListIsReadable()
    {
        DSettingsDia dia;
        dia.show();
        auto* box = quorixtest::child<QComboBox>(&dia, "comboBox_Language");
        QVERIFY(textContrast(box->grab().toImage(), box->rect().adjusted(2, 2, -24, -2)) >= 4.5);
        box->showPopup();
        QAbstractItemView* view = box->view();
        QVERIFY(quorixtest::waitUntil([&] { return view->isVisible(); }));
        const QImage image = view->viewport()->grab().toImage();
        for (int row = 0; row < box->count(); ++row) {
            if (row == box->currentIndex())
                continue;
            const QRect rect = view->visualRect(box->model()->index(row, 0)).intersected(image.rect());
            if (rect.isEmpty())
                continue;
            const double c = textContrast(image, rect);
            QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(box->itemText(row)).arg(c)));
        }
        box->hidePopup();
    }

    void firstOpeningShowsDefaultsAndWritesNothing()
    {
        DSettingsDia dia;
        QCOMPARE(dia.size(), QSize(700, 450));
        QVERIFY(dia.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!quorixtest::child<QCheckBox>(&dia, "checkBox_AutoStart")->isChecked());
        QVERIFY(!quorixtest::child<QCheckBox>(&dia, "checkBox_Minimize")->isChecked());
        QVERIFY(!quorixtest::child<QCheckBox>(&dia, "checkBox_Close")->isChecked());
        QVERIFY(quorixtest::child<QCheckBox>(&dia, "checkBox_Minimize")->isHidden());
        QVERIFY(quorixtest::child<QFrame>(&dia, "frame_6")->isHidden());
        QVERIFY(quorixtest::child<QFrame>(&dia, "frame_15")->isHidden());
        QCOMPARE(quorixtest::child<QComboBox>(&dia, "comboBox_Language")->currentText(), QString::fromUtf8("简体中文"));
        QCOMPARE(quorixtest::child<QComboBox>(&dia, "comboBox_Language")->count(), 7);
        QVERIFY(quorixtest::child<QPushButton>(&dia, "pushButton_General")->isChecked());
        QCOMPARE(quorixtest::child<QStackedWidget>(&dia, "stackedWidget")->currentWidget()->objectName(), QStringLiteral("page_Settings"));
        QVERIFY(!QFile::exists(settingsPath()));
        QVERIFY(m_switchedTo.isEmpty());
    }

    void storedLanguageSelectsItsEntry_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("2") << QVariant(2) << QString::fromUtf8("繁體中文");
        QTest::newRow("3") << QVariant(3) << "English";
        QTest::newRow("4") << QVariant(4) << QString::fromUtf8("日本語");
        QTest::newRow("5") << QVariant(5) << QString::fromUtf8("한국어");
        QTest::newRow("6") << QVariant(6) << QString::fromUtf8("Русский");
        QTest::newRow("8") << QVariant(8) << QString::fromUtf8("Español");
        QTest::newRow("7 arabic") << QVariant(7) << QString::fromUtf8("العربية");
        QTest::newRow("-1") << QVariant(-1) << QString::fromUtf8("简体中文");
        QTest::newRow("not a number") << QVariant("abc") << QString::fromUtf8("简体中文");
    }
    void storedLanguageSelectsItsEntry()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        writeSettings({{"Language/selectLanguageIndex", stored}});
        DSettingsDia dia;
        QCOMPARE(quorixtest::child<QComboBox>(&dia, "comboBox_Language")->currentText(), shown);
        QVERIFY(m_switchedTo.isEmpty());
        QCOMPARE(::stored("Language/selectLanguageIndex"), stored);
    }

    // Arabic comes only from the system locale: while it is active the list
    // names it, beside the seven choices, and picking it again keeps Arabic.
    void arabicIsShownWhileActive()
    {
        const QString arabic = QString::fromUtf8("العربية");
        writeSettings({{"Language/selectLanguageIndex", 7}});
        DSettingsDia dia;
        auto* list = quorixtest::child<QComboBox>(&dia, "comboBox_Language");
        QCOMPARE(list->currentText(), arabic);
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        QCOMPARE(entries.mid(0, 7), (QStringList{QString::fromUtf8("简体中文"), "English", QString::fromUtf8("繁體中文"),
                                                 QString::fromUtf8("한국어"), QString::fromUtf8("Русский"),
                                                 QString::fromUtf8("日本語"), QString::fromUtf8("Español")}));
        QVERIFY(m_switchedTo.isEmpty());

        // Simplified Chinese is one click away, not already current.
        list->setCurrentText(QString::fromUtf8("简体中文"));
        QCOMPARE(m_switchedTo, QList<int>{1});
        QCOMPARE(stored("Language/selectLanguageIndex").toInt(), 1);
        list->setCurrentText(arabic);
        QCOMPARE(m_switchedTo, (QList<int>{1, 7}));
        QCOMPARE(stored("Language/selectLanguageIndex").toInt(), 7);
    }

    // The dialog made a settings object of QuorixConfig.ini, which opened a
    // FIFO put there and waited for a writer for good. It shows the switches
    // off and the FIFO stays as it stands. Held longer than a dialog ever
    // takes, the test ends by the alarm. It showed Simplified Chinese while
    // the program ran in English, and a switch on after its save had failed:
    // it shows what is in force, the language the program runs in and the
    // switch as the program reads it, off, with no autostart entry made.
    void aFifoAtTheSettingsFileHoldsNothing()
    {
        QVERIFY(::mkfifo(QFile::encodeName(settingsPath()).constData(), 0600) == 0);
        DSettingsDia::setLanguageInForce(3);
        const auto inForceSaid = qScopeGuard([] { DSettingsDia::setLanguageInForce(-1); });
        ::alarm(60);
        {
            DSettingsDia dia;
            QVERIFY(!quorixtest::child<QCheckBox>(&dia, "checkBox_AutoStart")->isChecked());
            QVERIFY(!quorixtest::child<QCheckBox>(&dia, "checkBox_Close")->isChecked());
            QCOMPARE(quorixtest::child<QComboBox>(&dia, "comboBox_Language")->currentText(), QStringLiteral("English"));
            for (const char* name : {"checkBox_Close", "checkBox_AutoStart"}) {
                auto* box = dia.findChild<QCheckBox*>(QLatin1String(name));
                box->click();
                QCOMPARE(dia.notice()->text(), QStringLiteral("Set config failed"));
                QVERIFY2(!box->isChecked(), name);
            }
            QVERIFY(!QFile::exists(appPlatform::autostartEntryPath(QCoreApplication::applicationName())));
        }
        ::alarm(0);
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(settingsPath()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        QFile::remove(settingsPath());
    }

    void storedSwitchesAreShown()
    {
        writeSettings({{"AutoStart/isAutoStart", true}, {"CloseToTray/isCloseToTray", true}});
        DSettingsDia dia;
        QVERIFY(quorixtest::child<QCheckBox>(&dia, "checkBox_AutoStart")->isChecked());
        QVERIFY(quorixtest::child<QCheckBox>(&dia, "checkBox_Close")->isChecked());
        QVERIFY(!quorixtest::child<QCheckBox>(&dia, "checkBox_Minimize")->isChecked());
    }

    void autostartEntryAppearsAndDisappears()
    {
        DSettingsDia dia;
        dia.show();
        auto* box = quorixtest::child<QCheckBox>(&dia, "checkBox_AutoStart");
        const QString entry = appPlatform::autostartEntryPath(QCoreApplication::applicationName());
        QVERIFY(entry.startsWith(m_config.path()));

        box->click();
        QCOMPARE(stored("AutoStart/isAutoStart"), QVariant(true));
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"") + QCoreApplication::applicationFilePath()
                               + QStringLiteral("\" \"--AutoUp\"\n")),
                 qPrintable(text));
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config success"));
        // Centred on the dialog (a pixel of rounding either way).
        QVERIFY((dia.notice()->geometry().center() - dia.rect().center()).manhattanLength() <= 2);

        box->click();
        QCOMPARE(stored("AutoStart/isAutoStart"), QVariant(false));
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config success"));

        // Switching off with no entry left is still a success.
        box->click();
        QFile::remove(entry);
        box->click();
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config success"));
    }

    void switchesAreWrittenAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("close") << "checkBox_Close" << "CloseToTray/isCloseToTray";
        QTest::newRow("minimize") << "checkBox_Minimize" << "MinimizeToTray/isMinimizeToTray";
    }
    void switchesAreWrittenAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        DSettingsDia dia;
        auto* check = dia.findChild<QCheckBox*>(box);
        check->setVisible(true);
        check->click();
        QCOMPARE(stored(key), QVariant(true));
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config success"));
        check->click();
        QCOMPARE(stored(key), QVariant(false));
    }

    // A settings file that cannot be written, or an autostart entry that
    // cannot be made, is said as a failure, never as a success.
    void failedWritesAreReported_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("blockSettings");
        QTest::addColumn<bool>("blockAutostart");
        QTest::newRow("close, settings blocked") << "checkBox_Close" << true << false;
        QTest::newRow("autostart, settings blocked") << "checkBox_AutoStart" << true << false;
        QTest::newRow("autostart, entry blocked") << "checkBox_AutoStart" << false << true;
    }
    void failedWritesAreReported()
    {
        QFETCH(QString, box);
        QFETCH(bool, blockSettings);
        QFETCH(bool, blockAutostart);
        DSettingsDia dia;
        // A folder where the file should be, or a file where the folder should
        // be: nothing can be written there, whoever runs the test.
        if (blockSettings)
            QVERIFY(QDir().mkpath(settingsPath()));
        if (blockAutostart) {
            QFile blocker(m_config.filePath(QStringLiteral("autostart")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        dia.findChild<QCheckBox*>(box)->click();
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config failed"));
    }

    // A failure is said for the click that failed only: once the file can be
    // written again, the next click writes it and says so.
    void aFailedWriteDoesNotFailLaterOnes()
    {
        DSettingsDia dia;
        QVERIFY(QDir().mkpath(settingsPath()));
        auto* close = quorixtest::child<QCheckBox>(&dia, "checkBox_Close");
        close->click();
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config failed"));

        QVERIFY(QDir(settingsPath()).removeRecursively());
        close->click();
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config success"));
        QCOMPARE(stored("CloseToTray/isCloseToTray"), QVariant(close->isChecked()));
        quorixtest::child<QCheckBox>(&dia, "checkBox_AutoStart")->click();
        QCOMPARE(dia.notice()->text(), QStringLiteral("Set config success"));
        QCOMPARE(stored("AutoStart/isAutoStart"), QVariant(true));
    }

    // A switch on a nearly full data disk could empty or cut the user's
    // QuorixConfig.ini. At every fill level, from no free page to a few past
    // the file's size, the file is now whole with the switch on, or as it
    // was, said as a failure, with the switch shown as it is in force.
    void aSwitchOnANearlyFullDiskKeepsTheFileWholeOrAsItWas()
    {
        if (::geteuid() != 0)
            QSKIP("needs root to mount a file system of its own");
        QByteArray before = "[CloseToTray]\nisCloseToTray=false\n\n[Mine]\n";
        for (int i = 0; i < 150; ++i)
            before += "note" + QByteArray::number(i) + "=" + QByteArray(40, 'm') + "\n";
        const QByteArray after = QByteArray(before).replace("isCloseToTray=false", "isCloseToTray=true");
        const QString folder = QFileInfo(settingsPath()).absolutePath();
        for (int pages = 0; pages <= quorixtest::SmallDisk::pagesOf(before.size()) + 3; ++pages) {
            const QString at = QStringLiteral("%1 pages free").arg(pages);
            quorixtest::SmallDisk disk;
            QVERIFY(disk.mount(folder));
            QVERIFY(disk.put(QStringLiteral("QuorixConfig.ini"), before) && disk.fillBut(pages));
            DSettingsDia dia;
            auto* close = quorixtest::child<QCheckBox>(&dia, "checkBox_Close");
            const dailyLogTest::Mark logged = dailyLogTest::mark();
            close->click();
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray now = file.readAll();
            const bool written = now == after;
            QVERIFY2(written || now == before, qPrintable(at));
            QVERIFY2(written == (pages >= quorixtest::SmallDisk::pagesOf(after.size())), qPrintable(at));
            QCOMPARE(close->isChecked(), written);
            QCOMPARE(dia.notice()->text(), written ? QStringLiteral("Set config success") : QStringLiteral("Set config failed"));
            const QStringList lines = dailyLogTest::textsSince(logged);
            if (written)
                QCOMPARE(lines, QStringList());
            else
                QCOMPARE(lines, QStringList{QStringLiteral("User settings not written: %1 (%2)")
                                                .arg(settingsPath(), QString::fromLocal8Bit(std::strerror(ENOSPC))
                                                                         + QStringLiteral(" (errno 28)"))});
        }
    }

    void languageIsStoredThenSwitched_data()
    {
        QTest::addColumn<bool>("switched");
        QTest::newRow("switch works") << true;
        QTest::newRow("switch fails") << false;
    }
    // Only a language that loaded is stored and listed; one that did not is
    // said, and the list and the file keep the language still on screen.
    void languageIsStoredThenSwitched()
    {
        QFETCH(bool, switched);
        writeSettings({{"Language/selectLanguageIndex", 3}});
        m_switchAnswer = switched;
        DSettingsDia dia;
        QSignalSpy updated(&dia, &DSettingsDia::sigUpdataAllUI);
        auto* list = quorixtest::child<QComboBox>(&dia, "comboBox_Language");
        QCOMPARE(list->currentText(), QStringLiteral("English"));
        list->setCurrentText(QString::fromUtf8("Русский"));
        QCOMPARE(m_switchedTo, QList<int>{6});
        QCOMPARE(stored("Language/selectLanguageIndex").toInt(), switched ? 6 : 3);
        QCOMPARE(list->currentText(), switched ? QString::fromUtf8("Русский") : QStringLiteral("English"));
        QCOMPARE(updated.count(), switched ? 1 : 0);
        QCOMPARE(quorixtest::child<QComboBox>(&dia, "comboBox_Theme")->count(), 1);
        QCOMPARE(dia.notice()->isHidden(), switched);
        if (!switched)
            QCOMPARE(dia.notice()->text(), QStringLiteral("The language could not be loaded"));

        // The next choice that loads is stored as usual.
        m_switchAnswer = true;
        list->setCurrentText(QString::fromUtf8("Español"));
        QCOMPARE(stored("Language/selectLanguageIndex").toInt(), 8);
        QCOMPARE(m_switchedTo, (QList<int>{6, 8}));
        QCOMPARE(updated.count(), switched ? 2 : 1);
    }

    void aboutPageComesFromTheBuiltInSettings()
    {
        DSettingsDia dia;
        dia.show();
        quorixtest::child<QPushButton>(&dia, "pushButton_About")->click();
        QCOMPARE(quorixtest::child<QStackedWidget>(&dia, "stackedWidget")->currentWidget()->objectName(), QStringLiteral("page_TipInfo"));
        QCOMPARE(quorixtest::child<QLabel>(&dia, "label_AppName")->text(), QStringLiteral("QUORIX"));
        QCOMPARE(quorixtest::child<QLabel>(&dia, "label_AppVersion")->text(), QStringLiteral("V_" QUORIX_VERSION)); // the package's version
        QVERIFY(quorixtest::child<QLabel>(&dia, "label_Copyright")->text().startsWith(QStringLiteral("Copyright")));
        auto* link = quorixtest::child<QLabel>(&dia, "label_Link");
        QVERIFY(link->isVisible());
        QVERIFY(link->text().contains(QStringLiteral("href=\"Company|QUORIX|\"")));
        QCOMPARE(dia.companyLink(), QStringLiteral("https://quorix.example.org"));

        // Whatever target the label reports, the company link is opened, by
        // the launcher that starts programs through the launch helper, not by
        // Qt's own.
        struct : appLauncher {
            bool openUrl(const QUrl& url) override
            {
                urls << url;
                return true;
            }
            QList<QUrl> urls;
        } launcher;
        dia.setLauncher(&launcher);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        emit link->linkActivated(QStringLiteral("Company|QUORIX|"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(launcher.urls, QList<QUrl>{QUrl(QStringLiteral("https://quorix.example.org"))});
        QVERIFY(catcher.urls.isEmpty());

        quorixtest::child<QPushButton>(&dia, "pushButton_General")->click();
        QCOMPARE(quorixtest::child<QStackedWidget>(&dia, "stackedWidget")->currentWidget()->objectName(), QStringLiteral("page_Settings"));
    }

    void closeButtonSignalsThenCloses()
    {
        DSettingsDia dia;
        dia.show();
        QSignalSpy closing(&dia, &DSettingsDia::sigSettingsWindowClose);
        quorixtest::child<QPushButton>(&dia, "pushButton_Close")->click();
        QCOMPARE(closing.count(), 1);
        QVERIFY(!dia.isVisible());
    }

    void onlyALeftDoubleClickOnTheLogoOpensTheFirmware()
    {
        TestSettingsDia dia;
        dia.setFirmwareInfoMap({{"1-FW one", "Mar 26 2020,20:50:50"}, {"2-FW two", "Apr 1 2021,10:00:00"}});
        dia.show();
        auto* logo = quorixtest::child<QFrame>(&dia, "frame_Logo");
        QTest::mouseClick(logo, Qt::LeftButton);
        QTest::mouseDClick(logo, Qt::RightButton);
        QCOMPARE(dia.runs, 0);
        QTest::mouseDClick(logo, Qt::LeftButton);
        QCOMPARE(dia.runs, 1);
        QCOMPARE(dia.rows, (QStringList{"FW one", "FW two"}));

        dia.setFirmwareInfoMap({});
        QTest::mouseDClick(logo, Qt::LeftButton);
        QCOMPARE(dia.runs, 2);
        QVERIFY(dia.rows.isEmpty());
    }

    void firmwareRows_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty") << QStringList() << QStringList();
        QTest::newRow("first hyphen only") << QStringList{"3-AB-CD"} << QStringList{"AB-CD|d:3-AB-CD"};
        QTest::newRow("no hyphen") << QStringList{"PLAIN"} << QStringList{"PLAIN|d:PLAIN"};
        QTest::newRow("text order") << QStringList{"2-b", "10-c", "1-a"}
                                    << QStringList{"a|d:1-a", "c|d:10-c", "b|d:2-b"};
        QTest::newRow("markup is text") << QStringList{"1-<b>x</b>"} << QStringList{"<b>x</b>|d:1-<b>x</b>"};
    }
    void firmwareRows()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, rows);
        QMap<QString, QString> map;
        for (const QString& k : keys)
            map.insert(k, QStringLiteral("d:") + k);
        DFirwareInfoShow dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Firmware Info"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        dialog.loadFirmwareInfo(map);
        QCOMPARE(rowTexts(dialog), rows);
        // A second load replaces the rows; the closing spacer stays last.
        dialog.loadFirmwareInfo(map);
        QCOMPARE(rowTexts(dialog), rows);
        auto* layout = quorixtest::child<QVBoxLayout>(&dialog, "verticalLayout_17");
        QCOMPARE(layout->count(), rows.size() + 1);
        QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
        for (auto* label : dialog.findChildren<QLabel*>(QStringLiteral("label_HidInfo")))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // The firmware dialog is a window of its own over the settings dialog:
    // the close button the settings dialog has, and a background of its own
    // wherever its rows and title bar leave room.
    void firmwareDialogHasACloseButtonAndItsOwnBackground()
    {
        DSettingsDia settings;
        settings.show();
        quorixtest::child<QPushButton>(&settings, "pushButton_About")->click();
        DFirwareInfoShow dialog(&settings);
        dialog.loadFirmwareInfo({{QStringLiteral("1-AB"), QStringLiteral("Mar 1")}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* close = quorixtest::child<QPushButton>(&dialog, "pushButton_Close");
        QVERIFY(close->isVisible());
        QCOMPARE(close->styleSheet(), quorixtest::child<QPushButton>(&settings, "pushButton_Close")->styleSheet());
        QCOMPARE(close->size(), QSize(20, 20));
        QVERIFY(!close->toolTip().isEmpty());

        // Its edge all round is its own, apart from the page below, whose
        // background is the dialog's.
        const QImage image = dialog.grab().toImage();
        const QRgb edge = qRgb(90, 90, 90);
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(image.pixel(x, 0), edge);
            QCOMPARE(image.pixel(x, image.height() - 1), edge);
        }
        for (int y = 0; y < image.height(); ++y) {
            QCOMPARE(image.pixel(0, y), edge);
            QCOMPARE(image.pixel(image.width() - 1, y), edge);
        }
        QCOMPARE(image.pixel(image.width() / 2, image.height() - 3), qRgb(35, 35, 35));

        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::mouseClick(close, Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    // The firmware texts are Latin; in a right-to-left language the rows
    // still start at the right, as the dialog does.
    void firmwareRowsFollowTheLayoutDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void firmwareRowsFollowTheLayoutDirection()
    {
        QFETCH(Qt::LayoutDirection, direction);
        DFirwareInfoShow dialog;
        dialog.setLayoutDirection(direction);
        dialog.resize(500, 300);
        dialog.loadFirmwareInfo({{QStringLiteral("1-AB"), QStringLiteral("Mar 1")}});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* name : {"label_HidInfo", "label_DataTimeInfo"}) {
            auto* label = quorixtest::child<QLabel>(&dialog, name);
            // As drawn in the dialog, over the list's dark background.
            const QImage image = dialog.grab(QRect(label->mapTo(&dialog, QPoint()), label->size())).toImage();
            // The columns where the (light) text is drawn.
            int first = image.width(), last = -1;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (qGray(image.pixel(x, y)) > 120) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            QVERIFY2(last >= 0, name);
            if (direction == Qt::LeftToRight)
                QVERIFY2(last < image.width() / 2, name);
            else
                QVERIFY2(first > image.width() / 2, name);
        }
    }
};

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
