#include "DCustomEventListPage.h"

#include "DCustomEventWidget.h"

#include <QVBoxLayout>

DCustomEventListPage::DCustomEventListPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DCustomEventListPage"));
    m_listLayout = new QVBoxLayout(this);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->addStretch();
}

DCustomEventListPage::~DCustomEventListPage() = default;

void DCustomEventListPage::retranslate()
{
}

void DCustomEventListPage::showCustomEvents(xmlInterface* xml, const QByteArray& profileXmlPath, int profileIndex,
                                            QMap<int, QString> keyNameMap)
{
    if (!xml)
        return;
    if (m_eventWidget)
        m_eventWidget->deleteLater();
    m_eventWidget = new DCustomEventWidget(this);
    connect(m_eventWidget, &DCustomEventWidget::sigCustomEventItemMouseClicked, this,
            &DCustomEventListPage::sigCustomEventItemMouseClicked);
    m_eventWidget->loadCustomEvents(xml, profileXmlPath, profileIndex, keyNameMap);
    m_listLayout->insertWidget(0, m_eventWidget);
}
