#pragma once
// The list of the current profile's assigned keys, one tile per key, or the
// tip that there is none; a click on a tile opens that key for editing as a
// click on the keyboard view does. The list is rebuilt, never updated.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

class DCustomEventWidget;
class QLabel;
class QStackedWidget;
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
    DCustomEventWidget* eventWidget() const { return m_eventWidget; }
    bool showsEmptyTip() const;

public slots:
    void onCustomEventListIsEmpty();

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);

private:
    QStackedWidget* m_stack = nullptr;
    QWidget* m_listPage = nullptr;
    QWidget* m_emptyPage = nullptr;
    QLabel* m_tip = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    DCustomEventWidget* m_eventWidget = nullptr;
};
