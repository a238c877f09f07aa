#pragma once
// The settings dialog: start with the session, close to the tray, the
// user-interface language (switched at once, every page re-translated) and
// the About page filled from the built-in settings. Every change is written
// to the user settings file at once; there is no OK or Cancel. A left double
// click on the title logo lists the keyboards' firmware.

#include <QDialog>
#include <QMap>
#include <QString>

#include <functional>

class CbNotice;
class QCheckBox;
class appLauncher;
class QSettings;
class Ui_DSettingsDia;

class DSettingsDia : public QDialog
{
    Q_OBJECT
public:
    explicit DSettingsDia(QWidget* parent = nullptr);
    ~DSettingsDia() override;

    // The device-information map of the enumeration, for the firmware dialog.
    void setFirmwareInfoMap(QMap<QString, QString> map);
    QMap<QString, QString> firmwareInfoMap() const { return m_firmwareInfoMap; }

    void loadAboutInfo();
    void showFirmwareInfo();

    // The language code of a language-list text (1 when no name matches).
    static int languageCodeForText(const QString& text);

    // The application object installs the translation of a code and answers
    // whether it did; the dialog sits below the application in the component
    // order, so the application hands its switch in at start-up.
    using LanguageSwitcher = std::function<bool(int code)>;
    static void setLanguageSwitcher(LanguageSwitcher switcher);
    // The code of the language the program runs in, which the dialog shows
    // whatever the settings file holds; the application object says it at
    // start-up and after each switch. -1 (the default): the file's.
    static void setLanguageInForce(int code);

    CbNotice* notice() const { return m_notice; }
    QString companyLink() const { return m_strCompanyLink; }
    // What opens the company link; null (the default) is the desktop's
    // opener, started through the launch helper. Not owned.
    void setLauncher(appLauncher* launcher) { m_launcher = launcher; }

    bool eventFilter(QObject* obj, QEvent* event) override;

signals:
    // The close button, right before the dialog closes.
    void sigSettingsWindowClose();
    // A new language has been installed and stored.
    void sigUpdataAllUI();
    void sigUpdateApp();

public slots:
    void onCurIndexChanged(int selIndex);
    void onLickActivited(QString str);
    void on_pushButton_Close_clicked();
    void on_checkBox_AutoStart_clicked();
    void on_checkBox_Minimize_clicked();
    void on_checkBox_Close_clicked();
    void on_pushButton_CheckUpdate_clicked();
    void on_comboBox_Language_currentIndexChanged(const QString& text);

protected:
    // Runs the firmware dialog modally; tests replace it so nothing blocks.
    virtual void runFirmwareDialog(QDialog* dialog);

private:
    // Writes one value; false when the file could not be written.
    bool writeSetting(const QString& key, const QVariant& value);
    // Writes the switch's state; where that fails, the switch is put back to
    // what is in force, and false.
    bool writeSwitch(QCheckBox* box, const QString& key);
    void reportSwitch(bool ok);

    Ui_DSettingsDia* ui;
    QString m_strKorean;
    QString m_strRussian;
    QString m_strSpanish;
    QString m_strCompanyLink;
    QString m_strConfigPath;
    // The list entry of the language installed: a choice that fails to load
    // puts the list back to it.
    QString m_languageEntry;
    CbNotice* m_notice = nullptr;
    appLauncher* m_launcher = nullptr;
    QMap<QString, QString> m_firmwareInfoMap;
};
