#pragma once
// One tile of the list of assigned keys: the key's caption and its function.

#include "storeRecords.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QLabel;

class DCustomEventListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventListItem(QWidget* parent = nullptr);
    ~DCustomEventListItem() override;

    void setCustomKeyInfo(const customKeyInfo& info, QMap<int, QString> keyNameMap);
    int keyDec() const { return m_keyDec; }
    QString keyCharacter() const { return m_keyCharacter; }

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    customKeyInfo m_info;
    QMap<int, QString> m_keyNameMap;
    int m_keyDec = -1;
    QString m_keyCharacter;
    QLabel* m_keyLabel = nullptr;
};
