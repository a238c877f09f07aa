// The Default page (see the header).

#include "DResetDefaultPage.h"

#include "diagnostics.h"
#include "keyEdits.h"

#include <QLabel>

DResetDefaultPage::DResetDefaultPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DResetDefaultPage"));
    createCaptionForm("label_3");
    retranslate();
}

DResetDefaultPage::~DResetDefaultPage() = default;

void DResetDefaultPage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_titleLabel->setText(tr("Default"));
    m_captionLabel->setText(m_state.keyCharacter);
}

void DResetDefaultPage::setCurrentKey(int keyDec, QString keyCharacter)
{
    m_state.setCurrentKey(keyDec, keyCharacter);
    m_captionLabel->setText(keyCharacter);
}

void DResetDefaultPage::on_pushButton_OK_clicked()
{
    diagnostics::debug(QStringLiteral("--------------- keyDefault -----------------"));
    // A key whose item is still in the file keeps its function: only a
    // removal that was written clears it in the device page.
    // The key's item and, with the last key of a macro, the macro's copy go
    // in one save.
    if (!m_state.keys || !m_state.keys->resetKey(m_state.profileKey(), m_state.keyDec)) {
        emit sigCustomKeyInfoSaveFailed();
        return;
    }
    reportSaved(true);
}
