// The key-combination page (see the header). The mask and key OK stores are
// the key's own stored ones until a new combination is collected, so OK never
// stores a combination collected for the key edited before. The field is
// always drawn from the mask and the key, so it shows what OK stores.

#include "DKeyCombinationPage.h"

#include "diagnostics.h"
#include "hidReport.h"
#include "storeRecords.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

constexpr int kMaxModifierParts = 3;
// Smaller than this the modifier names no longer read apart.
constexpr int kSmallestFieldPixelSize = 9;

const char* const kModifierNames[] = {"L_CTRL", "L_SHIFT", "L_ALT", "L_WIN", "R_CTRL", "R_SHIFT", "R_ALT", "R_WIN"};

const DKeyCapturePageBase::Names kNames = {
    "frame_7", "label_5", "lineEdit_keyCombination",
    "------------------------------ Combination Key [FocusIn] --------------------------",
    "------------------------------ Combination Key [FocusOut] --------------------------"};

// The width a line edit lays its text out in.
int textRoomWidth(QLineEdit* field)
{
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field)
                               .marginsRemoved(field->textMargins());
    // The line edit keeps two pixels free on either side of its text.
    return contents.width() - 4;
}

// The keys captured are what the user typed: detail for the report category
// only, never the journal by default.
void debugKey(const QString& caption)
{
    diagnostics::reportTrace(QStringLiteral("---- KeyCombinationPag => Read usb info data[8]) strKeyChar:") + caption);
}

} // namespace

DKeyCombinationPage::DKeyCombinationPage(QWidget* parent)
    : DKeyCapturePageBase(kNames, parent)
{
    setObjectName(QStringLiteral("DKeyCombinationPage"));
    connect(m_field, &QLineEdit::textChanged, this, &DKeyCombinationPage::fitField);
    retranslate();
}

DKeyCombinationPage::~DKeyCombinationPage() = default;

void DKeyCombinationPage::retranslate()
{
    DKeyCapturePageBase::retranslate();
    m_title->setText(tr("key combination"));
    m_field->setPlaceholderText(tr("Enter key？"));
}

QStringList DKeyCombinationPage::combinationParts(int mask, const QString& keyCaption)
{
    QStringList parts;
    for (int bit = 0; bit < 8; ++bit) {
        if (mask & (1 << bit))
            parts << QLatin1String(kModifierNames[bit]);
    }
    if (!keyCaption.isEmpty())
        parts << keyCaption;
    return parts;
}

bool DKeyCombinationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        fitField();
    return DKeyCapturePageBase::eventFilter(watched, event);
}

void DKeyCombinationPage::fitField()
{
    // The column is no wider and a line edit cannot wrap, so a combination
    // too long for the page's type is shown in a smaller one rather than cut.
    m_field->ensurePolished();
    if (m_fieldPixelSize == 0)
        m_fieldPixelSize = QFontInfo(m_field->font()).pixelSize();
    const QString text = m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
    const int room = textRoomWidth(m_field);
    QFont font = m_field->font();
    int size = m_fieldPixelSize;
    for (; size > kSmallestFieldPixelSize; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    const QString sheet = size == m_fieldPixelSize ? QString() : QStringLiteral("font-size:%1px;").arg(size);
    if (m_field->styleSheet() != sheet)
        m_field->setStyleSheet(sheet);
    // What does not fit even so keeps its start, the modifiers, in view.
    m_field->setCursorPosition(0);
}

void DKeyCombinationPage::loadKeyFunction()
{
    endCapture();
    m_field->clear();
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
    const std::optional<keyFunctionItem> item = ownItem(OperateCombination);
    if (!item)
        return;
    m_SpeciaKeyDec = item->comboMask & 0xFF;
    m_NormalKeyDec = item->comboUsage;
    m_field->setText(combinationParts(m_SpeciaKeyDec, captionOf(m_NormalKeyDec)).join(QLatin1Char('+')));
    focusField();
}

void DKeyCombinationPage::endCapture()
{
    m_recording = false;
    m_keyTaken = false;
    emit sigSoftKeyboardClickedKeyReset();
}

void DKeyCombinationPage::startCombination()
{
    m_field->clear();
    m_keyTaken = false;
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
}

void DKeyCombinationPage::showCombination()
{
    const QString key = m_keyTaken ? captionOf(m_NormalKeyDec) : QString();
    m_field->setText(combinationParts(m_SpeciaKeyDec, key).join(QLatin1Char('+')));
}

int DKeyCombinationPage::partCount() const
{
    int parts = m_keyTaken ? 1 : 0;
    for (int bit = 0; bit < 8; ++bit)
        parts += (m_SpeciaKeyDec >> bit) & 1;
    return parts;
}

void DKeyCombinationPage::takeModifiers(unsigned char modifiers)
{
    if (partCount() == kMaxModifierParts || m_keyTaken)
        return;
    diagnostics::reportTrace(QStringLiteral("---- KeyCombinationPag => Read usb info data[6]) charDec:%1").arg(modifiers));
    // Modifiers let go of stay in the combination, as they stay in the field;
    // one report bringing several new ones adds them only up to the limit.
    for (int bit = 0; bit < 8 && partCount() < kMaxModifierParts; ++bit) {
        if (modifiers & (1 << bit))
            m_SpeciaKeyDec |= 1 << bit;
    }
    showCombination();
}

void DKeyCombinationPage::takeKey(int usage)
{
    if (!hasCaption(usage))
        return;
    m_NormalKeyDec = usage;
    m_keyTaken = true;
    debugKey(captionOf(usage));
    showCombination();
}

void DKeyCombinationPage::recordFromDeviceReport(unsigned char* data, int length)
{
    Q_UNUSED(length)
    if (!isCapturing())
        return;
    const hidReport::CapturedKeys keys = hidReport::capturedKeys(data);
    const unsigned char modifiers = keys.modifiers;
    const unsigned char firstKey = keys.firstKey;
    if (modifiers == 0 && firstKey == 0) {
        m_recording = false;
        diagnostics::reportTrace(
            QStringLiteral("--------------------- Record [CombinationKey] Over ----------------------m_SpeciaKeyDec:%1"
                           "  m_NormalKeyDec:%2")
                .arg(m_SpeciaKeyDec)
                .arg(m_NormalKeyDec));
        return;
    }
    if (modifiers != 0) {
        if (!m_recording)
            startCombination();
        m_recording = true;
        takeModifiers(modifiers);
    }
    if (m_recording && firstKey != 0 && partCount() != kMaxModifierParts && !m_keyTaken)
        takeKey(firstKey);
}

void DKeyCombinationPage::recordKeyUsage(int usage)
{
    const int bit = usage >= 224 && usage <= 231 ? 1 << (usage - 224) : 0;
    if (bit == 0) {
        // A combination begins with a modifier: a key first changes nothing.
        if (!m_recording) {
            emit sigSoftKeyboardClickedKeyReset();
            return;
        }
        // The key completes the combination; the next click starts another.
        m_recording = false;
        if (!m_keyTaken)
            takeKey(usage);
        return;
    }
    if (!m_recording)
        startCombination();
    m_recording = true;
    if (m_keyTaken || partCount() == kMaxModifierParts)
        return;
    m_SpeciaKeyDec |= bit;
    diagnostics::reportTrace(QStringLiteral("---- KeyCombinationPag => Read usb info data[5]) charDec:%1").arg(bit));
    showCombination();
}

void DKeyCombinationPage::on_pushButton_OK_clicked()
{
    if (m_SpeciaKeyDec == 0 || m_NormalKeyDec == 0) {
        // Nothing or only modifiers collected; after a save the field keeps
        // showing what was stored and a second OK has nothing to say.
        if (m_field->text().isEmpty() || m_SpeciaKeyDec != 0)
            askForKey();
        return;
    }
    const QByteArray value = QByteArray::number(m_SpeciaKeyDec) + ',' + QByteArray::number(m_NormalKeyDec);
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
    saveKeyItem(OperateCombination, value);
    endCapture();
}

void DKeyCombinationPage::on_pushButton_Cancel_clicked()
{
    endCapture();
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
    emit sigClickedCancel();
}
