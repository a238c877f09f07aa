#pragma once
// One tile of the list of assigned keys: the key's caption and a one-line
// description of its function. A click hands back the key and its caption.

#include "keyTable.h"

#include <QMap>
#include <QString>
#include <QWidget>

class QFont;
class QLabel;

class DCustomEventListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomEventListItem(QWidget* parent = nullptr);
    ~DCustomEventListItem() override;

    // The name of the profile a switch-profile key goes to; set before the record.
    void setProfileName(const QString& name) { m_profileName = name; }
    void setCustomKeyInfo(const keyFunctionItem& info, QMap<int, QString> keyNameMap);
    // The text cut at the right to width pixels, or unchanged when it fits.
    QString elidedText(const QString& text, const QFont& font, int width);

    int keyDec() const { return m_keyDec; }
    QString keyCharacter() const { return m_keyCharacter; }
    QString description() const;

    // What the tile says of a key's function.
    static QString describe(const keyFunctionItem& info, const QMap<int, QString>& keyNameMap,
                            const QString& profileName);

signals:
    void sigCustomEventItemMouseClicked(int keyDec, QString keyCharacter);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    keyFunctionItem m_info;
    QMap<int, QString> m_keyNameMap;
    int m_keyDec = -1;
    QString m_keyCharacter;
    QString m_profileName;
    bool m_elided = false;
    QLabel* m_keyLabel = nullptr;
    QLabel* m_eventLabel = nullptr;
};
