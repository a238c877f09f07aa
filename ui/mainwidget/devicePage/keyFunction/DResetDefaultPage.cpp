// The Default page (see the header).

#include "DResetDefaultPage.h"

#include "diagnostics.h"
#include "xmlInterface.h"

#include <QLabel>

namespace {
constexpr int kMacroType = 1;
}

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
    if (!m_state.xml) {
        reportSaved(false);
        return;
    }
    customKeyInfo info;
    // The macro's copy goes only with the last key that plays it; the key's
    // own item still counts here.
    if (readOwnItem(kMacroType, &info)) {
        const QByteArray value = recordText(info.Value);
        if (m_state.xml->CountKeyItemsByValue(m_state.profileXmlPath, m_state.profileKey(), "1", value) == 1) {
            const int macro = xmlReadNumber(info.Value);
            m_state.xml->DeleteBindMacro(m_state.profileXmlPath, m_state.profileKey(), QByteArray::number(macro),
                                         QStringLiteral("Macro%1").arg(macro).toUtf8());
        }
    }
    reportSaved(m_state.xml->DeleteKeyItem(m_state.profileXmlPath, m_state.profileKey(), keyCodeText(), keyCharText()));
}
