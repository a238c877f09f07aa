#pragma once
// The effect editor of the lighting page: it edits one light setting (one
// mode of one zone of the current profile) as a value. It is handed the
// record the profile holds and gives every edit out as a record; whoever
// keeps the profile writes it and, when the file did not take it, hands the
// record the file holds back, which the controls then show again.
//
// Every control handler changes the working values and then runs one change
// rule, which decides whether the change is given out.

#include "ColorBuildUpToolArea.h"
#include "colorInfoData.h"

#include "storeRecords.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <optional>

class QLineEdit;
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
    // A profile became the one edited: the keyboard zone, and the swatches it holds.
    void setCurrentProfile(const QList<customColorInfo>& customColors);
    // The mode of a zone shown, with its item as the profile holds it (none:
    // the defaults are shown and nothing is given out as stored).
    void setLedTarget(int zone, int ledType, const std::optional<colorInfoData>& stored);
    // Another mode of the zone shown, its item as the profile holds it.
    void setLedType(int ledType, const std::optional<colorInfoData>& stored);
    // The profile file did not take the last edit (or the mode chosen): the
    // controls show the item of the mode as the file holds it, and it is said.
    void lightNotTaken(const std::optional<colorInfoData>& stored);
    // The same for a mode chosen whose item the file did not take: the mode
    // shown before stays, as the file holds it.
    void modeNotTaken(const std::optional<colorInfoData>& stored);
    // After OK: the item of the mode shown as the profile file now holds it
    // (OK's record where the file took it), which a put-back shows.
    void lightKept(const std::optional<colorInfoData>& stored);
    // The file did not take a swatch added or removed: the row shows what it holds.
    void customColorsNotTaken(const QList<customColorInfo>& stored);
    void setLedKeyboardOrSide(bool sideSelected);
    void setSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax);
    void setSideLightSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax);
    colorInfoData colorData() const { return m_savedRecord; }
    void setColorData(colorInfoData data);
    // The working values as the record OK saves; colorData() gives it after.
    colorInfoData editedLight();
    void clearCustomColors();

    Ui::ColorWheelTool* form() const { return ui; }
    SVColorArea* colorArea() const { return m_svColorArea; }
    SliderToolArea* brightnessSlider() const { return m_brightnessSlider; }
    SliderToolArea* speedSlider() const { return m_speedSlider; }
    int ledSelMode() const { return m_ledSelMode; }
    int ledType() const { return m_ledType; }

signals:
    void sigSendUpdataColorBuildUp(QList<double> listColorScale, QList<QColor> listColor);
    void sigInitColorOver();
    void sigSelectKeyboardLightType(int ledType);
    void sigSelectSideLightType(int ledType);
    void sigSetLightEffectSuccessful();
    // An edit of the mode shown, given out as it happens.
    void lightEdited(colorInfoData record);
    // OK: the record (its zone and mode in it) to be stored and sent, before
    // the notice is asked for.
    void lightConfirmed(colorInfoData record);
    void customColorAdded(customColorInfo color);
    void customColorDeleted(int index);
    // A swatch, an edit or a mode the profile file did not take; the editor
    // shows what the file holds again.
    void sigLightNotStored();
    void sigLightCancelSettings(int ledSelMode);
    void sigLightConfigHaveChanged(int lightConfigChangedFrom, int ledSelMode);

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
    void showStoredLight(int kind);
    // The swatch row as the profile file holds it.
    void showCustomColors(const QList<customColorInfo>& colors);
    void showKeyboardModeWidgets(int ledType);
    void loadLightConfig(int zone);
    void showLightConfig(int zone);
    void showDefaultLightConfig();
    void emitSelectedType(int zone, int ledType);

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
    // The kind of the last edit given out, which a put-back previews again.
    int m_lastEditKind = 0;
    int m_ledSelMode = -1;
    int m_ledType = 0;
    colorInfoData m_working;        // what the controls show; ledKeyboardOrSide unused
    colorInfoData m_savedRecord;    // what colorData() returns and what is stored
    bool m_sideSelected = false;
    int m_keyboardSpeedMax = 0;
    int m_keyboardBrightnessMax = 0;
    int m_sideSpeedMax = 0;
    int m_sideBrightnessMax = 0;
    // The item of the mode shown as the profile holds it, as last handed in.
    std::optional<colorInfoData> m_stored;
};
