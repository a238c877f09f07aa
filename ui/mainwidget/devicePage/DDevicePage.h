#pragma once

#include "hidStructInfo.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

class xmlInterface;

// The device page: the open keyboards, the current one and everything shown
// for it. This is the part the main window talks to.
class DDevicePage : public QWidget
{
    Q_OBJECT
public:
    explicit DDevicePage(QWidget* parent = nullptr);
    ~DDevicePage() override;

    // The macro library's path and the program's one store object, lent by
    // the main window before the first enumeration.
    void setMacroFileAndXmlInterface(const char* macroXmlPath, xmlInterface* xml);

    // A copy of the list of found keyboards.
    QList<hidStructInfo> hidStructInfoList() const;

    // The enumeration's result; at start-up every keyboard of it is opened.
    void buildDeviceList(QList<hidStructInfo> list);
    // After a hot-plug enumeration: opens new keyboards or closes gone ones.
    void onDeviceArrivalOrRemoval(bool arrival, QString deviceName);
    // Makes the first keyboard current unless one has been made current since
    // the keyboards were opened.
    void activateFirstDevice();
    // Re-applies every translated text after a language change.
    void updateAllUi();

signals:
    void sigHidDeviceListUpdate(QList<hidStructInfo> list);
    void sigHomePageDeviceItemClicked(QString hidPath);
    void sigMacroListHaveChangedSendToDevice(QString strMacroIndex, QString strMacroName);

public slots:
    void onHomePageDeviceItemClicked(QString hidPath);
    void onMacroListHaveChangedSendToDevice(QString strMacroIndex, QString strMacroName);

private:
    xmlInterface* m_xmlInterface = nullptr;
    QByteArray m_macroXmlPath;
    QList<hidStructInfo> m_hidStructInfoList;
};
