#pragma once
// The firmware information dialog: one row per keyboard of the last
// enumeration, with the firmware text the keyboard reports and its build
// date. Opened from the settings dialog's title logo; like it, a frameless
// window with its own title bar and close button.

#include <QDialog>
#include <QMap>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class Ui_DFirwareInfoShow
{
public:
    QFrame* frame_26;
    QLabel* label_10;
    QPushButton* pushButton_Close;
    QFrame* frame_2;
    QWidget* widget_4;
    QScrollArea* scrollArea_2;
    QWidget* scrollAreaWidgetContents_2;
    QVBoxLayout* verticalLayout_17;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class Ui_DFirwareInfoItem
{
public:
    QFrame* frame;
    QLabel* label_HidInfo;
    QLabel* label_DataTimeInfo;

    void setupUi(QWidget* item);
};

class DFirwareInfoShow : public QDialog
{
    Q_OBJECT
public:
    explicit DFirwareInfoShow(QWidget* parent = nullptr);
    ~DFirwareInfoShow() override;

    // Replaces the rows by one per entry, in the map's key order.
    void loadFirmwareInfo(QMap<QString, QString> map);

private:
    Ui_DFirwareInfoShow* ui;
};

class DFirwareInfoItem : public QWidget
{
    Q_OBJECT
public:
    explicit DFirwareInfoItem(QWidget* parent = nullptr);
    ~DFirwareInfoItem() override;

    // key: running number, hyphen, firmware text; value: the build date.
    void setInfo(QString key, QString value);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The texts are Latin: a label would align them by their own direction,
    // not by the dialog's.
    void alignToLayoutDirection();

    Ui_DFirwareInfoItem* ui;
};
