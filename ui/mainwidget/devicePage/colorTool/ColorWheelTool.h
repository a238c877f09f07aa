#pragma once
// The effect editor of the lighting page: it edits one light setting (one
// mode of one zone of the current profile), stores it in the profile's light
// item and tells the device page, which reads the setting with colorData().
//
// The editor's colour wheel, swatches, sliders and direction buttons come with
// its own form; this class already keeps the setting, loads and stores it as
// the device page relies on, and carries every signal the page connects.

#include "colorInfoData.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QWidget>

class xmlInterface;

class ColorWheelTool : public QWidget
{
    Q_OBJECT
public:
    explicit ColorWheelTool(QWidget* parent = nullptr);
    ~ColorWheelTool() override;

    void retranslate();
    void setCurrentProfile(const QByteArray& profileXmlPath, xmlInterface* xml, int profileIndex);
    void setLedTarget(int zone, int ledType);
    void setLedType(int ledType);
    void setLedKeyboardOrSide(bool sideSelected);
    void setSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax);
    void setSideLightSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax);
    colorInfoData colorData() const { return m_savedRecord; }
    void setColorData(colorInfoData data);
    void saveLightConfig();
    void clearCustomColors();

    int ledSelMode() const { return m_ledSelMode; }
    int ledType() const { return m_ledType; }

    // The light item a mode of a zone gets when the profile has none; a new
    // profile starts with these too.
    static colorInfoData defaultLightRecord(int zone, int ledType);

signals:
    void sigSendUpdataColorBuildUp(QList<double> listColorScale, QList<QColor> listColor);
    void sigInitColorOver();
    void sigSendSetKeyboardColorData();
    void sigSendSetSideColorData();
    void sigSelectKeyboardLightType(int ledType);
    void sigSelectSideLightType(int ledType);
    void sigLightOpenOrCloseType(int type);
    void sigSetLightEffectSuccessful();
    void sigLightCancelSettings(int ledSelMode);
    void sigLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode);
    void sigSendKeyboardAndSideLightSpeedAndBrightness(int keyboardSpeedMax, int keyboardBrightnessMax,
                                                       int sideSpeedMax, int sideBrightnessMax);

private:
    void loadLightConfig(int zone);
    void showDefaultLightConfig();
    void emitSelectedType(int zone, int ledType);
    QByteArray profileKey() const { return QByteArray::number(m_profileIndex); }

    int m_ledSelMode = -1;
    int m_ledType = 0;
    colorInfoData m_working;        // what the controls show; ledKeyboardOrSide unused
    colorInfoData m_savedRecord;    // what colorData() returns and what is stored
    bool m_sideSelected = false;
    int m_keyboardSpeedMax = 0;
    int m_keyboardBrightnessMax = 0;
    int m_sideSpeedMax = 0;
    int m_sideBrightnessMax = 0;
    QByteArray m_profileXmlPath;
    xmlInterface* m_xml = nullptr;
    int m_profileIndex = 1;
};
