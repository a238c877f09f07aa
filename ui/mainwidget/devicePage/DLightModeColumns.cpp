#include "DLightModeColumns.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "CustomButton.h"
#include "ui_DDevicePage.h"

namespace {

void setEffectCaptions(const QList<CustomButton*>& buttons, int zone)
{
    for (const lightEffect& effect : kLightEffects) {
        if (effect.zone == zone && effect.buttonId >= 0 && effect.buttonId < buttons.size())
            devicePage::setCaption(buttons.at(effect.buttonId), effect.icon, effect.caption);
    }
}

void mark(const QList<CustomButton*>& buttons, int id)
{
    if (id >= 0 && id < buttons.size() && buttons.at(id))
        buttons.at(id)->setSelected(true);
}

} // namespace

DLightModeColumns::DLightModeColumns(Ui::DDevicePage* form)
    : ui(form)
{
}

QList<CustomButton*> DLightModeColumns::keyboardButtons() const
{
    return {ui->toolButton_Static, ui->toolButton_Neon, ui->toolButton_Breath, ui->toolButton_Wave,
            ui->toolButton_Twinkle, ui->toolButton_Snack, ui->toolButton_Radar, ui->toolButton_Aurora,
            ui->toolButton_Ripple, ui->toolButton_SpeedRespond, ui->toolButton_Reactive, ui->toolButton_CustomLed,
            ui->toolButton_Cross, nullptr, ui->toolButton_MusicalRhythm};
}

QList<CustomButton*> DLightModeColumns::sideButtons() const
{
    return {ui->toolButton_SideStatic, ui->toolButton_SideNeon, ui->toolButton_SideBreath, ui->toolButton_SideWave,
            ui->toolButton_SideCollision};
}

QList<QAbstractButton*> DLightModeColumns::asButtons(const QList<CustomButton*>& buttons)
{
    QList<QAbstractButton*> list;
    for (CustomButton* button : buttons)
        list.append(button);
    return list;
}

void DLightModeColumns::setKeyboardCaptions()
{
    setEffectCaptions(keyboardButtons(), LightZoneKeyboard);
}

void DLightModeColumns::setSideCaptions()
{
    setEffectCaptions(sideButtons(), LightZoneSide);
}

void DLightModeColumns::markKeyboard(int id)
{
    mark(keyboardButtons(), id);
}

void DLightModeColumns::markSide(int id)
{
    mark(sideButtons(), id);
}

void DLightModeColumns::remark(int keyboardId)
{
    mark(keyboardButtons(), keyboardId);
    mark(sideButtons(), m_sideModeId);
}

void DLightModeColumns::showKeyboardModes(const QList<int>& ledTypes)
{
    const QList<CustomButton*> buttons = keyboardButtons();
    for (CustomButton* button : buttons) {
        if (button && button != ui->toolButton_MusicalRhythm)
            button->hide();
    }
    for (int ledType : ledTypes) {
        const int id = lightButtonIdOf(LightZoneKeyboard, ledType);
        if (id >= 0 && buttons.at(id) != ui->toolButton_MusicalRhythm)
            buttons.at(id)->show();
    }
}

void DLightModeColumns::showSideModes(const QList<int>& ledTypes)
{
    ui->frame_19->hide();
    const QList<CustomButton*> buttons = sideButtons();
    for (CustomButton* button : buttons)
        button->hide();
    if (ledTypes.isEmpty())
        return;
    ui->frame_19->show();
    for (int ledType : ledTypes) {
        const int id = lightButtonIdOf(LightZoneSide, ledType);
        if (id >= 0)
            buttons.at(id)->show();
    }
}
