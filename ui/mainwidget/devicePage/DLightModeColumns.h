#pragma once
// The device page's two columns of light-mode buttons, one per zone: their
// captions from the table of effects, the one chosen, and which of them the
// keyboard has (it tells its own modes when first asked). Button ids are the
// table's; the page decides what a click does.
//
// Its buttons live in the page's form. GUI thread only.

#include <QList>

namespace Ui {
class DDevicePage;
}
class CustomButton;
class QAbstractButton;

class DLightModeColumns
{
public:
    explicit DLightModeColumns(Ui::DDevicePage* form);

    // By button id; null where an id has no button.
    QList<CustomButton*> keyboardButtons() const;
    QList<CustomButton*> sideButtons() const;
    static QList<QAbstractButton*> asButtons(const QList<CustomButton*>& buttons);

    // The captions in the language now, none chosen.
    void setKeyboardCaptions();
    void setSideCaptions();
    // Shows the button of `id` chosen, after the captions were set; nothing
    // for an id without a button.
    void markKeyboard(int id);
    void markSide(int id);
    // The side button chosen last, also one without an effect.
    void setSideModeId(int id) { m_sideModeId = id; }
    // After a change of language: the chosen buttons shown chosen again.
    void remark(int keyboardId);

    // Only the modes the keyboard has keep a button (the music-rhythm effect,
    // computed here, always does); a side column without modes goes.
    void showKeyboardModes(const QList<int>& ledTypes);
    void showSideModes(const QList<int>& ledTypes);

private:
    Ui::DDevicePage* ui;
    int m_sideModeId = -1;
};
