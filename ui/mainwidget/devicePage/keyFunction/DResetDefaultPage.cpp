#include "DResetDefaultPage.h"

#include <QLabel>
#include <QVBoxLayout>

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DResetDefaultPage::DResetDefaultPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DResetDefaultPage"));
    auto* layout = new QVBoxLayout(this);
    m_keyCaption = new QLabel(this);
    m_keyCaption->setObjectName(QStringLiteral("label_KeyCaption"));
    layout->addWidget(m_keyCaption);
    layout->addStretch();
}

DResetDefaultPage::~DResetDefaultPage() = default;

void DResetDefaultPage::retranslate()
{
}

void DResetDefaultPage::setCurrentKey(int keyDec, QString keyCharacter)
{
    m_state.setCurrentKey(keyDec, keyCharacter);
    m_keyCaption->setText(keyCharacter);
}
