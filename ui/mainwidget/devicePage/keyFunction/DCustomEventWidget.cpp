// The tiles of the list of assigned keys (see the header).

#include "DCustomEventWidget.h"

#include "DCustomEventListItem.h"
#include "FlowLayout.h"

#include <QTimer>

#include <algorithm>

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

void DCustomEventWidget::setCustomEvents(std::vector<Entry> entries, QMap<int, QString> keyNameMap)
{
    m_keyNameMap = std::move(keyNameMap);
    m_entries = std::move(entries);
    m_next = 0;
    if (m_entries.empty()) {
        emit sigCustomEventListIsEmpty();
        return;
    }
    buildTurn();
}

void DCustomEventWidget::buildTurn()
{
    const std::size_t end = std::min(m_entries.size(), m_next + std::size_t(kTilesPerTurn));
    for (; m_next < end; ++m_next)
        addCustomEventItem(m_entries[m_next].info, m_entries[m_next].profileName);
    if (isComplete()) {
        m_entries = {};
        m_next = 0;
        return;
    }
    // Gone with this widget when the list is rebuilt meanwhile.
    QTimer::singleShot(0, this, [this] { buildTurn(); });
}

void DCustomEventWidget::addCustomEventItem(const keyFunctionItem& info, const QString& profileName)
{
    auto* tile = new DCustomEventListItem(this);
    connect(tile, &DCustomEventListItem::sigCustomEventItemMouseClicked, this,
            &DCustomEventWidget::sigCustomEventItemMouseClicked);
    tile->setProfileName(profileName);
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
