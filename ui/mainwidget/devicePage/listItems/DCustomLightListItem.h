#pragma once
// One entry of the custom-light list: a box that says whether the light is in
// use on the keyboard, and the light's name, which a double-click lets the
// user change in place (the new name goes into the profile file through the
// rename the list hands it).

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>

namespace Ui {
class DCustomLightListItem;
}

class DCustomLightListItem : public QWidget
{
    Q_OBJECT
public:
    explicit DCustomLightListItem(QWidget* parent = nullptr);
    ~DCustomLightListItem() override;

    // Stores a new name of the light in the profile's file; says whether the
    // file took it. Without one no name is taken.
    using Rename = std::function<bool(const QByteArray& profileKey, const QByteArray& customLightIndex,
                                      const QByteArray& name)>;
    void setRename(Rename rename) { m_rename = std::move(rename); }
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
    Rename m_rename;
    QString m_profileIndex = QStringLiteral("-1");
    QString m_customLightIndex = QStringLiteral("-1");
    QString m_name;
    int m_usingFlagIndex = -1;
    bool m_selected = false;
};
