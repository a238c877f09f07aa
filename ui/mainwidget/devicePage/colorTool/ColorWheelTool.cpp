#include "ColorWheelTool.h"

#include "xmlInterface.h"

#include <QDebug>

namespace {

// Direction a mode starts with, the same in both zones.
int defaultDirection(int ledType)
{
    switch (ledType) {
    case 4:
    case 5:
        return 6;
    case 7:
    case 8:
        return 4;
    case 12:
        return 2;
    default:
        return 0;
    }
}

colorInfoData withZone(colorInfoData data, int zone)
{
    data.ledKeyboardOrSide = zone;
    return data;
}

} // namespace

colorInfoData ColorWheelTool::defaultLightRecord(int zone, int ledType)
{
    colorInfoData data;
    data.ledKeyboardOrSide = zone;
    data.ledType = ledType;
    data.ledBrightness = 3;
    data.ledSpeed = 3;
    data.ledModeR = 255;
    data.ledDirection = defaultDirection(ledType);
    data.ledModeType = 1;
    return data;
}

ColorWheelTool::ColorWheelTool(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorWheelTool"));
    m_working.ledModeR = 255;
    m_working.ledModeType = 1;
    emit sigInitColorOver();
    qDebug().noquote() << "------------------------------------------- [ ColorWheelTool Init OVER ] "
                          "-------------------------------------------------";
}

ColorWheelTool::~ColorWheelTool() = default;

void ColorWheelTool::retranslate()
{
}

void ColorWheelTool::setCurrentProfile(const QByteArray& profileXmlPath, xmlInterface* xml, int profileIndex)
{
    m_profileXmlPath = profileXmlPath;
    m_xml = xml;
    m_profileIndex = profileIndex;
    m_ledSelMode = 0;
}

void ColorWheelTool::setLedTarget(int zone, int ledType)
{
    m_ledSelMode = zone;
    m_ledType = ledType;
    if (zone == 0) {
        m_working.ledSpeed = m_keyboardSpeedMax - 1;
        m_working.ledBrightness = m_keyboardBrightnessMax - 1;
    } else if (zone == 1) {
        m_working.ledSpeed = m_sideSpeedMax - 1;
        m_working.ledBrightness = m_sideBrightnessMax - 1;
    } else {
        return;
    }
    loadLightConfig(zone);
}

void ColorWheelTool::setLedType(int ledType)
{
    m_ledType = ledType;
    if (m_xml && !m_xml->IsLightItemExist(m_profileXmlPath, profileKey(), m_ledSelMode, ledType))
        m_xml->InsertLightItem(m_profileXmlPath, profileKey(), defaultLightRecord(m_ledSelMode, ledType));
    loadLightConfig(m_ledSelMode);
}

void ColorWheelTool::setLedKeyboardOrSide(bool sideSelected)
{
    m_sideSelected = sideSelected;
}

void ColorWheelTool::setSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax)
{
    m_keyboardSpeedMax = speedMax;
    m_keyboardBrightnessMax = brightnessMax;
}

void ColorWheelTool::setSideLightSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax)
{
    m_sideSpeedMax = speedMax;
    m_sideBrightnessMax = brightnessMax;
    emit sigSendKeyboardAndSideLightSpeedAndBrightness(m_keyboardSpeedMax, m_keyboardBrightnessMax, m_sideSpeedMax,
                                                       m_sideBrightnessMax);
}

void ColorWheelTool::setColorData(colorInfoData data)
{
    m_savedRecord = data;
    m_working.ledOpenOrClose = data.ledOpenOrClose;
}

void ColorWheelTool::saveLightConfig()
{
    m_working.ledType = m_ledType;
    m_savedRecord = withZone(m_working, m_ledSelMode);
    if (m_xml) {
        if (m_xml->IsLightItemExist(m_profileXmlPath, profileKey(), m_ledSelMode, m_ledType))
            m_xml->UpDateLightItem(m_profileXmlPath, profileKey(), m_ledSelMode, m_ledType, m_savedRecord);
        else
            m_xml->InsertLightItem(m_profileXmlPath, profileKey(), m_savedRecord);
    }
    qDebug().noquote() << "------------------- Light Config Save OK ------------------";
}

void ColorWheelTool::clearCustomColors()
{
}

void ColorWheelTool::loadLightConfig(int zone)
{
    colorInfoData item;
    if (!m_xml || !m_xml->SelectLightItem(m_profileXmlPath, profileKey(), zone, m_ledType, &item)) {
        showDefaultLightConfig();
        emitSelectedType(zone, 0);
        return;
    }
    m_ledSelMode = zone;
    m_ledType = item.ledType;
    m_working = item;
    m_working.ledModeType = item.ledModeType == 1 ? 1 : 0;
    m_savedRecord = withZone(m_working, zone);
    emitSelectedType(zone, item.ledType);
}

void ColorWheelTool::showDefaultLightConfig()
{
    const colorInfoData defaults = defaultLightRecord(m_ledSelMode, m_ledType);
    m_working.ledBrightness = defaults.ledBrightness;
    m_working.ledSpeed = defaults.ledSpeed;
    m_working.ledModeR = defaults.ledModeR;
    m_working.ledModeG = defaults.ledModeG;
    m_working.ledModeB = defaults.ledModeB;
    m_working.ledBgR = defaults.ledBgR;
    m_working.ledBgG = defaults.ledBgG;
    m_working.ledBgB = defaults.ledBgB;
    m_working.ledModeType = 1;
    m_working.ledOpenOrClose = 0;
    m_working.ledUpdate = 0;
    m_working.ledType = m_ledType;
    m_savedRecord = withZone(m_working, m_ledSelMode);
}

void ColorWheelTool::emitSelectedType(int zone, int ledType)
{
    if (zone == 0)
        emit sigSelectKeyboardLightType(ledType);
    else if (zone == 1)
        emit sigSelectSideLightType(ledType);
}
