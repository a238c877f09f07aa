// The key-combination page (see the header). The mask and key OK stores are
// the key's own stored ones until a new combination is collected, so OK never
// stores a combination collected for the key edited before.

#include "DKeyCombinationPage.h"

#include "diagnostics.h"
#include "xmlInterface.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCombinationType = 2;
constexpr int kMaxModifierParts = 3;

const char* const kModifierNames[] = {"L_CTRL", "L_SHIFT", "L_ALT", "L_WIN", "R_CTRL", "R_SHIFT", "R_ALT", "R_WIN"};

const DKeyCapturePageBase::Names kNames = {
    "frame_7", "label_5", "lineEdit_keyCombination",
    "------------------------------ Combination Key [FocusIn] --------------------------",
    "------------------------------ Combination Key [FocusOut] --------------------------"};

void debugKey(const QString& caption)
{
    diagnostics::debug(QStringLiteral("---- KeyCombinationPag => Read usb info data[8]) strKeyChar:") + caption);
}

} // namespace

DKeyCombinationPage::DKeyCombinationPage(QWidget* parent)
    : DKeyCapturePageBase(kNames, parent)
{
    setObjectName(QStringLiteral("DKeyCombinationPage"));
    retranslate();
}

DKeyCombinationPage::~DKeyCombinationPage() = default;

void DKeyCombinationPage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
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

void DKeyCombinationPage::loadKeyFunction()
{
    m_field->clear();
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
    customKeyInfo info;
    if (!readOwnItem(kCombinationType, &info))
        return;
    const QList<QByteArray> numbers = recordText(info.Value).split(',');
    m_SpeciaKeyDec = numbers.value(0).toInt() & 0xFF;
    m_NormalKeyDec = numbers.value(1).toInt();
    m_field->setText(combinationParts(m_SpeciaKeyDec, captionOf(m_NormalKeyDec)).join(QLatin1Char('+')));
    focusField();
}

void DKeyCombinationPage::startCombination()
{
    m_field->clear();
    m_parts.clear();
    m_partCount = 0;
    m_keyTaken = false;
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
}

void DKeyCombinationPage::addPart(const QString& part)
{
    if (m_parts.contains(part))
        return;
    m_parts << part;
    m_partCount = m_parts.size();
    m_field->setText(m_parts.join(QLatin1Char('+')));
}

void DKeyCombinationPage::takeModifiers(unsigned char modifiers)
{
    if (m_partCount == kMaxModifierParts || m_keyTaken)
        return;
    m_SpeciaKeyDec = modifiers;
    diagnostics::debug(QStringLiteral("---- KeyCombinationPag => Read usb info data[6]) charDec:%1").arg(modifiers));
    for (const QString& part : combinationParts(modifiers, QString()))
        addPart(part);
}

void DKeyCombinationPage::takeKey(int usage)
{
    if (!hasCaption(usage))
        return;
    m_NormalKeyDec = usage;
    m_keyTaken = true;
    debugKey(captionOf(usage));
    addPart(captionOf(usage));
}

void DKeyCombinationPage::recordFromDeviceReport(unsigned char* data, int length)
{
    Q_UNUSED(length)
    if (!isCapturing())
        return;
    const unsigned char modifiers = data[6];
    const unsigned char firstKey = data[8];
    if (modifiers == 0 && firstKey == 0) {
        m_recording = false;
        diagnostics::debug(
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
    if (m_recording && firstKey != 0 && m_partCount != kMaxModifierParts && !m_keyTaken)
        takeKey(firstKey);
}

void DKeyCombinationPage::recordKeyUsage(int usage)
{
    if (!m_recording)
        startCombination();
    m_recording = true;
    const int bit = usage >= 224 && usage <= 231 ? 1 << (usage - 224) : 0;
    if (m_partCount == 0 && bit == 0) {
        emit sigSoftKeyboardClickedKeyReset();
        return;
    }
    if (bit == 0) {
        m_recording = false;
        if (hasCaption(usage)) {
            takeKey(usage);
            m_partCount = 0;
            m_parts.clear();
        }
        return;
    }
    if (m_partCount == kMaxModifierParts)
        return;
    m_SpeciaKeyDec |= bit;
    diagnostics::debug(QStringLiteral("---- KeyCombinationPag => Read usb info data[5]) charDec:%1").arg(bit));
    addPart(QLatin1String(kModifierNames[usage - 224]));
}

void DKeyCombinationPage::on_pushButton_OK_clicked()
{
    if (m_SpeciaKeyDec == 0 || m_NormalKeyDec == 0)
        return;
    const QByteArray value = QByteArray::number(m_SpeciaKeyDec) + ',' + QByteArray::number(m_NormalKeyDec);
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
    saveKeyItem(kCombinationType, value);
    emit sigSoftKeyboardClickedKeyReset();
}

void DKeyCombinationPage::on_pushButton_Cancel_clicked()
{
    emit sigSoftKeyboardClickedKeyReset();
    m_SpeciaKeyDec = 0;
    m_NormalKeyDec = 0;
    emit sigClickedCancel();
}
