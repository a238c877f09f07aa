// The remap page (see the header). The target is the key's own stored target
// until a new key is captured, so OK never stores a key captured for the key
// edited before.

#include "DChangeKeyPage.h"

#include "hidReport.h"
#include "storeRecords.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The usage of a modifier byte that holds exactly one modifier, else -1.
int modifierUsage(unsigned char modifiers)
{
    for (int bit = 0; bit < 8; ++bit) {
        if (modifiers == (1u << bit))
            return 224 + bit;
    }
    return -1;
}

const DKeyCapturePageBase::Names kNames = {
    "frame_6", "label_4", "lineEdit_changForKey",
    "------------------------------ Chang Key [FocusIn] --------------------------",
    "------------------------------ Chang Key [FocusOut] --------------------------"};

} // namespace

DChangeKeyPage::DChangeKeyPage(QWidget* parent)
    : DKeyCapturePageBase(kNames, parent)
{
    setObjectName(QStringLiteral("DChangeKeyPage"));
    retranslate();
}

DChangeKeyPage::~DChangeKeyPage() = default;

void DChangeKeyPage::retranslate()
{
    DKeyCapturePageBase::retranslate();
    m_title->setText(tr("Remap Key"));
    m_field->setPlaceholderText(tr("Remap with key ？"));
}

void DChangeKeyPage::loadKeyFunction()
{
    m_field->clear();
    m_targetUsage = -1;
    const std::optional<keyFunctionItem> item = ownItem(OperateRemap);
    if (!item)
        return;
    m_targetUsage = item->value;
    m_field->setText(captionOf(m_targetUsage));
    focusField();
}

void DChangeKeyPage::recordFromDeviceReport(unsigned char* data, int length)
{
    Q_UNUSED(length)
    const hidReport::CapturedKeys keys = hidReport::capturedKeys(data);
    const unsigned char modifiers = keys.modifiers;
    const unsigned char firstKey = keys.firstKey;
    if (!isCapturing() || !keys.keyReport || (modifiers == 0 && firstKey == 0))
        return;
    if (!m_field->hasFocus()) {
        stopCapture();
        return;
    }
    // A held modifier wins over a key pressed with it.
    recordKeyUsage(modifiers != 0 ? modifierUsage(modifiers) : firstKey);
}

void DChangeKeyPage::recordKeyUsage(int usage)
{
    if (!hasCaption(usage))
        return;
    m_field->clear();
    m_field->setText(captionOf(usage));
    m_targetUsage = usage;
}

void DChangeKeyPage::on_pushButton_OK_clicked()
{
    if (m_targetUsage < 0) {
        askForKey();
        return;
    }
    saveKeyItem(OperateRemap, QByteArray::number(m_targetUsage));
}
