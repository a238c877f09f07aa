#include "SoftKeyboardButCustom.h"

#include <QDebug>
#include <QFontInfo>
#include <QFontMetrics>

namespace {

const char* const kNormalStyle =
    "color:#c3c3c3; border-bottom: 1px solid #7F8386; border-radius:3px;"
    "background-color:#4b4b4b;";
const char* const kHighlightedStyle =
    "color:#FF3135; border-bottom: 1px solid #FF3135; border-radius:3px;"
    "background-color:#4b4b4b;";

// Icon-font glyphs of the two keys that show a picture instead of a caption.
constexpr ushort kWindowsGlyph = 0xF17A;
constexpr ushort kContextMenuGlyph = 0xF15C;

constexpr int kCaptionPointSize = 8;
// Room between a caption and the key's sides.
constexpr int kCaptionSide = 2;
// Below this the bold face turns to a smudge on the dark keys.
constexpr int kSmallestPixelSize = 5;

QFont keyFont(QFont font)
{
    font.setPointSize(kCaptionPointSize);
    font.setBold(true);
    return font;
}

// The usual caption font when the caption fits the key on one line, else a
// narrower face, then a smaller one: a caption is never cut or shortened.
QFont captionFont(const QString& caption, int room)
{
    QFont font = keyFont(QFont());
    auto fits = [&] { return QFontMetrics(font).horizontalAdvance(caption) <= room; };
    for (int stretch : {int(QFont::Unstretched), int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        font.setStretch(stretch);
        if (fits())
            return font;
    }
    for (int size = QFontInfo(font).pixelSize() - 1; size >= kSmallestPixelSize; --size) {
        font.setPixelSize(size);
        if (fits())
            return font;
    }
    return font;
}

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
    if (keyDec == 227 || keyDec == 101) {
        qDebug().noquote() << QStringLiteral("--------------------------Dec:") + QString::number(keyDec);
        setFont(keyFont(font()));
        setText(QString(QChar(keyDec == 227 ? kWindowsGlyph : kContextMenuGlyph)));
    } else {
        setFont(captionFont(keyCharacter, m_width - 2 * kCaptionSide));
        setText(keyCharacter);
    }
}

void SoftKeyboardButCustom::setStyleState(int state)
{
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
