#pragma once
// The container of the tiles of the list of assigned keys: one tile per key
// item of the profile, in file order, laid out left to right in rows.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

class DCustomEventListItem;
class FlowLayout;
class xmlInterface;
struct customKeyInfo;

class DCustomEventWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventWidget(QWidget* parent = nullptr);
    ~DCustomEventWidget() override;

    void setCustomEvents(xmlInterface* xml, const QByteArray& profileXmlPath, int profileIndex,
                         QMap<int, QString> keyNameMap);
    void addCustomEventItem(const customKeyInfo& info);
    QList<DCustomEventListItem*> tiles() const;

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);
    void sigCustomEventListIsEmpty();

private:
    FlowLayout* m_flowLayout = nullptr;
    QMap<int, QString> m_keyNameMap;
    QString m_profileName;
};
