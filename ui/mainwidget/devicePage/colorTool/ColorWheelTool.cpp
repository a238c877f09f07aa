// The lighting effect editor: the form's controls, the colour wheel, swatches
// and sliders feed working values; one change rule decides what is reported to
// the device page and given out to be kept in the profile's light item.

#include "ColorWheelTool.h"

#include "BasicColorArea.h"
#include "SVColorArea.h"
#include "SliderToolArea.h"
#include "defaultLight.h"
#include "formBuild.h"
#include "lightEffects.h"
#include "ui_ColorWheelTool.h"

#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <utility>

namespace {

// OK and Cancel's width in the form, kept unless a label needs more.
const int kEditorButtonWidth = 80;

// Returns a copy with ledKeyboardOrSide set to the zone. The working values never carry the zone,
// so every record given out gets it here.
colorInfoData withZone(colorInfoData data, int zone)
{
    data.ledKeyboardOrSide = zone;
    return data;
}

// styleColorButton fills %1, %2 and %3 with the slot colour's red, green and blue. Hovering over
// or checking a colour button draws a 2-pixel red border around it.
const char kColorButtonStyle[] =
    "QPushButton{background-color: rgb(%1, %2, %3);border:0px solid rgb(65, 115, 130);}"
    "QPushButton:!checked{border:0px solid rgb(65, 115, 130);}"
    "QPushButton:hover{border:2px solid rgb(255, 49, 53);}"
    "QPushButton:checked{border:2px solid rgb(255, 49, 53);}";

} // namespace

ColorWheelTool::ColorWheelTool(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ColorWheelTool)
{
    // Before any load, the working record starts with a red top colour and full-colour mode
    // (ledModeType 1), the same values showDefaultLightConfig writes.
    m_working.ledModeR = 255;
    m_working.ledModeType = 1;
    ui->setupUi(this);
    // What a mode hides keeps its room, so OK and Cancel never move under the
    // pointer when the mode changes.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->frame_SliderSpeed, ui->frame_Direction,
                                                      ui->pushButton_afterColor, ui->pushButton, ui->checkBox_FullColorMode}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    // Six translucent stops (alpha 180) that share one dark red handle colour are the build-up
    // bar's starting colours.
    const QColor handle(204, 0, 0, 255);
    for (const QColor& stop : {QColor(255, 255, 0, 180), QColor(255, 0, 0, 180), QColor(0, 255, 0, 180),
                               QColor(0, 0, 255, 180), QColor(255, 0, 255, 180), QColor(0, 255, 255, 180)})
        m_colorStops.append(colorStopInfo{handle, stop});

    m_svColorArea = new SVColorArea(ui->frame_Color);
    ui->frame_Color->layout()->addWidget(m_svColorArea);
    connect(m_svColorArea, &SVColorArea::svChangedSignal, this, &ColorWheelTool::onSvChangedSlot);
    connect(m_svColorArea, &SVColorArea::sigGetRGB, this, &ColorWheelTool::onGetRGB);
    connect(m_svColorArea, &SVColorArea::sigGetHexRGB, this, &ColorWheelTool::onGetHexRGB);
    connect(m_svColorArea, &SVColorArea::sigMoveingStatus, this, &ColorWheelTool::onMoveingStatus);
    connect(m_svColorArea, &SVColorArea::sigMouseIsPress, this, &ColorWheelTool::onSVColorAreaMouseIsPress);

    // The bar's first announcement comes before the connection, on purpose.
    m_colorBuildUp = new ColorBuildUpToolArea(ui->frame_colorBuildUp);
    m_colorBuildUp->setFixedSize(185, 65);
    m_colorBuildUp->initColorBuildUp(m_colorStops, m_colorStops.size());
    // One connection forwards the bar's changes out of the editor as sigSendUpdataColorBuildUp.
    // The other reaches onUpdataColorBuildUp, which does nothing.
    connect(m_colorBuildUp, &ColorBuildUpToolArea::sigUpdataColorBuildUp, this,
            &ColorWheelTool::sigSendUpdataColorBuildUp);
    connect(m_colorBuildUp, &ColorBuildUpToolArea::sigUpdataColorBuildUp, this, &ColorWheelTool::onUpdataColorBuildUp);
    ui->frame_colorBuildUp->layout()->addWidget(m_colorBuildUp);
    ui->frame_colorBuildUp->hide();

    // Connected after the value is set, so the working values stay at 0.
    m_brightnessSlider = new SliderToolArea(ui->frame_SliderBrightness);
    m_brightnessSlider->setFixedSize(165, 55);
    // Four steps with the handle at 3, the top one. This is the same max-minus-one position that
    // setSliders uses.
    m_brightnessSlider->setMaxNum(4);
    m_brightnessSlider->setSliderValue(3);
    ui->frame_SliderBrightness->layout()->addWidget(m_brightnessSlider);
    connect(m_brightnessSlider, &SliderToolArea::sigValueChanged, this,
            &ColorWheelTool::onBrightnessSliderValueChanged);

    m_speedSlider = new SliderToolArea(ui->frame_SliderSpeed);
    m_speedSlider->setFixedSize(165, 55);
    m_speedSlider->setMaxNum(4);
    m_speedSlider->setSliderValue(3);
    ui->frame_SliderSpeed->layout()->addWidget(m_speedSlider);
    connect(m_speedSlider, &SliderToolArea::sigValueChanged, this, &ColorWheelTool::onSpeedSliderValueChanged);
    // Runs only after both sliders exist, since retranslate sets their texts through the slider
    // pointers.
    retranslate();

    // The button ids 0 to 7 are the ledDirection values. onCurIndexChanged_LedDirection checks the
    // button whose id equals the direction, and showKeyboardModeWidgets turns each id into a
    // lightDirection to test its bit.
    m_directionGroup = new QButtonGroup(this);
    m_directionGroup->setExclusive(true);
    m_directionGroup->addButton(ui->pushButton_Right, 0);
    m_directionGroup->addButton(ui->pushButton_Left, 1);
    m_directionGroup->addButton(ui->pushButton_Up, 2);
    m_directionGroup->addButton(ui->pushButton_Down, 3);
    m_directionGroup->addButton(ui->pushButton_Dispersion, 4);
    m_directionGroup->addButton(ui->pushButton_Gather, 5);
    m_directionGroup->addButton(ui->pushButton_CW, 6);
    m_directionGroup->addButton(ui->pushButton_UnCW, 7);
    connect(m_directionGroup, &QButtonGroup::idClicked, this,
            &ColorWheelTool::onCurIndexChanged_LedDirection);
    // setChecked emits no idClicked, so this only marks Left. The working direction is not changed
    // and nothing is reported.
    ui->pushButton_Left->setChecked(true);

    m_colorGroup = new QButtonGroup(this);
    m_colorGroup->setExclusive(true);
    m_colorGroup->addButton(ui->pushButton_beforeColor, 0);
    m_colorGroup->addButton(ui->pushButton_afterColor, 1);
    connect(m_colorGroup, &QButtonGroup::idClicked, this,
            &ColorWheelTool::onCurIndexChanged_LedBeforeOrAfterColor);
    // Matches m_colorSlot's starting value of 0. As with the direction, checking it runs no
    // handler.
    ui->pushButton_beforeColor->setChecked(true);

    connect(ui->widget_BasicColor, &BasicColorArea::colorItemSelcSignal, this, &ColorWheelTool::onColorItemSelcSignal);
    connect(ui->widget_BasicColor, &BasicColorArea::sigAddColor, this, &ColorWheelTool::onAddColor);
    connect(ui->widget_BasicColor, &BasicColorArea::sigDeleteColor, this, &ColorWheelTool::onDeleteColor);

    // The editor filters mouse presses on the three number fields and on itself. Clicking a field
    // remembers its number, and clicking the background takes the focus away.
    for (QLineEdit* field : {ui->lineEdit_R, ui->lineEdit_G, ui->lineEdit_B}) {
        field->installEventFilter(this);
        field->clearFocus();
    }
    installEventFilter(this);

    emit sigInitColorOver();
    qDebug().noquote() << "------------------------------------------- [ ColorWheelTool Init OVER ] "
                          "-------------------------------------------------";
}

ColorWheelTool::~ColorWheelTool()
{
    delete ui;
}

void ColorWheelTool::retranslate()
{
    ui->retranslateUi(this);
    // The widths are fitted again after every retranslation, because the new labels may need more
    // room than the last ones.
    formBuild::fitButtonWidths({ui->pushButton_OK, ui->pushButton_Cancel}, kEditorButtonWidth);
    m_brightnessSlider->setSliderTexts(tr("Brightness"), tr("Dark"), tr("Bright"));
    m_speedSlider->setSliderTexts(tr("Speed"), tr("Slow"), tr("Fast"));
}

// --- The change rule ----------------------------------------------------------

void ColorWheelTool::applyLightConfigChange(int kind)
{
    // The handlers use these kinds: 0 colour, 1 full-colour box, 2 brightness, 3 speed, 4
    // direction. Nothing goes out in three cases. The first is while reporting is off, which it is
    // from construction until setSliders first runs. The second is while the side zone is shown
    // but not selected. The third is while the wheel is held. A wheel drag therefore changes the
    // working colour on every move but is given out once, when the release calls this with kind 0.
    if (!m_reporting)
        return;
    if (m_ledSelMode == 1 && !m_sideSelected)
        return;
    if (m_wheelPressed)
        return;
    // The preview signal gets the kind and the zone. lightEdited then gives out the same record
    // that colorData() now returns.
    takeWorkingValues();
    emit sigLightConfigHaveChanged(kind, m_ledSelMode);
    // Every edit goes out; what of it the profile keeps is not the editor's
    // to decide.
    m_lastEditKind = kind;
    emit lightEdited(m_savedRecord);
}

void ColorWheelTool::takeWorkingValues()
{
    // The mode type is read from the box here, not only in its click handler, so a box checked by
    // a load also reaches the record.
    m_working.ledModeType = ui->checkBox_FullColorMode->isChecked() ? 1 : 0;
    m_working.ledType = m_ledType;
    m_savedRecord = withZone(m_working, m_ledSelMode);
}

void ColorWheelTool::lightNotTaken(const std::optional<colorInfoData>& stored)
{
    // m_stored is replaced first, so any put-back shows the record the file holds and not one
    // handed in earlier.
    qDebug().noquote() << "------------------- Light Config Not Stored ------------------";
    m_stored = stored;
    // A load gives out the item it shows as it goes; it puts the controls
    // back once, when it is over.
    if (m_loading) {
        m_loadNotStored = true;
        return;
    }
    // The put-back uses the kind of the last edit, so the preview undoes that edit the same way it
    // showed it.
    showStoredLight(m_lastEditKind);
    emit sigLightNotStored();
}

void ColorWheelTool::modeNotTaken(const std::optional<colorInfoData>& stored)
{
    // A refused mode is previewed again as kind 4, the same kind loadLightConfig uses for a write
    // refused during a load.
    m_lastEditKind = 4;
    lightNotTaken(stored);
}

void ColorWheelTool::showStoredLight(int kind)
{
    // The slot is read first because the load resets it to the front colour in
    // showKeyboardModeWidgets. If the back colour was being edited and its button is still shown,
    // it is selected again by calling the handler directly, since setChecked runs none.
    const int slot = m_colorSlot;
    // Putting the controls back is no edit: nothing of it is written.
    const bool reporting = std::exchange(m_reporting, false);
    loadLightConfig(m_ledSelMode);
    if (slot == 1 && ui->pushButton_afterColor->isVisibleTo(this)) {
        ui->pushButton_afterColor->setChecked(true);
        onCurIndexChanged_LedBeforeOrAfterColor(1);
    }
    m_reporting = reporting;
    // Reporting is restored before the record is taken. The preview is told of the put-back, but
    // lightEdited is not emitted, so the restored record is not written again.
    takeWorkingValues();
    // The preview takes the setting back as it took the change.
    emit sigLightConfigHaveChanged(kind, m_ledSelMode);
}

// --- Profile, zone and mode ----------------------------------------------------

void ColorWheelTool::setCurrentProfile(const QList<customColorInfo>& customColors)
{
    // Switches to the keyboard zone without reloading the controls, and moves the focus from the
    // number fields to the front colour button.
    m_ledSelMode = 0;
    for (QLineEdit* field : {ui->lineEdit_R, ui->lineEdit_G, ui->lineEdit_B})
        field->clearFocus();
    ui->pushButton_beforeColor->setFocus();
    showCustomColors(customColors);
}

void ColorWheelTool::setSliders(int speedMax, int brightnessMax)
{
    // Reporting is off while the maxima and positions change, so the slider handlers only update
    // working values. Each slider goes to its top position; for example, a speed maximum of 5 puts
    // speed at 4. Reporting is left on afterwards, whatever it was before.
    m_reporting = false;
    m_speedSlider->setMaxNum(speedMax);
    m_speedSlider->setSliderValue(speedMax - 1);
    m_brightnessSlider->setMaxNum(brightnessMax);
    m_brightnessSlider->setSliderValue(brightnessMax - 1);
    m_reporting = true;
}

void ColorWheelTool::setLedTarget(int zone, int ledType, const std::optional<colorInfoData>& stored)
{
    // The maxima are set before the load, so a stored brightness or speed is placed on the zone's
    // own scale. A zone other than 0 or 1 is remembered with its type and stored item but loads
    // nothing. Because setSliders leaves reporting on, controls moved by the load are given out as
    // edits.
    m_ledSelMode = zone;
    m_ledType = ledType;
    m_stored = stored;
    if (zone == 1)
        setSliders(m_sideSpeedMax, m_sideBrightnessMax);
    else if (zone == 0)
        setSliders(m_keyboardSpeedMax, m_keyboardBrightnessMax);
    else
        return;
    loadLightConfig(zone);
}

void ColorWheelTool::setLedType(int ledType, const std::optional<colorInfoData>& stored)
{
    // Keeps the zone and its slider maxima; only the mode and its stored item change before the
    // reload.
    m_ledType = ledType;
    m_stored = stored;
    loadLightConfig(m_ledSelMode);
}

void ColorWheelTool::setLedKeyboardOrSide(bool sideSelected)
{
    // Read only by the change rule: while the side zone is shown and this is false, edits stay in
    // the working values.
    m_sideSelected = sideSelected;
}

void ColorWheelTool::setSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax)
{
    qDebug().noquote()
        << "-------------------- *** setSpeedAndBrightnessMaxNum [Keyboard] *** -------------------";
    // These maxima are used by setLedTarget and by the defaults. They do not reach the sliders
    // until the keyboard zone is targeted.
    m_keyboardSpeedMax = speedMax;
    m_keyboardBrightnessMax = brightnessMax;
}

void ColorWheelTool::setSideLightSpeedAndBrightnessMaxNum(int speedMax, int brightnessMax)
{
    qDebug().noquote() << "-------------------- *** setSideLightSpeedAndBrightnessMaxNum [Side] *** -------------------";
    m_sideSpeedMax = speedMax;
    m_sideBrightnessMax = brightnessMax;
}

void ColorWheelTool::setColorData(colorInfoData data)
{
    // Only the on/off flag passes into the working values. The next takeWorkingValues rebuilds the
    // saved record from the working values, so the other fields set here last only until then.
    m_savedRecord = data;
    m_working.ledOpenOrClose = data.ledOpenOrClose;
}

colorInfoData ColorWheelTool::editedLight()
{
    // The saved record is refreshed from the working values first, so it is never older than the
    // last control change.
    takeWorkingValues();
    return m_savedRecord;
}

void ColorWheelTool::clearCustomColors()
{
    ui->widget_BasicColor->clearColorItems();
}

void ColorWheelTool::loadLightConfig(int zone)
{
    // std::exchange returns the flag's previous value, so only the load that found it false is
    // outermost, and loads started inside it only show. When the outermost load ends, a write
    // refused during it is put back once, as kind 4. This is done by calling lightNotTaken again
    // now that m_loading is false.
    const bool outermost = !std::exchange(m_loading, true);
    showLightConfig(zone);
    if (!outermost)
        return;
    m_loading = false;
    if (std::exchange(m_loadNotStored, false)) {
        m_lastEditKind = 4;
        lightNotTaken(m_stored);
    }
}

void ColorWheelTool::showLightConfig(int zone)
{
    // Without a stored item, the mode widgets are left as they were, except that the direction
    // frame is hidden.
    if (!m_stored) {
        // No stored item: no mode button is marked, as none was stored.
        showDefaultLightConfig();
        ui->frame_Direction->hide();
        return;
    }
    const colorInfoData item = *m_stored;
    // The mode's widgets are set up first. This resets the slot to the front colour and may set a
    // default direction and the box, which the item's own values below then replace. In the other
    // order, the defaults would win.
    showKeyboardModeWidgets(item.ledType);
    m_savedRecord = item;
    m_ledSelMode = zone;
    m_ledType = item.ledType;
    m_working = item;
    // The device page is told which mode of which zone is now shown.
    emitSelectedType(zone, item.ledType);
    ui->checkBox_FullColorMode->setChecked(item.ledModeType == 1);
    m_brightnessSlider->setSliderValue(item.ledBrightness);
    m_speedSlider->setSliderValue(item.ledSpeed);
    // A stored value the slider cannot show becomes the slider's position.
    m_working.ledBrightness = m_brightnessSlider->slider()->value();
    m_working.ledSpeed = m_speedSlider->slider()->value();
    // Goes through the handler, so the buttons are rechecked and the direction is reported as kind
    // 4.
    onCurIndexChanged_LedDirection(item.ledDirection);
    const QColor top(item.ledModeR, item.ledModeG, item.ledModeB);
    const QColor bottom(item.ledBgR, item.ledBgG, item.ledBgB);
    m_currentColor = top;
    styleColorButton(0, top);
    styleColorButton(1, bottom);
    // m_colorSlot is 0 here after showKeyboardModeWidgets, so the fields show the top colour. They
    // are left unblocked, so their handlers run.
    setNumberFields(m_colorSlot == 0 ? top : bottom, false);
}

void ColorWheelTool::showDefaultLightConfig()
{
    m_currentColor = QColor(255, 0, 0);
    setNumberFields(QColor(255, 0, 0), false);
    ui->checkBox_FullColorMode->setChecked(true);
    // The sliders go to the zone's top position; every zone other than 0 uses the side maxima.
    if (m_ledSelMode == 0) {
        m_brightnessSlider->setSliderValue(m_keyboardBrightnessMax - 1);
        m_speedSlider->setSliderValue(m_keyboardSpeedMax - 1);
    } else {
        m_brightnessSlider->setSliderValue(m_sideBrightnessMax - 1);
        m_speedSlider->setSliderValue(m_sideSpeedMax - 1);
    }
    styleColorButton(0, QColor(255, 0, 0));
    styleColorButton(1, QColor(0, 0, 0));
    // The working brightness and speed come from defaultLightRecord, replacing whatever the slider
    // handlers wrote when the positions above were set.
    const colorInfoData defaults = defaultLightRecord(m_ledSelMode, m_ledType);
    m_working.ledBrightness = defaults.ledBrightness;
    m_working.ledSpeed = defaults.ledSpeed;
    m_working.ledModeR = 255;
    m_working.ledModeG = 0;
    m_working.ledModeB = 0;
    m_working.ledBgR = 0;
    m_working.ledBgG = 0;
    m_working.ledBgB = 0;
    m_working.ledModeType = 1;
    m_working.ledOpenOrClose = 0;
    m_working.ledUpdate = 0;
    m_working.ledType = m_ledType;
    // Built directly rather than through takeWorkingValues, so colorData() holds the defaults even
    // though nothing was reported.
    m_savedRecord = withZone(m_working, m_ledSelMode);
    // Unlike the first call above, this one follows the chosen slot, so with the back colour
    // selected the fields end on black.
    setNumberFields(m_colorSlot == 0 ? QColor(255, 0, 0) : QColor(0, 0, 0), false);
}

void ColorWheelTool::showKeyboardModeWidgets(int ledType)
{
    // editorControlsOf decides per zone and mode. Its colours flag shows or hides the back colour
    // button, pushButton and the full-colour box, and also sets the box. Its direction mask shows
    // only the direction buttons whose bit is set.
    m_colorSlot = 0;
    ui->pushButton_beforeColor->setChecked(true);
    const effectControls controls = editorControlsOf(m_ledSelMode, ledType);
    ui->pushButton_afterColor->setVisible(controls.colours);
    ui->pushButton->setVisible(controls.colours);
    ui->checkBox_FullColorMode->setVisible(controls.colours);
    ui->checkBox_FullColorMode->setChecked(controls.colours);

    if (controls.directionFrame) {
        for (QAbstractButton* button : m_directionGroup->buttons())
            button->setVisible(controls.directions & directionBit(lightDirection(m_directionGroup->id(button))));
        ui->frame_Direction->show();
        // A default direction is applied only when at least one direction is allowed. With an
        // empty mask, the frame is shown with every button hidden.
        if (controls.directions != 0) {
            m_working.ledDirection = defaultDirectionOf(m_ledSelMode, ledType);
            onCurIndexChanged_LedDirection(m_working.ledDirection);
        }
    } else {
        ui->frame_Direction->hide();
    }
    // Hidden frames keep their room, as set in the constructor, and brightness is always shown.
    ui->frame_SliderSpeed->setVisible(controls.speed);
    ui->frame_SliderBrightness->show();
}

// --- Colour slot, wheel and swatches --------------------------------------------

QColor ColorWheelTool::slotColor() const
{
    // Slot 0 is the top colour (the ledMode components) and slot 1 is the background colour (the
    // ledBg components).
    return m_colorSlot == 0 ? QColor(m_working.ledModeR, m_working.ledModeG, m_working.ledModeB)
                            : QColor(m_working.ledBgR, m_working.ledBgG, m_working.ledBgB);
}

void ColorWheelTool::setSlotColor(const QColor& color)
{
    // Changes only the working values and the button's look; nothing is reported here.
    if (m_colorSlot == 0) {
        m_working.ledModeR = color.red();
        m_working.ledModeG = color.green();
        m_working.ledModeB = color.blue();
    } else {
        m_working.ledBgR = color.red();
        m_working.ledBgG = color.green();
        m_working.ledBgB = color.blue();
    }
    styleColorButton(m_colorSlot, color);
}

void ColorWheelTool::styleColorButton(int slot, const QColor& color)
{
    QPushButton* button = slot == 0 ? ui->pushButton_beforeColor : ui->pushButton_afterColor;
    button->setStyleSheet(
        QString::fromLatin1(kColorButtonStyle).arg(color.red()).arg(color.green()).arg(color.blue()));
}

// field must be 0, 1 or 2 (R, G, B), because the array is indexed without a check.
QLineEdit* ColorWheelTool::numberField(int field) const
{
    QLineEdit* const fields[] = {ui->lineEdit_R, ui->lineEdit_G, ui->lineEdit_B};
    return fields[field];
}

void ColorWheelTool::setNumberFields(const QColor& color, bool blocked)
{
    // The blocker blocks the field's signals when it is created and restores them when it goes out
    // of scope. Unblocking it at once lets the text change run the field's handler.
    const int values[] = {color.red(), color.green(), color.blue()};
    for (int i = 0; i < 3; ++i) {
        QSignalBlocker blocker(numberField(i));
        if (!blocked)
            blocker.unblock();
        // A blocked field runs no handler, yet what it shows is its number.
        m_lastAcceptedNumber[i] = values[i];
        numberField(i)->setText(QString::number(values[i]));
    }
}

void ColorWheelTool::forgetRingValue()
{
    // Both this editor's record of the ring and the area's are cleared. The next ring report, even
    // at the same position, then counts as a new brightness.
    m_lastRingValue = 0;
    m_svColorArea->resetRotateValue();
}

void ColorWheelTool::onCurIndexChanged_LedBeforeOrAfterColor(int selIndex)
{
    qDebug() << "------------------onCurIndexChanged_LedBeforeOrAfterColor->selIndex:" << selIndex;
    // Any id other than 1 selects the front colour. The fields are filled blocked, so switching
    // slots runs no field handler, changes no colour and reports nothing.
    m_colorSlot = selIndex == 1 ? 1 : 0;
    // The ring stood for the other slot's brightness.
    forgetRingValue();
    m_currentColor = slotColor();
    styleColorButton(m_colorSlot, m_currentColor);
    setNumberFields(m_currentColor, true);
}

void ColorWheelTool::onSVColorAreaMouseIsPress(bool pressed)
{
    // On a press, the change rule returns at the wheel gate. On the release, it reports kind 0
    // with the colour the drag left.
    m_wheelPressed = pressed;
    applyLightConfigChange(0);
}

void ColorWheelTool::onGetRGB(int R, int G, int B)
{
    // A new wheel colour becomes the ring's base, so the last ring value is cleared. While the
    // wheel is held, the field handlers reach onColorItemSelcSignal, which leaves m_currentColor
    // alone and is stopped by the change rule.
    m_currentColor = QColor(R, G, B);
    m_lastRingValue = 0;
    qDebug() << "----------------onGetRGB --->>> r:" << R << "  g:" << G << "  b:" << B;
    setNumberFields(m_currentColor, false);
    setSlotColor(m_currentColor);
}

void ColorWheelTool::onMoveingStatus(int valueRotate, int)
{
    // 0 means no ring value, and a repeat of the last value is a repaint, not a move.
    if (valueRotate == 0 || valueRotate == m_lastRingValue)
        return;
    m_lastRingValue = valueRotate;
    // Maps the ring value to the HSV value. For example, 20 gives (100 - 20) × 2.55 = 204, 100
    // gives 0, and values below 0 are clamped to 255. Hue and saturation come from m_currentColor,
    // which this method does not change, so repeated moves never compound.
    const int v = qBound(0, int((100 - valueRotate) * 2.55), 255);
    const QColor color = QColor::fromHsv(m_currentColor.hsvHue(), m_currentColor.hsvSaturation(), v, 255);
    setNumberFields(color, false);
    setSlotColor(color);
}

// Connected in the constructor but does nothing; the wheel's colour arrives through onGetRGB.
void ColorWheelTool::onSvChangedSlot(int, int, int)
{
}

void ColorWheelTool::onGetHexRGB(QString)
{
}

void ColorWheelTool::onUpdataColorBuildUp(QList<double>, QList<QColor>)
{
}

// The shared path of swatch clicks and the number fields; the colour's alpha is dropped.
void ColorWheelTool::onColorItemSelcSignal(QColor color)
{
    const QColor rgb(color.red(), color.green(), color.blue());
    if (!m_wheelPressed)
        m_currentColor = rgb;
    // Read before setNumberFields, whose field handlers pass through composeFromFields and this
    // method again, setting and then clearing the flag.
    const bool fromFields = m_fromNumberFields;
    // Setting a field to the text it already shows runs no handler.
    setNumberFields(rgb, false);
    const bool changed = slotColor() != rgb;
    setSlotColor(rgb);
    if (!m_wheelPressed)
        forgetRingValue();
    // A swatch reports even when it picks the colour already shown. Text from the fields reports
    // only a real change: turning "10" into "010" reads as 10 and reports nothing.
    if (changed || !fromFields)
        applyLightConfigChange(0);
    m_fromNumberFields = false;
}

void ColorWheelTool::onAddColor(int addIndex)
{
    // The new swatch takes the numbers the fields show, with a non-number counting as 0. The row
    // is updated at once and the profile's keeper is told; a refusal comes back through
    // customColorsNotTaken.
    const int r = fieldNumber(ui->lineEdit_R);
    const int g = fieldNumber(ui->lineEdit_G);
    const int b = fieldNumber(ui->lineEdit_B);
    ui->widget_BasicColor->addColorItem(addIndex, r, g, b);
    customColorInfo color;
    color.index = addIndex;
    color.actionStatus = 1;
    color.colorR = r;
    color.colorG = g;
    color.colorB = b;
    color.transparentNum = 128;
    emit customColorAdded(color);
}

void ColorWheelTool::onDeleteColor(int delIndex)
{
    // The row is not changed here; only the request goes out.
    emit customColorDeleted(delIndex);
}

void ColorWheelTool::customColorsNotTaken(const QList<customColorInfo>& stored)
{
    // Redraws the row from the list the file holds, then tells the page the change was not kept.
    showCustomColors(stored);
    emit sigLightNotStored();
}

void ColorWheelTool::showCustomColors(const QList<customColorInfo>& colors)
{
    // Cleared first, so a redraw never doubles the row.
    ui->widget_BasicColor->clearColorItems();
    for (const customColorInfo& color : colors)
        ui->widget_BasicColor->addColorItem(color.index, color.colorR, color.colorG, color.colorB);
}

// --- Number fields ----------------------------------------------------------------

int ColorWheelTool::fieldNumber(const QLineEdit* field)
{
    // Empty or non-numeric text gives 0; a signed number such as "-5" reads as -5.
    bool ok = false;
    const int v = field->text().toInt(&ok);
    return ok ? v : 0;
}

void ColorWheelTool::numberFieldChanged(int field, const QString& text, void (ColorWheelTool::*apply)(int))
{
    // Non-numbers count as 0. A number above 255 returns the field to its last accepted number:
    // with 200 accepted, typing 300 restores "200", and the handler run by that text applies 200.
    // Numbers below 0 pass on and are bounded in composeFromFields.
    bool ok = false;
    int v = text.toInt(&ok);
    if (!ok)
        v = 0;
    if (v > 255) {
        // Setting the text runs this handler again with the restored number.
        numberField(field)->setText(QString::number(m_lastAcceptedNumber[field]));
        return;
    }
    m_lastAcceptedNumber[field] = v;
    (this->*apply)(v);
}

void ColorWheelTool::on_lineEdit_R_textChanged(const QString& text)
{
    numberFieldChanged(0, text, &ColorWheelTool::onRedValueChangedSlot);
}

void ColorWheelTool::on_lineEdit_G_textChanged(const QString& text)
{
    numberFieldChanged(1, text, &ColorWheelTool::onGreenValueChangedSlot);
}

void ColorWheelTool::on_lineEdit_B_textChanged(const QString& text)
{
    numberFieldChanged(2, text, &ColorWheelTool::onBlueValueChangedSlot);
}

void ColorWheelTool::composeFromFields(int component, int value)
{
    // Below 0 is admitted by the fields; a colour component ends within 0-255.
    int rgb[] = {fieldNumber(ui->lineEdit_R), fieldNumber(ui->lineEdit_G), fieldNumber(ui->lineEdit_B)};
    rgb[component] = value;
    for (int& c : rgb)
        c = qBound(0, c, 255);
    // Set just before the call, so onColorItemSelcSignal applies the rule for field input.
    m_fromNumberFields = true;
    onColorItemSelcSignal(QColor(rgb[0], rgb[1], rgb[2], 255));
}

void ColorWheelTool::onRedValueChangedSlot(int redNum)
{
    qDebug() << "------------------- *** redNum:" << redNum;
    composeFromFields(0, redNum);
}

void ColorWheelTool::onGreenValueChangedSlot(int greenNum)
{
    qDebug() << "------------------- *** greenNum:" << greenNum;
    composeFromFields(1, greenNum);
}

void ColorWheelTool::onBlueValueChangedSlot(int blueNum)
{
    qDebug() << "------------------- *** blueNum:" << blueNum;
    composeFromFields(2, blueNum);
}

bool ColorWheelTool::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses are handled. On a field, its current number becomes the fallback for refused
    // input and the field takes focus. A press delivered to the editor itself clears the focus of
    // all three fields. The base result is returned, so no event is swallowed.
    if (event->type() == QEvent::MouseButtonPress) {
        bool onField = false;
        for (int i = 0; i < 3; ++i) {
            if (watched == numberField(i)) {
                m_lastAcceptedNumber[i] = fieldNumber(numberField(i));
                numberField(i)->setFocus();
                onField = true;
            }
        }
        if (!onField && watched == this) {
            for (int i = 0; i < 3; ++i)
                numberField(i)->clearFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Other inputs ---------------------------------------------------------------

void ColorWheelTool::on_checkBox_FullColorMode_clicked()
{
    // clicked comes only from the user, not from setChecked, so loads never pass through here;
    // this reports as kind 1.
    m_working.ledModeType = ui->checkBox_FullColorMode->isChecked() ? 1 : 0;
    applyLightConfigChange(1);
}

void ColorWheelTool::onBrightnessSliderValueChanged(int valueBrightness)
{
    qDebug() << "------------------------------------valueBrightness:" << valueBrightness;
    // Reported as kind 2; the speed handler below works the same way with kind 3.
    m_working.ledBrightness = valueBrightness;
    applyLightConfigChange(2);
}

void ColorWheelTool::onSpeedSliderValueChanged(int valueSpeed)
{
    qDebug() << "------------------------------------valueSpeed:" << valueSpeed;
    m_working.ledSpeed = valueSpeed;
    applyLightConfigChange(3);
}

void ColorWheelTool::onCurIndexChanged_LedDirection(int selIndex)
{
    qDebug() << "----------------selIndex:" << selIndex;
    m_working.ledDirection = selIndex;
    // While the group is exclusive, its checked button cannot be unchecked, so exclusivity is
    // lifted while the buttons are set. An index that matches no id then leaves no button checked.
    m_directionGroup->setExclusive(false);
    for (QAbstractButton* button : m_directionGroup->buttons())
        button->setChecked(m_directionGroup->id(button) == selIndex);
    m_directionGroup->setExclusive(true);
    applyLightConfigChange(4);
}

void ColorWheelTool::on_pushButton_OK_clicked()
{
    // What the file took of it comes back through lightKept().
    emit lightConfirmed(editedLight());
    emit sigSetLightEffectSuccessful();
}

void ColorWheelTool::lightKept(const std::optional<colorInfoData>& stored)
{
    // Only the stored record changes; the controls keep what they show.
    m_stored = stored;
}

void ColorWheelTool::on_pushButton_Cancel_clicked()
{
    qDebug().noquote() << "------------------- Cancel ------------------";
    // Only tells the page which zone was cancelled; the controls are left as they are.
    emit sigLightCancelSettings(m_ledSelMode);
}

void ColorWheelTool::emitSelectedType(int zone, int ledType)
{
    // Zones other than 0 and 1 emit nothing.
    if (zone == 0)
        emit sigSelectKeyboardLightType(ledType);
    else if (zone == 1)
        emit sigSelectSideLightType(ledType);
}
