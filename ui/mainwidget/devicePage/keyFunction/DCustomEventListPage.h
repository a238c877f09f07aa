#pragma once
// The list of the current profile's assigned keys, one tile per key, or the
// tip that there is none; a click on a tile opens that key for editing as a
// click on the keyboard view does. The list is rebuilt, never updated.

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class DCustomEventWidget;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class profileView;

class DCustomEventListPage : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventListPage(QWidget* parent = nullptr);
    ~DCustomEventListPage() override;

    void retranslate();
    // Builds the list anew from the profile as the file holds it: each key
    // once, with the item the key table takes for it, in the order the
    // profile first lists it; only the keyboard's keys when they are given.
    // Without a profile view nothing changes.
    void showCustomEvents(const profileView* profile, const QByteArray& profileKey, QMap<int, QString> keyNameMap,
                          const std::optional<QSet<int>>& keyboardKeys = std::nullopt);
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
