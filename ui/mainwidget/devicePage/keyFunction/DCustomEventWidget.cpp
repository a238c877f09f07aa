#include "DCustomEventWidget.h"

#include "DCustomEventListItem.h"
#include "FlowLayout.h"
#include "storeRecords.h"
#include "xmlInterface.h"

DCustomEventWidget::DCustomEventWidget(QWidget* parent)
    : QWidget(parent)
{
    m_flowLayout = new FlowLayout(this, 0, 6, 6);
}

DCustomEventWidget::~DCustomEventWidget() = default;

void DCustomEventWidget::loadCustomEvents(xmlInterface* xml, const QByteArray& profileXmlPath, int profileIndex,
                                          QMap<int, QString> keyNameMap)
{
    m_keyNameMap = keyNameMap;
    const QByteArray profileKey = QByteArray::number(profileIndex);
    QList<QByteArray> keyCodes;
    xml->SelectAllKeyCodes(profileXmlPath, profileKey, keyCodes);
    for (const QByteArray& keyCode : keyCodes) {
        customKeyInfo info;
        copyRecordText(info.keyCode, "-1");
        xml->SelectKeyItem(profileXmlPath, profileKey, keyCode, &info);
        auto* tile = new DCustomEventListItem(this);
        tile->setCustomKeyInfo(info, m_keyNameMap);
        connect(tile, &DCustomEventListItem::sigCustomEventItemMouseClicked, this,
                &DCustomEventWidget::sigCustomEventItemMouseClicked);
        m_flowLayout->addWidget(tile);
    }
}

int DCustomEventWidget::tileCount() const
{
    return m_flowLayout->count();
}
