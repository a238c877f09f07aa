// The disable page (see the header). Nothing on it depends on the key's
// stored function, so it has no load of its own.

#include "DKeyDisablePage.h"

#include <QLabel>

DKeyDisablePage::DKeyDisablePage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DKeyDisablePage"));
    createCaptionForm("label_3");
    retranslate();
}

DKeyDisablePage::~DKeyDisablePage() = default;

void DKeyDisablePage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_titleLabel->setText(tr("Disable Key"));
    m_captionLabel->setText(m_state.keyCharacter);
}

void DKeyDisablePage::setCurrentKey(int keyDec, QString keyCharacter)
{
    m_state.setCurrentKey(keyDec, keyCharacter);
    m_captionLabel->setText(keyCharacter);
}

void DKeyDisablePage::on_pushButton_OK_clicked()
{
    saveKeyItem(OperateDisable, "-1");
}
