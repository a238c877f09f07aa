#include "DDevicePage.h"

#include <QDebug>

DDevicePage::DDevicePage(QWidget* parent)
    : QWidget(parent)
{
    connect(this, &DDevicePage::sigHomePageDeviceItemClicked, this, &DDevicePage::onHomePageDeviceItemClicked);
    connect(this, &DDevicePage::sigMacroListHaveChangedSendToDevice, this,
            &DDevicePage::onMacroListHaveChangedSendToDevice);
}

DDevicePage::~DDevicePage() = default;

void DDevicePage::setMacroFileAndXmlInterface(const char* macroXmlPath, xmlInterface* xml)
{
    m_macroXmlPath = QByteArray(macroXmlPath);
    m_xmlInterface = xml;
}

QList<hidStructInfo> DDevicePage::hidStructInfoList() const
{
    return m_hidStructInfoList;
}

void DDevicePage::buildDeviceList(QList<hidStructInfo> list)
{
    m_hidStructInfoList = list;
    emit sigHidDeviceListUpdate(list);
}

void DDevicePage::onDeviceArrivalOrRemoval(bool arrival, QString deviceName)
{
    Q_UNUSED(deviceName);
    if (arrival) {
        qDebug().noquote() << "------------------------------------------ ****************************** "
                              "Keyboard [ Insert ] ****************************** "
                              "--------------------------------------------";
    } else {
        qDebug().noquote() << "------------------------------------------ ****************************** "
                              "Keyboard [ OutPut ] ****************************** "
                              "--------------------------------------------";
    }
}

void DDevicePage::activateFirstDevice()
{
}

void DDevicePage::updateAllUi()
{
}

void DDevicePage::onHomePageDeviceItemClicked(QString hidPath)
{
    qDebug().noquote() << "------------------------------------------- ************************************* "
                          "HomePage -> hidPath:"
                       << hidPath;
}

void DDevicePage::onMacroListHaveChangedSendToDevice(QString strMacroIndex, QString strMacroName)
{
    Q_UNUSED(strMacroIndex);
    Q_UNUSED(strMacroName);
}
