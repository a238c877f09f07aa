// The settings dialog's logic: reading and writing the user switches, the
// autostart entry, the language switch and the About page.
#include "DSettingsDia.h"

#include "CbNotice.h"
#include "DDataManager.h"
#include "DFirwareInfoShow.h"
#include "DSettingsDiaForm.h"
#include "appLauncher.h"
#include "appPlatformAutostart.h"
#include "diagnostics.h"

#include <QButtonGroup>
#include <QMouseEvent>
#include <QSettings>
#include <QUrl>

namespace {

// A resource file of built-in About texts. loadAboutInfo falls back to a built-in text for each
// key the file lacks.
const char kDefaultsFile[] = ":/images/configDir/QuorixDefaultConfig.ini";
const char kBuiltInCompanyLink[] = "https://quorix.example.org";

// Listed only while Arabic, which the system locale chose, is active.
QString arabicEntry()
{
    return QString::fromUtf8("العربية");
}

// A function-local static shared by every dialog. setLanguageSwitcher replaces it for all later
// changes. While it is empty, every language choice fails and is put back.
DSettingsDia::LanguageSwitcher& languageSwitcher()
{
    static DSettingsDia::LanguageSwitcher switcher;
    return switcher;
}

bool readFlag(const QSettings& s, const QString& key)
{
    // A key that is missing reads as off.
    return s.contains(key) && s.value(key, false).toBool();
}

// The code of the language the program runs in; -1 while nobody said.
int& languageInForce()
{
    // A function-local static shared by every dialog, so a code set before a dialog exists is
    // still seen by it.
    static int code = -1;
    return code;
}

} // namespace

DSettingsDia::DSettingsDia(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_DSettingsDia)
{
    // setupUi also connects the on_ slots by name, so from here on the combo boxes' signals reach
    // this dialog.
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(700, 450);
    ui->frame_6->hide();

    // Both logos get the same image, replacing the form's own logo styles.
    const QString logo = QStringLiteral("QFrame{border-image: url(%1);}").arg(QStringLiteral(":/images/quorixLogo.png"));
    ui->frame_Logo->setStyleSheet(logo);
    ui->frame_CompanyLogo->setStyleSheet(logo);

    // Centers the dialog over its parent. Example: a 1000x700 parent at (100,100) puts this
    // 700x450 dialog at (250,225).
    if (parent)
        move(parent->pos() + QPoint((parent->width() - width()) / 2, (parent->height() - height()) / 2));

    m_notice = new CbNotice(this);
    m_notice->setFontPixelSize(16);

    m_strKorean = QString::fromUtf8("한국어");
    m_strRussian = QString::fromUtf8("Русский");
    m_strSpanish = QString::fromUtf8("Español");

    m_strConfigPath = DDataManager::instance()->userConfigDir() + QStringLiteral("/QuorixConfig.ini");

    ui->frame_15->hide();
    ui->checkBox_Minimize->hide();

    // What is not a regular file is not opened: a FIFO there would hold the
    // window for good. The switches show off then.
    const bool readable = diagnostics::settingsFileRefusal(m_strConfigPath).isNull();
    if (readable) {
        const QSettings read(m_strConfigPath, QSettings::IniFormat);
        ui->checkBox_AutoStart->setChecked(readFlag(read, QStringLiteral("AutoStart/isAutoStart")));
        ui->checkBox_Minimize->setChecked(readFlag(read, QStringLiteral("MinimizeToTray/isMinimizeToTray")));
        ui->checkBox_Close->setChecked(readFlag(read, QStringLiteral("CloseToTray/isCloseToTray")));
    }
    ui->stackedWidget->setCurrentWidget(ui->page_Settings);
    ui->pushButton_General->setChecked(true);

    // The exclusive group keeps exactly one page button checked. idClicked passes 0 for General
    // and 1 for About to onCurIndexChanged.
    auto* pages = new QButtonGroup(this);
    pages->setExclusive(true);
    pages->addButton(ui->pushButton_General, 0);
    pages->addButton(ui->pushButton_About, 1);
    connect(pages, &QButtonGroup::idClicked, this, &DSettingsDia::onCurIndexChanged);

    // The filter sees the logos' mouse events before they do; see eventFilter.
    ui->frame_CompanyLogo->installEventFilter(this);
    ui->frame_Logo->installEventFilter(this);

    // Signals are blocked while the lists are filled and a current entry is picked. Otherwise the
    // language slot would run, install that language and store it.
    ui->comboBox_Language->blockSignals(true);
    ui->comboBox_Theme->blockSignals(true);
    ui->comboBox_Language->addItems({QString::fromUtf8("简体中文"), QStringLiteral("English"), QString::fromUtf8("繁體中文"),
                                     m_strKorean, m_strRussian, QString::fromUtf8("日本語"), m_strSpanish});
    ui->comboBox_Theme->addItem(tr("Dark"));

    // The language the program runs in, whatever the file holds (a FIFO
    // there, or a write of it that failed); the file's when nobody said.
    int code = languageInForce();
    // The file is read only when the application has set no code and the file passed the check. A
    // missing key leaves -1.
    if (code == -1 && readable) {
        const QSettings read(m_strConfigPath, QSettings::IniFormat);
        if (read.contains(QStringLiteral("Language/selectLanguageIndex")))
            code = read.value(QStringLiteral("Language/selectLanguageIndex"), -1).toInt();
    }
    // The codes do not follow the list's order. Code 7 is not in the map and is handled below. Any
    // other unknown code, -1 included, falls back to the first list entry.
    const QMap<int, QString> entryOfCode{{1, QString::fromUtf8("简体中文")}, {2, QString::fromUtf8("繁體中文")},
                                         {3, QStringLiteral("English")},     {4, QString::fromUtf8("日本語")},
                                         {5, m_strKorean},                   {6, m_strRussian},
                                         {8, m_strSpanish}};
    if (code == 7) {
        // Arabic comes only from the system locale; while it is active the
        // list names it rather than a language that is not shown.
        ui->comboBox_Language->addItem(arabicEntry());
        ui->comboBox_Language->setCurrentText(arabicEntry());
    } else {
        ui->comboBox_Language->setCurrentText(entryOfCode.value(code, QString::fromUtf8("简体中文")));
    }
    // Kept so that a language that fails to load can put the list back to this entry.
    m_languageEntry = ui->comboBox_Language->currentText();
    ui->comboBox_Language->blockSignals(false);
    ui->comboBox_Theme->blockSignals(false);

    loadAboutInfo();
    // The link text the label passes is ignored. The slot opens m_strCompanyLink, and the direct
    // connection runs it at once, in the emitting thread.
    connect(ui->label_Link, &QLabel::linkActivated, this, &DSettingsDia::onLickActivited, Qt::DirectConnection);
}

DSettingsDia::~DSettingsDia()
{
    delete ui;
}

void DSettingsDia::setFirmwareInfoMap(QMap<QString, QString> map)
{
    m_firmwareInfoMap = map;
}

void DSettingsDia::setLanguageSwitcher(LanguageSwitcher switcher)
{
    languageSwitcher() = std::move(switcher);
}

void DSettingsDia::setLanguageInForce(int code)
{
    languageInForce() = code;
}

// Example: "English" gives 3. A text that contains none of the names and is not the Arabic entry
// gives 1. Containment means the first name in this list's order that the text contains decides
// the code.
int DSettingsDia::languageCodeForText(const QString& text)
{
    // Tested in this order, by containment, as the list's texts are.
    static const QList<QPair<QString, int>> codes{
        {QStringLiteral("English"), 3},        {QString::fromUtf8("简体中文"), 1}, {QString::fromUtf8("繁體中文"), 2},
        {QString::fromUtf8("한국어"), 5},      {QString::fromUtf8("Русский"), 6}, {QString::fromUtf8("日本語"), 4},
        {QString::fromUtf8("Español"), 8},
    };
    for (const auto& c : codes) {
        if (text.contains(c.first, Qt::CaseSensitive))
            return c.second;
    }
    if (text == arabicEntry())
        return 7;
    return 1;
}

// Runs at construction and each time the About page is shown. The company name is HTML-escaped
// before it goes into the rich-text link, so characters such as < show literally. A missing
// visibility flag hides the link.
void DSettingsDia::loadAboutInfo()
{
    QSettings defaults(QString::fromLatin1(kDefaultsFile), QSettings::IniFormat);
    defaults.setIniCodec("UTF_8");
    auto text = [&](const QString& key, const QString& fallback) {
        return defaults.contains(key) ? defaults.value(key).toString() : fallback;
    };
    const QString company = text(QStringLiteral("CompanyName/ComName"), QStringLiteral("CompanyName"));
    ui->label_AppVersion->setText(text(QStringLiteral("AppVersion/Version"), QStringLiteral("V_" QUORIX_VERSION)));
    ui->label_AppName->setText(company);
    ui->label_Copyright->setText(text(QStringLiteral("Copyright/CopyrightStr"), QStringLiteral("Copyright")));
    m_strCompanyLink = text(QStringLiteral("CompanyLink/ComLink"), QString::fromLatin1(kBuiltInCompanyLink));
    ui->label_Link->setVisible(readFlag(defaults, QStringLiteral("CompanyLinkFrame/showStatus")));
    ui->label_Link->setAlignment(Qt::AlignCenter);
    ui->label_Link->setText(
        tr("<span style=\" font-family:'arial'; font-size:11pt; color:#666666;\"></span><a href=\"Company|%1|\">"
           "<span style=\" font-size:11pt; text-decoration: underline; color:#48A5FA;\">%1</span>")
            .arg(company.toHtmlEscaped()));
}

void DSettingsDia::showFirmwareInfo()
{
    // The dialog is parented to this one and deleted once the run returns. It gets a copy of the
    // map stored by setFirmwareInfoMap.
    auto* dialog = new DFirwareInfoShow(this);
    dialog->loadFirmwareInfo(m_firmwareInfoMap);
    runFirmwareDialog(dialog);
    delete dialog;
}

void DSettingsDia::runFirmwareDialog(QDialog* dialog)
{
    dialog->exec();
}

bool DSettingsDia::eventFilter(QObject* obj, QEvent* event)
{
    // A left press or a left double click. A double click on the title logo opens the firmware
    // list and is consumed. A left press on the About logo is consumed and nothing happens.
    // Anything else goes to the base filter.
    const bool left = (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonPress)
                      && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (obj == ui->frame_Logo && left && event->type() == QEvent::MouseButtonDblClick) {
        showFirmwareInfo();
        return true;
    }
    if (obj == ui->frame_CompanyLogo && left && event->type() == QEvent::MouseButtonPress)
        return true;
    return QDialog::eventFilter(obj, event);
}

void DSettingsDia::onCurIndexChanged(int selIndex)
{
    // Any id other than 0 shows the About page, and its texts are read again first.
    if (selIndex != 0) {
        loadAboutInfo();
        ui->stackedWidget->setCurrentWidget(ui->page_TipInfo);
    } else {
        ui->stackedWidget->setCurrentWidget(ui->page_Settings);
    }
}

void DSettingsDia::onLickActivited(QString str)
{
    Q_UNUSED(str);
    // The local opener exists only for this call and logs failures through
    // diagnostics::logFailure. A launcher set through setLauncher is used instead when there is
    // one.
    appLauncher desktop(&diagnostics::logFailure);
    (m_launcher ? m_launcher : &desktop)->openUrl(QUrl(m_strCompanyLink, QUrl::TolerantMode));
}

void DSettingsDia::on_pushButton_Close_clicked()
{
    // The signal comes before close(), so receivers still see the dialog open.
    emit sigSettingsWindowClose();
    close();
}

bool DSettingsDia::writeSetting(const QString& key, const QVariant& value)
{
    return diagnostics::writeSettings(m_strConfigPath, {{key, value}}, QStringLiteral("User settings"));
}

bool DSettingsDia::writeSwitch(QCheckBox* box, const QString& key)
{
    // Example: a box clicked on whose write fails is set back to the stored value, or unchecked
    // when the file cannot be read. The caller then reports failure.
    if (writeSetting(key, box->isChecked()))
        return true;
    // Not stored, so not in force: the switch shows what the program reads,
    // off where the file cannot be read.
    bool stored = false;
    if (diagnostics::settingsFileRefusal(m_strConfigPath).isNull())
        stored = readFlag(QSettings(m_strConfigPath, QSettings::IniFormat), key);
    box->setChecked(stored);
    return false;
}

void DSettingsDia::reportSwitch(bool ok)
{
    m_notice->showNotice(ok ? tr("Set config success") : tr("Set config failed"), rect().center());
}

void DSettingsDia::on_checkBox_AutoStart_clicked()
{
    // The entry follows the stored switch only: one the next start does not
    // read as on must not start the program.
    if (!writeSwitch(ui->checkBox_AutoStart, QStringLiteral("AutoStart/isAutoStart"))) {
        reportSwitch(false);
        return;
    }
    // This runs only after the switch was stored. Checked writes an entry that starts the program
    // with --AutoUp; unchecked removes it. A failed entry is logged with its path and reported as
    // failure, while the stored switch stays as written.
    const bool on = ui->checkBox_AutoStart->isChecked();
    const QString app = QCoreApplication::applicationName();
    const bool entryOk = on ? appPlatform::writeAutostartEntry(app, QCoreApplication::applicationFilePath(),
                                                               {QStringLiteral("--AutoUp")})
                            : appPlatform::removeAutostartEntry(app);
    if (!entryOk)
        diagnostics::logFailure(on ? QStringLiteral("Autostart entry not written")
                                   : QStringLiteral("Autostart entry not removed"),
                                appPlatform::autostartEntryPath(app), QString());
    reportSwitch(entryOk);
}

void DSettingsDia::on_checkBox_Minimize_clicked()
{
    reportSwitch(writeSwitch(ui->checkBox_Minimize, QStringLiteral("MinimizeToTray/isMinimizeToTray")));
}

void DSettingsDia::on_checkBox_Close_clicked()
{
    reportSwitch(writeSwitch(ui->checkBox_Close, QStringLiteral("CloseToTray/isCloseToTray")));
}

void DSettingsDia::on_pushButton_CheckUpdate_clicked()
{
    emit sigUpdateApp();
}

void DSettingsDia::on_comboBox_Language_currentIndexChanged(const QString& text)
{
    diagnostics::debug(QStringLiteral("----------------------------------------Language:") + text);
    // The chosen code is handed to the switcher. When no switcher is set, or it says the language
    // was not installed, the old entry comes back with signals blocked so this slot does not run
    // again.
    const int code = languageCodeForText(text);
    const LanguageSwitcher& switcher = languageSwitcher();
    if (!switcher || !switcher(code)) {
        // The old language stays installed, so the list names it again and
        // the file keeps it: the next start must not come up untranslated.
        diagnostics::log(QStringLiteral("Language %1 not loaded; language %2 kept")
                             .arg(code)
                             .arg(languageCodeForText(m_languageEntry)));
        ui->comboBox_Language->blockSignals(true);
        ui->comboBox_Language->setCurrentText(m_languageEntry);
        ui->comboBox_Language->blockSignals(false);
        m_notice->showNotice(tr("The language could not be loaded"), rect().center());
        return;
    }
    // After a successful switch the entry is remembered and the code stored. The form's texts are
    // translated again. The theme list is refilled because retranslateUi does not set it.
    // sigUpdataAllUI tells the rest of the program to translate again.
    m_languageEntry = text;
    writeSetting(QStringLiteral("Language/selectLanguageIndex"), code);

    ui->retranslateUi(this);
    ui->comboBox_Theme->clear();
    ui->comboBox_Theme->addItem(tr("Dark"));
    emit sigUpdataAllUI();
}
