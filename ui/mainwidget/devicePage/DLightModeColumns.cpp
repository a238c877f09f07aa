// The device page's light-mode columns (see the header).

#include "DLightModeColumns.h"
#include "DDevicePageSupport.h"
#include "lightEffects.h"

#include "CustomButton.h"

#include <QWidget>

namespace {

// Rows of other zones, and ids outside the given list, are skipped.
void setEffectCaptions(const QList<CustomButton*>& buttons, int zone)
{
    for (const lightEffect& effect : kLightEffects) {
        if (effect.zone == zone && effect.buttonId >= 0 && effect.buttonId < buttons.size())
            devicePage::setCaption(buttons.at(effect.buttonId), effect.icon, effect.caption);
    }
}

// The zone's buttons by id, found in `panel` by the table's names.
QList<CustomButton*> zoneButtons(QWidget* panel, int zone)
{
    QList<CustomButton*> buttons;
    if (!panel)
        return buttons;
    for (const lightEffect& effect : kLightEffects) {
        if (effect.zone != zone || effect.buttonId < 0)
            continue;
        // The list is padded with nulls up to each id, so positions equal button ids even when ids
        // are sparse or out of order: ids 0 and 3 give [b0, null, null, b3]. findChild searches
        // every descendant of the panel and returns null for a name it does not find.
        while (buttons.size() <= effect.buttonId)
            buttons.append(nullptr);
        buttons[effect.buttonId] = panel->findChild<CustomButton*>(QLatin1String(effect.buttonName));
    }
    return buttons;
}

void mark(const QList<CustomButton*>& buttons, int id)
{
    // It only selects and never clears the other buttons, which is why the captions, which leave
    // none chosen, are set first.
    if (id >= 0 && id < buttons.size() && buttons.at(id))
        buttons.at(id)->setSelected(true);
}

} // namespace

DLightModeColumns::DLightModeColumns(QWidget* panel)
    : m_keyboardButtons(zoneButtons(panel, LightZoneKeyboard))
    , m_sideButtons(zoneButtons(panel, LightZoneSide))
    , m_zoneTabs(panel ? panel->findChild<QWidget*>(QStringLiteral("frame_19")) : nullptr)
{
    // The music-rhythm button is kept apart so that showKeyboardModes neither hides nor reshows
    // it.
    const int musicalRhythm = lightButtonIdOf(LightZoneKeyboard, LedMusicalRhythm);
    if (musicalRhythm >= 0 && musicalRhythm < m_keyboardButtons.size())
        m_musicalRhythm = m_keyboardButtons.at(musicalRhythm);
}

QList<CustomButton*> DLightModeColumns::keyboardButtons() const
{
    return m_keyboardButtons;
}

QList<CustomButton*> DLightModeColumns::sideButtons() const
{
    return m_sideButtons;
}

QList<QAbstractButton*> DLightModeColumns::asButtons(const QList<CustomButton*>& buttons)
{
    // Nulls and order are kept, so ids still index the result.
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
    // The side mark comes from the id stored by setSideModeId, so only the keyboard id is passed
    // in.
    mark(sideButtons(), m_sideModeId);
}

void DLightModeColumns::showKeyboardModes(const QList<int>& ledTypes)
{
    const QList<CustomButton*> buttons = keyboardButtons();
    // Every keyboard button except music rhythm is hidden first; then those whose types the
    // keyboard reports are shown again. A type with no button in the table gives id -1 and is
    // skipped.
    for (CustomButton* button : buttons) {
        if (button && button != m_musicalRhythm)
            button->hide();
    }
    for (int ledType : ledTypes) {
        const int id = lightButtonIdOf(LightZoneKeyboard, ledType);
        if (id >= 0 && buttons.at(id) != m_musicalRhythm)
            buttons.at(id)->show();
    }
}

void DLightModeColumns::showSideModes(const QList<int>& ledTypes)
{
    // The tab bar hides together with the side column and comes back only when the keyboard
    // reports at least one side mode.
    if (m_zoneTabs)
        m_zoneTabs->hide();
    const QList<CustomButton*> buttons = sideButtons();
    for (CustomButton* button : buttons)
        button->hide();
    if (ledTypes.isEmpty())
        return;
    if (m_zoneTabs)
        m_zoneTabs->show();
    for (int ledType : ledTypes) {
        const int id = lightButtonIdOf(LightZoneSide, ledType);
        if (id >= 0)
            buttons.at(id)->show();
    }
}
