#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

// The settings dialog: autostart, tray behaviour, language, about page.
// The main window creates one for each opening and runs it modally.
class DSettingsDia : public QDialog
{
    Q_OBJECT
public:
    explicit DSettingsDia(QWidget* parent = nullptr);
    ~DSettingsDia() override;

    // The device-information map of the enumeration, for the firmware dialog.
    void setFirmwareInfoMap(QMap<QString, QString> map);
    QMap<QString, QString> firmwareInfoMap() const { return m_firmwareInfoMap; }

signals:
    // The close button, right before the dialog closes.
    void sigSettingsWindowClose();
    // A new language has been stored and installed.
    void sigUpdataAllUI();
    void sigUpdateApp();

private:
    QMap<QString, QString> m_firmwareInfoMap;
};
