#pragma once
// One entry of the custom-light list: a box that says whether the light is in
// use on the keyboard, and the light's name, which a double-click lets the
// user change in place (the new name goes straight into the profile file).

#include <QByteArray>
#include <QString>
#include <QWidget>

namespace Ui {
class DCustomLightListItem;
}
class profileEdits;

class DCustomLightListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomLightListItem(QWidget* parent = nullptr);
    ~DCustomLightListItem() override;

    // Where a new name is stored (borrowed; without one no name is taken).
    void setProfileStore(profileEdits* store);
    void setItemInfo(QString profileIndex, QString customLightIndex, QString name, bool inUse, int usingFlagIndex);
    void setSelected(bool selected);
    void setUsing(bool isUsing);
    void setUsingFlagIndex(int usingFlagIndex) { m_usingFlagIndex = usingFlagIndex; }

    QString customLightIndex() const { return m_customLightIndex; }
    QString customLightName() const { return m_name; }
    int usingFlagIndex() const { return m_usingFlagIndex; }
    bool isSelected() const { return m_selected; }

signals:
    void sigCustomLightItemMouseClicked(QString strCustomLightIndex, QString strCustomLightName);
    void sigCustomLightUsingStatus(bool isUsing);
    void sigModifyCustomLightItemNameIsEmpty();
    void sigModifyCustomLightItemNameSuccess();

private slots:
    void on_checkBox_clicked();
    void on_pushButton_Save_clicked();
    void on_pushButton_Cancel_clicked();
    void on_pushButton_CustomOperate_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Ui::DCustomLightListItem* ui;
    profileEdits* m_store = nullptr;
    QString m_profileIndex = QStringLiteral("-1");
    QString m_customLightIndex = QStringLiteral("-1");
    QString m_name;
    int m_usingFlagIndex = -1;
    bool m_selected = false;
};
