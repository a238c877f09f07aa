#pragma once
// The device page's two columns of light-mode buttons, one per zone: their
// captions from the table of effects, the one chosen, and which of them the
// keyboard has (it tells its own modes when first asked). Button ids are the
// table's; the page decides what a click does.
//
// It is handed the lighting panel that holds both columns and finds there,
// by the names the table gives, each effect's button and the bar of the two
// zones' tabs. GUI thread only.

#include <QList>

class CustomButton;
class QAbstractButton;
class QWidget;

class DLightModeColumns
{
public:
    // Without a panel the columns have no buttons.
    explicit DLightModeColumns(QWidget* panel = nullptr);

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
    QList<CustomButton*> m_keyboardButtons;
    QList<CustomButton*> m_sideButtons;
    CustomButton* m_musicalRhythm = nullptr;   // computed here, so always offered
    QWidget* m_zoneTabs = nullptr;             // hidden with the side column
    int m_sideModeId = -1;
};
