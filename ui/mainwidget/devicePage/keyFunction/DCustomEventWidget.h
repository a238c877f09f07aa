#pragma once
// The tiles of the list of assigned keys, laid out left to right in rows.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

class FlowLayout;
class xmlInterface;

class DCustomEventWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventWidget(QWidget* parent = nullptr);
    ~DCustomEventWidget() override;

    // One tile per key item of the profile, in file order.
    void loadCustomEvents(xmlInterface* xml, const QByteArray& profileXmlPath, int profileIndex,
                          QMap<int, QString> keyNameMap);
    int tileCount() const;

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);

private:
    FlowLayout* m_flowLayout = nullptr;
    QMap<int, QString> m_keyNameMap;
};
