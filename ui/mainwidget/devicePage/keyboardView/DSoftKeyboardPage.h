// On-screen US keyboard of 103 keys. A click reports the key's usage and
// caption; it is also the source of the usage-to-caption map the key pages use.
#pragma once

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class DSoftKeyboardPage;
}
class SoftKeyboardButCustom;

class DSoftKeyboardPage : public QWidget
{
    Q_OBJECT
public:
    explicit DSoftKeyboardPage(QWidget* parent = nullptr);
    ~DSoftKeyboardPage() override;

    void loadKeyboardInfo();
    QMap<int, QString> keyNameMap() const { return m_keyNameMap; }
    // 0 remap page, 1 key-combination page, 2 any other
    void setSelectMode(int mode);
    void setMultiSelect(bool on);
    void clearSelection();

signals:
    void sigSoftKeyboardClicked(int keyDec, QString keyCharacter);
    void sigSoftKeyboardAlreadyLoad();

public slots:
    void onKeyButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::DSoftKeyboardPage* ui;
    QFont m_iconFont;
    int m_selectMode = -1;
    bool m_multiSelect = false;
    QMap<int, QString> m_keyNameMap;
    QList<SoftKeyboardButCustom*> m_selectedKeys;
};
