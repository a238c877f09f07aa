#pragma once
// The effect editor of the lighting page: it edits one light setting (one
// mode of one zone of the current profile), stores it in the profile's light
// item and tells the device page, which reads the setting with colorData().
//
// Every control handler changes the working values and then runs one change
// rule, which decides whether the change is reported and stored. A change or
// a mode the profile file did not take is said, and the controls show the
// item as the file holds it again.

#include "ColorBuildUpToolArea.h"
#include "colorInfoData.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QWidget>

class QLineEdit;
class ProfileStore;
class QButtonGroup;
class SVColorArea;
class SliderToolArea;
class BasicColorArea;
namespace Ui {
class ColorWheelTool;
}


class ColorWheelTool : public QWidget
{
    Q_OBJECT
public:
    explicit ColorWheelTool(QWidget* parent = nullptr);
    ~ColorWheelTool() override;

    void retranslate();
    // Where the tool reads and stores the profile's light items and colours
    // (borrowed, may be null: then it reads nothing and stores nothing).
    void setCurrentProfile(ProfileStore* store, int profileIndex);
    void setLedTarget(int zone, int ledType);
    // The mode's item added to the profile where it has none, then shown;
    // false when the profile file did not take it: the mode shown before
    // stays, as the file holds it, and the failure is said.
    [[nodiscard]] bool setLedType(int ledType);
    void setLedKeyboardOrSide(bool sideSelected);
    void setSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax);
    void setSideLightSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax);
    colorInfoData colorData() const { return m_savedRecord; }
    void setColorData(colorInfoData data);
    // Returns whether the profile file took the setting.
    bool saveLightConfig();
    // Whether the last save (the one OK makes) reached the profile file.
    bool lastSaveSucceeded() const { return m_lastSaveSucceeded; }
    void clearCustomColors();

    Ui::ColorWheelTool* form() const { return ui; }
    SVColorArea* colorArea() const { return m_svColorArea; }
    SliderToolArea* brightnessSlider() const { return m_brightnessSlider; }
    SliderToolArea* speedSlider() const { return m_speedSlider; }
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
    // A swatch, an edit or a mode the profile file did not take; the editor
    // shows what the file holds again.
    void sigLightNotStored();
    void sigLightCancelSettings(int ledSelMode);
    void sigLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode);
    void sigSendKeyboardAndSideLightSpeedAndBrightness(int keyboardSpeedMax, int keyboardBrightnessMax,
                                                       int sideSpeedMax, int sideBrightnessMax);

public slots:
    void onSvChangedSlot(int hue, int saturation, int value);
    void onGetRGB(int R, int G, int B);
    void onGetHexRGB(QString strHexRGB);
    void onMoveingStatus(int valueRotate, int degRotate);
    void onSVColorAreaMouseIsPress(bool pressed);
    void onUpdataColorBuildUp(QList<double> listColorScale, QList<QColor> listColor);
    void onBrightnessSliderValueChanged(int valueBrightness);
    void onSpeedSliderValueChanged(int valueSpeed);
    void onCurIndexChanged_LedDirection(int selIndex);
    void onCurIndexChanged_LedBeforeOrAfterColor(int selIndex);
    void onColorItemSelcSignal(QColor color);
    void onAddColor(int addIndex);
    void onDeleteColor(int delIndex);
    void onRedValueChangedSlot(int redNum);
    void onGreenValueChangedSlot(int greenNum);
    void onBlueValueChangedSlot(int blueNum);
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();
    void on_checkBox_FullColorMode_clicked();
    void on_lineEdit_R_textChanged(const QString& text);
    void on_lineEdit_G_textChanged(const QString& text);
    void on_lineEdit_B_textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLightConfigChange(int kind);
    // The working values as the setting colorData() gives and a save stores.
    void takeWorkingValues();
    // After a write of the light item the file did not take: the controls
    // and the mode show the item as the file holds it, and it is said.
    void lightNotStored(int kind);
    void showStoredLight(int kind);
    // The swatch row as the profile file holds it.
    void showStoredCustomColors();
    void customColorNotStored();
    void showKeyboardModeWidgets(int ledType);
    void loadLightConfig(int zone);
    void showLightConfig(int zone);
    void showDefaultLightConfig();
    void emitSelectedType(int zone, int ledType);
    QByteArray profileKey() const { return QByteArray::number(m_profileIndex); }

    void numberFieldChanged(int field, const QString& text, void (ColorWheelTool::*apply)(int));
    QLineEdit* numberField(int field) const;
    void forgetRingValue();
    void composeFromFields(int component, int value);
    void setNumberFields(const QColor& color, bool blocked);
    void styleColorButton(int slot, const QColor& color);
    QColor slotColor() const;
    void setSlotColor(const QColor& color);
    void setSliders(int speedMax, int brightnessMax);
    static int fieldNumber(const QLineEdit* field);

    Ui::ColorWheelTool* ui = nullptr;
    SVColorArea* m_svColorArea = nullptr;
    ColorBuildUpToolArea* m_colorBuildUp = nullptr;
    SliderToolArea* m_brightnessSlider = nullptr;
    SliderToolArea* m_speedSlider = nullptr;
    QButtonGroup* m_directionGroup = nullptr;
    QButtonGroup* m_colorGroup = nullptr;
    QList<colorStopInfo> m_colorStops;
    int m_colorSlot = 0;
    QColor m_currentColor = QColor(0, 0, 0);
    bool m_wheelPressed = false;
    // Per number field (R, G, B): what a refused number puts back.
    int m_lastAcceptedNumber[3] = {0, 0, 0};
    // The ring position last turned into a colour; every repaint reports the
    // ring again, and only a moved ring is a new brightness. 0: none.
    int m_lastRingValue = 0;
    bool m_fromNumberFields = false;
    bool m_reporting = false;
    // A load under way, and whether a write of it was not taken.
    bool m_loading = false;
    bool m_loadNotStored = false;
    int m_ledSelMode = -1;
    int m_ledType = 0;
    colorInfoData m_working;        // what the controls show; ledKeyboardOrSide unused
    colorInfoData m_savedRecord;    // what colorData() returns and what is stored
    bool m_sideSelected = false;
    int m_keyboardSpeedMax = 0;
    int m_keyboardBrightnessMax = 0;
    int m_sideSpeedMax = 0;
    int m_sideBrightnessMax = 0;
    ProfileStore* m_store = nullptr;
    int m_profileIndex = 1;
    bool m_lastSaveSucceeded = false;
};
