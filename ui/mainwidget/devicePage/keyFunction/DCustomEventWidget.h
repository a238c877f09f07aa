#pragma once
// The container of the tiles of the list of assigned keys: one tile per entry,
// in order, laid out left to right in rows. The first tiles are built at
// once and the rest in short turns of the event loop, so a long list never
// holds a load or the keys' answers.

#include "keyTable.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <vector>

class DCustomEventListItem;
class FlowLayout;

class DCustomEventWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventWidget(QWidget* parent = nullptr);
    ~DCustomEventWidget() override;

    struct Entry {
        keyFunctionItem info;
        QString profileName; // the target of a switch-profile key
    };
    // Tiles per turn of the event loop.
    static constexpr int kTilesPerTurn = 24;

    // Says the list is empty when there is no entry.
    void setCustomEvents(std::vector<Entry> entries, QMap<int, QString> keyNameMap);
    void addCustomEventItem(const keyFunctionItem& info, const QString& profileName = QString());
    QList<DCustomEventListItem*> tiles() const;
    // Whether every entry has its tile.
    bool isComplete() const { return m_next >= m_entries.size(); }

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);
    void sigCustomEventListIsEmpty();

private:
    void buildTurn();

    FlowLayout* m_flowLayout = nullptr;
    QMap<int, QString> m_keyNameMap;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};
