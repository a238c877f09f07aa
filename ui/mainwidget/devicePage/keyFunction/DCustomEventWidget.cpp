// The tiles of the list of assigned keys (see the header).

#include "DCustomEventWidget.h"

#include "DCustomEventListItem.h"
#include "FlowLayout.h"
#include "keyFunctionKinds.h"
#include "storeRecords.h"
#include "xmlInterface.h"

#include <QFile>
#include <QHash>

namespace {
constexpr int kTileWidth = 206;
constexpr int kTileHeight = 32;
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
    // One read of the file for all items, and one for the profile names, so
    // that a long list costs no more reads than a short one.
    QList<QByteArray> keyCodes;
    QList<customKeyInfo> items;
    xml->SelectAllKeyItems(profileXmlPath, profileKey, keyCodes, items);
    if (keyCodes.isEmpty()) {
        emit sigCustomEventListIsEmpty();
        return;
    }
    QHash<QByteArray, int> recordOfCode;
    for (int i = 0; i < items.size(); ++i)
        recordOfCode.insert(recordText(items.at(i).keyCode), i);
    const xmlNodeMap profiles = xml->SelectAllNodes(profileXmlPath);
    for (const QByteArray& keyCode : qAsConst(keyCodes)) {
        const int found = recordOfCode.value(QByteArray::number(xmlReadNumber(keyCode.constData())), -1);
        if (found < 0)
            continue;
        const customKeyInfo& info = items.at(found);
        if (xmlReadNumber(info.operateType) == OperateSwitchProfile) {
            const auto target = profiles.find(recordText(info.Value));
            m_profileName = target == profiles.end() ? QString() : QString::fromUtf8(target->second);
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
    // A tile keeps its width in the rows and grows downwards when its
    // description needs more than the one line.
    tile->ensurePolished();
    tile->setFixedSize(kTileWidth, qMax(kTileHeight, tile->heightForWidth(kTileWidth)));
    m_flowLayout->addWidget(tile);
}

QList<DCustomEventListItem*> DCustomEventWidget::tiles() const
{
    return findChildren<DCustomEventListItem*>(QString(), Qt::FindDirectChildrenOnly);
}
