// The home page: its hand-written form, the arrangement of the keyboard
// cards by their number, the link buttons and the QR pop-ups.
#include "DHomePage.h"

#include "ArrowWidget.h"
#include "DHomeDeviceListWidget.h"
#include "formBuild.h"
#include "thinScrollBar.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

using formBuild::box;
using formBuild::named;

namespace {

// An expanding spacer in a frame of its own, so the page can hide it.
QFrame* spacerFrame(QWidget* parent, const char* name, bool vertical, int w, int h)
{
    // The frame gets a zero-margin vertical box holding one spacer that grows along the chosen
    // direction. The frame's size policy also grows that way, so the frame takes the space while
    // shown and gives it up when updateDeviceList hides it.
    QFrame* f = formBuild::frame(parent, name);
    auto* l = box<QVBoxLayout>(f, "", 0, {0, 0, 0, 0});
    l->addItem(new QSpacerItem(w, h, vertical ? QSizePolicy::Minimum : QSizePolicy::Expanding,
                               vertical ? QSizePolicy::Expanding : QSizePolicy::Minimum));
    f->setSizePolicy(vertical ? QSizePolicy::Preferred : QSizePolicy::Expanding,
                     vertical ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    return f;
}

QPushButton* linkButton(QWidget* parent, const char* name)
{
    // Every link button has the same 75 x 75 size; its picture comes from frame_Link's style
    // sheet.
    auto* b = named<QPushButton>(parent, name);
    b->setFixedSize(75, 75);
    return b;
}

} // namespace

void Ui_DHomePage::setupUi(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("DHomePage"));
    page->resize(1142, 586);
    // The frames only arrange; those that draw say so in their own style.
    page->setStyleSheet(QStringLiteral("QFrame{border:none;}"));
    auto* horizontalLayout = box<QHBoxLayout>(page, "horizontalLayout", 6, {0, 9, 0, -1});
    frame = formBuild::frame(page, "frame", QStringLiteral("QFrame#frame{background-color:rgb(35,35,35);}"));
    horizontalLayout->addWidget(frame);
    auto* horizontalLayout_2 = box<QHBoxLayout>(frame, "horizontalLayout_2", 6, {-1, -1, -1, -1});

    // The stacked widget sits between two expanding spacers, which keeps its pages centred across
    // the width of frame_Device.
    frame_Device = formBuild::frame(frame, "frame_Device");
    horizontalLayout_2->addWidget(frame_Device);
    auto* horizontalLayout_3 = box<QHBoxLayout>(frame_Device, "horizontalLayout_3", 6, {10, 0, 10, 0});
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    stackedWidget = named<QStackedWidget>(frame_Device, "stackedWidget");
    horizontalLayout_3->addWidget(stackedWidget);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The device page stacks a top spacer frame, a middle row and a bottom spacer frame. The
    // middle row holds a left spacer frame, the scroll area and a right spacer frame, and
    // updateDeviceList shows or hides the four spacer frames by the number of cards.
    page_DeviceListShow = named<QWidget>(stackedWidget, "page_DeviceListShow");
    auto* verticalLayout_4 = box<QVBoxLayout>(page_DeviceListShow, "verticalLayout_4", 0, {20, 80, 20, 85});
    frame_Top = spacerFrame(page_DeviceListShow, "frame_Top", true, 20, 169);
    verticalLayout_4->addWidget(frame_Top);
    frame_2 = formBuild::frame(page_DeviceListShow, "frame_2");
    frame_2->setMinimumHeight(230);
    verticalLayout_4->addWidget(frame_2);
    auto* horizontalLayout_5 = box<QHBoxLayout>(frame_2, "horizontalLayout_5", 0, {0, 0, 0, 0});
    frame_Left = spacerFrame(frame_2, "frame_Left", false, 82, 20);
    horizontalLayout_5->addWidget(frame_Left);
    widget_4 = named<QWidget>(frame_2, "widget_4");
    widget_4->setMinimumWidth(480);
    // The thin scroll bar sheet is set on widget_4, so it reaches the scroll area inside it.
    widget_4->setStyleSheet(thinScrollBarStyle());
    horizontalLayout_5->addWidget(widget_4);
    auto* widgetLayout = box<QVBoxLayout>(widget_4, "verticalLayout_5", 0, {0, 0, 0, 0});
    scrollArea = named<QScrollArea>(widget_4, "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With horizontal scrolling off and a resizable content widget, the contents follow the
    // viewport's width: the cards wrap into rows, and only the height can overflow and scroll.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    // The content widget is created without a parent; setWidget below hands it to the scroll area.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setStyleSheet(
        QStringLiteral("QWidget#scrollAreaWidgetContents{background-color:rgb(35,35,35);}"));
    // This box starts empty; the DHomePage constructor adds the device list widget to it through
    // layout().
    box<QVBoxLayout>(scrollAreaWidgetContents, "verticalLayout_3", 0, {0, 0, 0, 0});
    scrollArea->setWidget(scrollAreaWidgetContents);
    widgetLayout->addWidget(scrollArea);
    frame_Right = spacerFrame(frame_2, "frame_Right", false, 82, 20);
    horizontalLayout_5->addWidget(frame_Right);
    frame_Bottom = spacerFrame(page_DeviceListShow, "frame_Bottom", true, 20, 169);
    verticalLayout_4->addWidget(frame_Bottom);
    stackedWidget->addWidget(page_DeviceListShow);

    // The second page shows the "not connected" picture and text; updateDeviceList switches to it
    // when the list is empty.
    page_TipShow = named<QWidget>(stackedWidget, "page_TipShow");
    auto* verticalLayout_2 = box<QVBoxLayout>(page_TipShow, "verticalLayout_2", 6, {-1, -1, -1, -1});
    QFrame* frame_28 = formBuild::frame(page_TipShow, "frame_28");
    verticalLayout_2->addWidget(frame_28);
    auto* verticalLayout_36 = box<QVBoxLayout>(frame_28, "verticalLayout_36", 6, {-1, -1, -1, -1});
    verticalLayout_36->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    QFrame* frame_29 = formBuild::frame(frame_28, "frame_29");
    verticalLayout_36->addWidget(frame_29);
    auto* horizontalLayout_26 = box<QHBoxLayout>(frame_29, "horizontalLayout_26", 6, {-1, -1, -1, 15});
    frame_30 = formBuild::frame(frame_29, "frame_30", QStringLiteral("border-image: url(:/images/NoConnect.png);"));
    frame_30->setFixedSize(160, 160);
    horizontalLayout_26->addWidget(frame_30, 0, Qt::AlignCenter);
    label_Tip = named<QLabel>(frame_28, "label_Tip");
    label_Tip->setAlignment(Qt::AlignCenter);
    label_Tip->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 20pt \"微软雅黑\";"));
    verticalLayout_36->addWidget(label_Tip);
    verticalLayout_36->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    stackedWidget->addWidget(page_TipShow);

    // The link buttons carry no text, so each one draws only the picture its object name selects
    // in this sheet.
    frame_Link = formBuild::frame(
        frame, "frame_Link",
        QStringLiteral("QFrame#frame_Link{border:none;border-left:3px solid #1e1e1e;}\n"
                       "QPushButton#pushButton_Quorix{border-image:url(:/images/home/Quorix.png);}\n"
                       "QPushButton#pushButton_JD{border-image:url(:/images/home/JD.png);}\n"
                       "QPushButton#pushButton_TaoBao{border-image:url(:/images/home/TaoBao.png);}\n"
                       "QPushButton#pushButton_WeChatPublic{border-image:url(:/images/home/WeChatPublic.png);}\n"
                       "QPushButton#pushButton_WeiBo{border-image:url(:/images/home/WeiBo.png);}"));
    frame_Link->setMinimumWidth(200);
    horizontalLayout_2->addWidget(frame_Link);
    auto* verticalLayout = box<QVBoxLayout>(frame_Link, "verticalLayout", 6, {9, 25, 0, 35});
    // The grid has one column and the buttons take rows 0 to 4 in the order listed here; the
    // constructor later widens the row spacing.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setVerticalSpacing(0);
    verticalLayout->addLayout(gridLayout);
    pushButton_Quorix = linkButton(frame_Link, "pushButton_Quorix");
    pushButton_JD = linkButton(frame_Link, "pushButton_JD");
    pushButton_TaoBao = linkButton(frame_Link, "pushButton_TaoBao");
    pushButton_WeChatPublic = linkButton(frame_Link, "pushButton_WeChatPublic");
    pushButton_WeiBo = linkButton(frame_Link, "pushButton_WeiBo");
    int row = 0;
    for (QPushButton* b : {pushButton_Quorix, pushButton_JD, pushButton_TaoBao, pushButton_WeChatPublic, pushButton_WeiBo})
        gridLayout->addWidget(b, row++, 0);

    // connectSlotsByName joins the page's on_<object>_clicked slots by object name, so it must run
    // after every button has its name; a renamed button would silently lose its slot.
    retranslateUi(page);
    stackedWidget->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(page);
}

void Ui_DHomePage::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QStringLiteral("Form"));
    // The tip is translated in the "DHomePage" context; retranslate() runs this again after a
    // change of language.
    label_Tip->setText(QCoreApplication::translate("DHomePage", "Device not connected"));
    // The text is kept empty on each retranslation, so the buttons show only their pictures.
    for (QPushButton* b : {pushButton_Quorix, pushButton_JD, pushButton_TaoBao, pushButton_WeChatPublic, pushButton_WeiBo})
        b->setText(QString());
}

QRcodeShowTool::QRcodeShowTool(QWidget* parent)
    : QWidget(parent)
{
    // A zero-margin box holding a fixed 145 x 145 frame, so the widget is exactly as large as the
    // picture.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setFixedSize(145, 145);
    layout->addWidget(m_frame);
}

void QRcodeShowTool::setImage(QString path)
{
    // Each call replaces the frame's whole sheet, so only the latest picture is shown.
    m_frame->setStyleSheet(QStringLiteral("border-image: %1;").arg(formBuild::quotedUrl(path)));
}

DHomePage::DHomePage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_DHomePage)
{
    ui->setupUi(this);
    for (QPushButton* b : {ui->pushButton_Quorix, ui->pushButton_JD, ui->pushButton_TaoBao, ui->pushButton_WeChatPublic,
                           ui->pushButton_WeiBo})
        b->setCursor(Qt::PointingHandCursor);
    // These overrides follow setupUi: the device page is fixed at 1000 wide and the link rows are
    // spaced 60 apart instead of 0.
    ui->page_DeviceListShow->setFixedWidth(1000);
    ui->gridLayout->setVerticalSpacing(60);

    // The card list lives inside the scroll area's contents, so enough cards to overflow the page
    // scroll vertically.
    m_homeDeviceListWidget = new DHomeDeviceListWidget(ui->scrollAreaWidgetContents);
    ui->scrollAreaWidgetContents->layout()->addWidget(m_homeDeviceListWidget);

    // A pressed card's path leaves the page as sigHomePage.
    connect(m_homeDeviceListWidget, &DHomeDeviceListWidget::sigHidStructInfoListWidget, this, &DHomePage::sigHomePage);
    // The page's own signal drives its own slot, so a device list emitted on
    // sigHidDeviceListUpdateHome ends up in updateDeviceList.
    connect(this, &DHomePage::sigHidDeviceListUpdateHome, this, &DHomePage::onHidDeviceListUpdateHome);

    // Built-in addresses, used whenever the default config has no key for them.
    m_strWebUrl = QStringLiteral("https://www.example.com");
    m_strJdUrl = QStringLiteral("https://www.jd.com");
    m_strTaoBaoUrl = QStringLiteral("https://www.taobao.com");
    const QSettings defaults(QStringLiteral(":/images/configDir/QuorixDefaultConfig.ini"), QSettings::IniFormat);
    // A key that is missing leaves its target unchanged, so only the keys present in the config
    // override the built-in addresses.
    auto take = [&](const QString& key, QString& target) {
        if (defaults.contains(key))
            target = defaults.value(key).toString();
    };
    take(QStringLiteral("Web/WebUrl"), m_strWebUrl);
    take(QStringLiteral("Jd/JdUrl"), m_strJdUrl);
    take(QStringLiteral("TaoBao/TaoBaoUrl"), m_strTaoBaoUrl);
    const QString linkKey = QStringLiteral("HomeLinkFrame/showStatus");
    // The link column is shown only when the key exists and reads as true; with no key it stays
    // hidden.
    ui->frame_Link->setVisible(defaults.contains(linkKey) && defaults.value(linkKey, false).toBool());
}

DHomePage::~DHomePage()
{
    delete ui;
}

void DHomePage::updateDeviceList(QList<hidStructInfo> list)
{
    const int n = list.size();
    // With no devices the tip page is shown, and the method returns before the spacers or the card
    // list are touched.
    if (n == 0) {
        ui->stackedWidget->setCurrentWidget(ui->page_TipShow);
        return;
    }
    // The spacers are set by the number of cards. With 1 card, all four frames are shown and the
    // card sits centred in both directions. With 2, only the top and bottom frames are shown, so
    // the cards fill the width. With 3 or more, all four are hidden and the list takes the whole
    // page, scrolling as needed.
    ui->frame_Top->setVisible(n <= 2);
    ui->frame_Bottom->setVisible(n <= 2);
    ui->frame_Left->setVisible(n == 1);
    ui->frame_Right->setVisible(n == 1);
    ui->stackedWidget->setCurrentWidget(ui->page_DeviceListShow);
    m_homeDeviceListWidget->setHidDeviceList(list);
}

void DHomePage::setModelNames(std::function<QString(const QString& model)> names)
{
    m_homeDeviceListWidget->setModelNames(std::move(names));
}

void DHomePage::retranslate()
{
    ui->retranslateUi(this);
}

void DHomePage::onHidDeviceListUpdateHome(QList<hidStructInfo> hidStructInfoList)
{
    updateDeviceList(hidStructInfoList);
}

void DHomePage::on_pushButton_Quorix_clicked()
{
    // Tolerant parsing accepts an address read from the config even when it is not strictly well
    // formed.
    QDesktopServices::openUrl(QUrl(m_strWebUrl, QUrl::TolerantMode));
}

void DHomePage::on_pushButton_JD_clicked()
{
    QDesktopServices::openUrl(QUrl(m_strJdUrl, QUrl::TolerantMode));
}

void DHomePage::on_pushButton_TaoBao_clicked()
{
    QDesktopServices::openUrl(QUrl(m_strTaoBaoUrl, QUrl::TolerantMode));
}

void DHomePage::on_pushButton_WeChatPublic_clicked()
{
    showQrCode(ui->pushButton_WeChatPublic, QStringLiteral(":/images/LoadImages/WeChatQR.png"));
}

void DHomePage::on_pushButton_WeiBo_clicked()
{
    showQrCode(ui->pushButton_WeiBo, QStringLiteral(":/images/LoadImages/WeiBoQR.png"));
}

void DHomePage::showQrCode(QPushButton* button, const QString& picture)
{
    // Each click builds a new picture and pop-up; deleting the previous pop-up first means at most
    // one of them exists at a time.
    auto* qr = new QRcodeShowTool();
    qr->setImage(picture);
    delete m_qrCodePopup;
    m_qrCodePopup = new ArrowWidget(1, this);
    m_qrCodePopup->setSize(200, 200);
    m_qrCodePopup->setArrowX(93);
    m_qrCodePopup->setContentWidget(qr);
    // The anchor is the button's horizontal centre, 5 pixels above its bottom edge, in screen
    // coordinates.
    const QPoint anchor = button->mapToGlobal(QPoint(button->width() / 2, button->height() - 5));
    // Moving left by 100, half of the pop-up's 200 width, centres the pop-up on the button. For a
    // 75-high button the anchor is 70 below its top, and 70 - (75 + 195) = -200 places the
    // 200-high pop-up to end at the button's top edge.
    m_qrCodePopup->move(anchor - QPoint(100, button->height() + 195));
    m_qrCodePopup->show();
    m_qrCodePopup->activateWindow();
}

void DHomePage::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
