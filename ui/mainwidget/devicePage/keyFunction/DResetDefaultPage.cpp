// The Default page (see the header).

#include "DResetDefaultPage.h"

#include "diagnostics.h"
#include "xmlInterface.h"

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
    if (!m_state.xml) {
        emit sigCustomKeyInfoSaveFailed();
        return;
    }
    customKeyInfo info;
    // The macro's copy goes only with the last key that plays it; the key's
    // own item still counts here.
    bool lastKeyOfItsMacro = false;
    if (readOwnItem(OperateMacro, &info))
        lastKeyOfItsMacro =
            m_state.xml->CountKeyItemsByValue(m_state.profileXmlPath, m_state.profileKey(), "1", recordText(info.Value))
            == 1;
    if (!m_state.xml->DeleteKeyItem(m_state.profileXmlPath, m_state.profileKey(), keyCodeText(), keyCharText())) {
        emit sigCustomKeyInfoSaveFailed();
        return;
    }
    // By index only: a copy the macro editor refreshed carries the library's
    // name, which may read "Macro<n>" for another macro. A copy left behind
    // costs nothing; a key's item left behind would play nothing.
    if (lastKeyOfItsMacro)
        m_state.xml->DeleteBindMacro(m_state.profileXmlPath, m_state.profileKey(),
                                     QByteArray::number(xmlReadNumber(info.Value)), QByteArray());
    reportSaved(true);
}
