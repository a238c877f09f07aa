#pragma once
// One entry of the profile list: the profile's name and a button that opens
// a small menu with "Export" and "Delete". The entry hands its profile number
// and name back with every signal; the device page does the work.

#include "ArrowWidget.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ui {
class profileListItem;
}

class profileListItem : public QWidget
{
    Q_OBJECT
public:
    explicit profileListItem(QWidget* parent = nullptr);
    ~profileListItem() override;

    // `number`: the index's numeric value, as the store reads it.
    void setProfileInfo(QString index, QString name, int number);
    void setSelected(bool selected);

    QString profileIndex() const { return m_index; }
    int profileNumber() const { return m_profileNumber; }
    QString profileName() const { return m_name; }
    ArrowWidget* menuPopup() const { return m_popup; }

signals:
    void sigProfileItemMouseClicked(QString strProfileIndex, QString strProfileName);
    void sigExportProfileChildList(QString strProfileIndex, QString strProfileName);
    void sigDeleteProfile(QString strProfileIndex, QString strProfileName);

public slots:
    void on_pushButton_ProfileOperate_clicked();
    void onCloseMenuWidow();
    void onProfileExport();
    void onProfileDelete();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Ui::profileListItem* ui;
    QString m_index = QStringLiteral("-1");
    QString m_name;
    int m_profileNumber = -1;
    QPointer<ArrowWidget> m_popup;
    QLabel* m_number = nullptr;
};
