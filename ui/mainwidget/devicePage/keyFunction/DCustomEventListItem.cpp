// A tile of the list of assigned keys (see the header). Captions and
// descriptions come from files the user may have imported: they are shown as
// plain text, never as markup.

#include "DCustomEventListItem.h"

#include "DKeyCombinationPage.h"
#include "keyFunctionKinds.h"
#include "storeRecords.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The pixel width a key caption must stay under. A caption measuring 54 pixels or more is cut at
// the right by elidedText and gets a tool tip with the full text.
constexpr int kCaptionWidth = 54;

// lupdate reads a call of this with a text as tr() in the class's context,
// so call it with a text only inside DCustomEventListItem's own functions.
QString translated(const char* text)
{
    // The context string matches the QT_TRANSLATE_NOOP marks in the tables below, so their entries
    // find their translations when they are looked up at run time.
    return QCoreApplication::translate("DCustomEventListItem", text);
}

// The word for a number out of a table, empty for a number outside it.
template <std::size_t N>
QString wordOf(const char* const (&words)[N], int number)
{
    // Empty slots and numbers outside the table both give an empty word, so an empty entry is
    // never sent for translation. For example, kMedia has seven entries: value 2 gives "Mute",
    // while value 7 or -1 gives nothing.
    if (number < 0 || number >= int(N) || !words[number][0])
        return QString();
    return translated(words[number]);
}

// Indexed by the macro's mode. Slot 0 is empty, so mode 0 shows only "Macro:".
const char* const kPlayModes[] = {
    "",
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Play once"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Play multiple times"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Continous playback on/off"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Play while assigned key is pressed"),
};
// Indexed by the multimedia value the key stores.
const char* const kMedia[] = {
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Volume Up"),  QT_TRANSLATE_NOOP("DCustomEventListItem", "Volume Down"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Mute"),       QT_TRANSLATE_NOOP("DCustomEventListItem", "Play/Pause"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Next track"), QT_TRANSLATE_NOOP("DCustomEventListItem", "Prev track"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Stop"),
};
// Indexed by the mouse value the key stores, from 0 to 6.
const char* const kMouse[] = {
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Mouse Left"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Mouse Center"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Mouse Right"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Wheel Up"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Wheel Down"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Mouse left side key-Go"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Mouse left side key-Back"),
};
// Indexed by the shortcut code, not by button order. Slot 1 is empty because the shortcut page has
// no button for code 1, so a stored 1 describes as nothing.
const char* const kShortcuts[] = {
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Close window"),
    "",
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Show desktop"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Open my computer"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Lock computer"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Copy"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Cut"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Stick"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Find"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "New"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Print"),
    QT_TRANSLATE_NOOP("DCustomEventListItem", "Save"),
};

// Each frame is styled through its own object name, so the selector applies to that frame and not
// to the labels inside it.
QFrame* tileFrame(QWidget* parent, const char* name, const QString& style)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(style);
    return frame;
}

// Gives the frame its layout, so call it once per frame; a second layout would not be installed.
// Plain text keeps an imported caption such as "<b>" from being read as markup.
QLabel* tileLabel(QFrame* frame, const char* name, const QString& style, const QMargins& margins)
{
    auto* layout = new QHBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(margins);
    auto* label = new QLabel(frame);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(style);
    layout->addWidget(label);
    return label;
}

} // namespace

DCustomEventListItem::DCustomEventListItem(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DCustomEventListItem"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(3, 3, 3, 3);
    // The left frame has a red border and a fixed width of 60. The right frame drops its left
    // border, so the two frames read as one tile, and only the right half turns red on hover.
    QFrame* left = tileFrame(this, "frame_Left", QStringLiteral("#frame_Left{border:1px solid #ff3135;}"));
    left->setFixedWidth(60);
    QFrame* right = tileFrame(this, "frame_Right",
                              QStringLiteral("#frame_Right{border:1px solid #323232;border-left:none;}"
                                             "#frame_Right:hover{border:1px solid #ff3135;border-left:none;}"));
    m_keyLabel = tileLabel(left, "label_Key", QStringLiteral("color:rgb(255,49,53);font:75 10pt \"微软雅黑\";"),
                           QMargins(3, 0, 5, 0));
    m_eventLabel = tileLabel(right, "label_CustomEvent",
                             QStringLiteral("color:rgb(175,175,175);font:75 10pt \"微软雅黑\";"), QMargins(5, 0, 0, 0));
    // A description longer than a line wraps; the list grows the tile to it.
    m_eventLabel->setWordWrap(true);
    layout->addWidget(left);
    layout->addWidget(right);
}

DCustomEventListItem::~DCustomEventListItem() = default;

// Static, so the list can describe a key without building a tile. An unknown remap usage gives an
// empty name, and an unknown operate type gives an empty text. A combination uses only the low
// byte of the mask, and its parts are joined with '+'.
QString DCustomEventListItem::describe(const keyFunctionItem& info, const QMap<int, QString>& keyNameMap,
                                       const QString& profileName)
{
    const int value = info.value;
    switch (info.operateType) {
    case OperateRemap:
        return keyNameMap.value(value);
    case OperateMacro:
        // For example, mode 2 gives "Macro:" followed by the translated "Play multiple times".
        return translated("Macro:") + wordOf(kPlayModes, info.mode);
    case OperateCombination:
        return DKeyCombinationPage::combinationParts(info.comboMask & 0xFF, keyNameMap.value(info.comboUsage))
            .join(QLatin1Char('+'));
    case OperateMultimedia:
        return wordOf(kMedia, value);
    case OperateMouse:
        return wordOf(kMouse, value);
    case OperateDisable:
        return translated("Disable");
    case OperateText:
    case OperateOpenApp:
        return info.text();
    case OperateSwitchProfile:
        // The name is empty when the list page found no profile with the stored index, so the tile
        // then reads just "Profile:".
        return translated("Profile:") + profileName;
    case OperateShortcut:
        return wordOf(kShortcuts, value);
    default:
        return QString();
    }
}

// The profile name must be set before this call, because describe reads m_profileName here.
// m_elided is reset first because elidedText only ever sets it, and a stale true would keep the
// last caption's tool tip.
void DCustomEventListItem::setCustomKeyInfo(const keyFunctionItem& info, QMap<int, QString> keyNameMap)
{
    m_info = info;
    m_keyNameMap = std::move(keyNameMap);
    m_keyDec = info.keyCode;
    m_keyCharacter = QString::fromUtf8(info.keyChar);
    m_elided = false;
    m_keyLabel->setText(elidedText(m_keyCharacter, m_keyLabel->font(), kCaptionWidth));
    // A tool tip that looks like markup is taken as markup: escape it in one.
    m_keyLabel->setToolTip(m_elided ? QStringLiteral("<span>%1</span>").arg(m_keyCharacter.toHtmlEscaped())
                                    : QString());
    m_eventLabel->setText(describe(m_info, m_keyNameMap, m_profileName));
}

QString DCustomEventListItem::description() const
{
    return m_eventLabel->text();
}

// Sets m_elided as a side effect. The strict comparison means a text exactly width pixels wide is
// still cut.
QString DCustomEventListItem::elidedText(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) < width)
        return text;
    m_elided = true;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// The base handler runs first, so normal press handling is done before any handler of the signal
// can rebuild the list.
void DCustomEventListItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Last: the click may rebuild the list, and this tile with it.
    emit sigCustomEventItemMouseClicked(m_keyDec, m_keyCharacter);
}
