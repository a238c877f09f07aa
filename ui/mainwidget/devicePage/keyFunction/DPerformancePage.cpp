#include "DPerformancePage.h"

#include <QHBoxLayout>
#include <QPushButton>

// The switches themselves arrive with the page's own form; the Restore button
// is here already because resetting a profile starts from it.
DPerformancePage::DPerformancePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DPerformancePage"));
    auto* layout = new QHBoxLayout(this);
    m_restoreButton = new QPushButton(this);
    m_restoreButton->setObjectName(QStringLiteral("pushButton_Restore"));
    layout->addWidget(m_restoreButton);
    layout->addStretch();
    connect(m_restoreButton, &QPushButton::clicked, this, &DPerformancePage::sigResetoreCurrentProfile);
    retranslate();
}

DPerformancePage::~DPerformancePage() = default;

void DPerformancePage::retranslate()
{
    m_restoreButton->setText(tr("Restore"));
}

void DPerformancePage::loadGameModeSettings()
{
}
