// The tiles of the list of assigned keys (see the header).

#include "DCustomEventWidget.h"

#include "DCustomEventListItem.h"
#include "FlowLayout.h"
#include "storeRecords.h"
#include "xmlInterface.h"

#include <QFile>

namespace {
constexpr int kSwitchProfileType = 7;
}

DCustomEventWidget::DCustomEventWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DCustomEventWidget"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_flowLayout = new FlowLayout(this, -1, -1, -1);
    m_flowLayout->setContentsMargins(30, 2, 0, 0);
}

DCustomEventWidget::~DCustomEventWidget() = default;

void DCustomEventWidget::setCustomEvents(xmlInterface* xml, const QByteArray& profileXmlPath, int profileIndex,
                                         QMap<int, QString> keyNameMap)
{
    m_keyNameMap = std::move(keyNameMap);
    if (!QFile::exists(QFile::decodeName(profileXmlPath)))
        return;
    const QByteArray profileKey = QByteArray::number(profileIndex);
    QList<QByteArray> keyCodes;
    xml->SelectAllKeyCodes(profileXmlPath, profileKey, keyCodes);
    if (keyCodes.isEmpty()) {
        emit sigCustomEventListIsEmpty();
        return;
    }
    for (const QByteArray& keyCode : keyCodes) {
        customKeyInfo info;
        copyRecordText(info.keyCode, "-1");
        xml->SelectKeyItem(profileXmlPath, profileKey, QByteArray::number(xmlReadNumber(keyCode.constData())), &info);
        if (xmlReadNumber(info.keyCode) == -1)
            continue;
        if (xmlReadNumber(info.operateType) == kSwitchProfileType) {
            proFileInfo target;
            xml->SelectProFileInfo(profileXmlPath, recordText(info.Value), &target);
            m_profileName = QString::fromUtf8(recordText(target.name));
        }
        addCustomEventItem(info);
    }
}

void DCustomEventWidget::addCustomEventItem(const customKeyInfo& info)
{
    auto* tile = new DCustomEventListItem(this);
    connect(tile, &DCustomEventListItem::sigCustomEventItemMouseClicked, this,
            &DCustomEventWidget::sigCustomEventItemMouseClicked);
    tile->setProfileName(m_profileName);
    tile->setCustomKeyInfo(info, m_keyNameMap);
    tile->setFixedSize(206, 32);
    m_flowLayout->addWidget(tile);
}

QList<DCustomEventListItem*> DCustomEventWidget::tiles() const
{
    return findChildren<DCustomEventListItem*>(QString(), Qt::FindDirectChildrenOnly);
}
