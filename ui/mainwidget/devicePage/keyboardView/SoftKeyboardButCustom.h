// One key of the soft keyboard: its caption (or an icon glyph) under the icon,
// highlighted while hovered or selected.
#pragma once

#include <QString>
#include <QToolButton>

class SoftKeyboardButCustom : public QToolButton
{
    Q_OBJECT
public:
    explicit SoftKeyboardButCustom(QWidget* parent = nullptr);
    ~SoftKeyboardButCustom() override;

    void setKeySize(int width, int height);
    // The caption fits the key's width as set before; keys 227 and 101 show
    // their glyph in the icon font the key was given.
    void setKeyInfo(int keyDec, const QString& keyCharacter);
    // 0 normal, 1 highlighted
    void setStyleState(int state);
    void setLeaveResetsStyle(bool on);

    int keyDec() const { return m_keyDec; }
    QString keyCharacter() const { return m_keyCharacter; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
    int m_width = 0;
    int m_height = 0;
    int m_keyDec = 0;
    QString m_keyCharacter;
    bool m_leaveResetsStyle = true;
};
