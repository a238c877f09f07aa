#pragma once
// The list of the current profile's assigned keys, one tile per key; a click
// on a tile opens that key for editing as a click on the keyboard view does.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

class DCustomEventWidget;
class QVBoxLayout;
class xmlInterface;

class DCustomEventListPage : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventListPage(QWidget* parent = nullptr);
    ~DCustomEventListPage() override;

    void retranslate();
    // Builds the list anew from the profile; without a store nothing changes.
    void showCustomEvents(xmlInterface* xml, const QByteArray& profileXmlPath, int profileIndex,
                          QMap<int, QString> keyNameMap);

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);

private:
    QVBoxLayout* m_listLayout = nullptr;
    DCustomEventWidget* m_eventWidget = nullptr;
};
