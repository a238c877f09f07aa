/*
 * A soft-keyboard key drawn as a tool button. It keeps its size, code and caption, shows the
 * caption, or an icon-font glyph for two codes, and switches to the red highlighted style while
 * hovered. Leaving restores the normal style only while leave-reset is on, so a key can stay
 * highlighted after the pointer goes.
 */
#include "SoftKeyboardButCustom.h"

#include <QDebug>

namespace {

const char* const kNormalStyle =
    "color:#c3c3c3; font: 75 8pt; border-bottom: 1px solid #7F8386; border-radius:3px;"
    "background-color:#4b4b4b;";
const char* const kHighlightedStyle =
    "color:#FF3135; font: 75 8pt; border-bottom: 1px solid #FF3135; border-radius:3px;"
    "background-color:#4b4b4b;";

// Icon-font glyphs of the two keys that show a picture instead of a caption.
constexpr ushort kWindowsGlyph = 0xF17A;
constexpr ushort kContextMenuGlyph = 0xF15C;

}  // namespace

SoftKeyboardButCustom::SoftKeyboardButCustom(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setStyleState(0);
}

SoftKeyboardButCustom::~SoftKeyboardButCustom() = default;

void SoftKeyboardButCustom::setKeySize(int width, int height)
{
    m_width = width;
    m_height = height;
    setFixedSize(width, height);
}

void SoftKeyboardButCustom::setKeyInfo(int keyDec, const QString& keyCharacter)
{
    m_keyDec = keyDec;
    m_keyCharacter = keyCharacter;
    // Code 227 shows the Windows glyph and code 101 the context-menu glyph; the caption is still
    // stored.
    if (keyDec == 227 || keyDec == 101) {
        qDebug().noquote() << QStringLiteral("--------------------------Dec:") + QString::number(keyDec);
        setText(QString(QChar(keyDec == 227 ? kWindowsGlyph : kContextMenuGlyph)));
    } else {
        setText(keyCharacter);
    }
}

void SoftKeyboardButCustom::setStyleState(int state)
{
    // Any state other than 1 gives the normal style, so 2 looks like 0.
    setStyleSheet(QLatin1String(state == 1 ? kHighlightedStyle : kNormalStyle));
}

void SoftKeyboardButCustom::setLeaveResetsStyle(bool on)
{
    m_leaveResetsStyle = on;
}

void SoftKeyboardButCustom::enterEvent(QEvent* event)
{
    m_hovered = true;
    setStyleState(1);
    QToolButton::enterEvent(event);
}

void SoftKeyboardButCustom::leaveEvent(QEvent* event)
{
    m_hovered = false;
    if (m_leaveResetsStyle)
        setStyleState(0);
    QToolButton::leaveEvent(event);
}
