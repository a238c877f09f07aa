#include "DKeyDisablePage.h"

#include <QLabel>
#include <QVBoxLayout>

// The page's own controls arrive with the page itself; until then it keeps
// what it is handed, so the device page's calls all have their target.
DKeyDisablePage::DKeyDisablePage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DKeyDisablePage"));
    auto* layout = new QVBoxLayout(this);
    m_keyCaption = new QLabel(this);
    m_keyCaption->setObjectName(QStringLiteral("label_KeyCaption"));
    layout->addWidget(m_keyCaption);
    layout->addStretch();
}

DKeyDisablePage::~DKeyDisablePage() = default;

void DKeyDisablePage::retranslate()
{
}

void DKeyDisablePage::setCurrentKey(int keyDec, QString keyCharacter)
{
    m_state.setCurrentKey(keyDec, keyCharacter);
    m_keyCaption->setText(keyCharacter);
}

void DKeyDisablePage::loadKeyFunction()
{
}
