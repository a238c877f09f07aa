#pragma once
// The home page: one card per connected keyboard (or the "not connected"
// tip), arranged by their number, and an optional column of link buttons:
// the maker's site and two shops open in the browser, two show a QR picture
// in a pop-up above their button.

#include "hidStructInfo.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ArrowWidget;
class DHomeDeviceListWidget;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

class Ui_DHomePage
{
public:
    QFrame* frame;
    QFrame* frame_Device;
    QStackedWidget* stackedWidget;
    QWidget* page_DeviceListShow;
    QFrame* frame_Top;
    QFrame* frame_2;
    QFrame* frame_Left;
    QWidget* widget_4;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QFrame* frame_Right;
    QFrame* frame_Bottom;
    QWidget* page_TipShow;
    QFrame* frame_30;
    QLabel* label_Tip;
    QFrame* frame_Link;
    QGridLayout* gridLayout;
    QPushButton* pushButton_Quorix;
    QPushButton* pushButton_JD;
    QPushButton* pushButton_TaoBao;
    QPushButton* pushButton_WeChatPublic;
    QPushButton* pushButton_WeiBo;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

// The picture of a QR code, 145 x 145.
class QRcodeShowTool : public QWidget
{
    Q_OBJECT
public:
    explicit QRcodeShowTool(QWidget* parent = nullptr);
    void setImage(QString path);

private:
    QFrame* m_frame;
};

class DHomePage : public QWidget
{
    Q_OBJECT
public:
    explicit DHomePage(QWidget* parent = nullptr);
    ~DHomePage() override;

    // An empty list shows the tip page; otherwise one card per entry.
    void updateDeviceList(QList<hidStructInfo> list);
    // The name a model is shown by on its card; without one, its own.
    void setModelNames(std::function<QString(const QString& model)> names);
    void retranslate();

    DHomeDeviceListWidget* deviceListWidget() const { return m_homeDeviceListWidget; }
    ArrowWidget* qrCodePopup() const { return m_qrCodePopup; }

signals:
    // A device card was pressed: the path of its keyboard.
    void sigHomePage(QString hidPath);
    void sigHidDeviceListUpdateHome(QList<hidStructInfo> list);

public slots:
    void onHidDeviceListUpdateHome(QList<hidStructInfo> hidStructInfoList);
    void on_pushButton_Quorix_clicked();
    void on_pushButton_JD_clicked();
    void on_pushButton_TaoBao_clicked();
    void on_pushButton_WeChatPublic_clicked();
    void on_pushButton_WeiBo_clicked();

protected:
    // Moves over the page stay here, away from the main window's dragging.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showQrCode(QPushButton* button, const QString& picture);

    Ui_DHomePage* ui;
    DHomeDeviceListWidget* m_homeDeviceListWidget = nullptr;
    ArrowWidget* m_qrCodePopup = nullptr;
    QString m_strWebUrl;
    QString m_strJdUrl;
    QString m_strTaoBaoUrl;
};
