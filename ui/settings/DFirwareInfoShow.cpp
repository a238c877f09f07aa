// The firmware information dialog and its rows, with their hand-written forms.
#include "DFirwareInfoShow.h"

#include "formBuild.h"
#include "thinScrollBar.h"
#include "titleBarStyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

using formBuild::box;
using formBuild::named;

// Builds the dialog's widgets: a 35-pixel title strip with the caption and the close button, then
// a scroll area whose content widget holds verticalLayout_17. The dialog is named only when it has
// no name yet, and its style's #DFirwareInfoShow selector matches only that name.
void Ui_DFirwareInfoShow::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DFirwareInfoShow"));
    dialog->resize(359, 333);
    // The frames only arrange; those that draw say so in their own style.
    // Frameless and as dark as the About page below it, the dialog draws its
    // own background and a light edge around it, so it reads as a window of
    // its own.
    dialog->setStyleSheet(QStringLiteral("QDialog#DFirwareInfoShow{background-color:rgb(35,35,35);"
                                         "border:1px solid rgb(90,90,90);}"
                                         "QFrame{border:none;}"));
    // One-pixel margins on every side keep the frames inside the dialog's 1-pixel border, so the
    // border stays visible.
    auto* verticalLayout = box<QVBoxLayout>(dialog, "verticalLayout", 0, {1, 1, 1, 1});

    frame_26 = formBuild::frame(dialog, "frame_26",
                                QStringLiteral("QFrame#frame_26{background-color:rgb(35,35,35);border:none;"
                                               "border-bottom:2px solid #323232;}"));
    frame_26->setFixedHeight(35);
    verticalLayout->addWidget(frame_26);
    auto* horizontalLayout_15 = box<QHBoxLayout>(frame_26, "horizontalLayout_15", 6, {10, 6, -1, 6});
    label_10 = named<QLabel>(frame_26, "label_10");
    label_10->setMinimumHeight(21);
    label_10->setStyleSheet(QStringLiteral("color:rgb(255,49,53);font:75 12pt \"微软雅黑\";"));
    horizontalLayout_15->addWidget(label_10);
    // The expanding spacer pushes the close button to the strip's right end.
    horizontalLayout_15->addItem(new QSpacerItem(227, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton_Close = named<QPushButton>(frame_26, "pushButton_Close");
    pushButton_Close->setFixedSize(20, 20);
    pushButton_Close->setStyleSheet(titleBarStyle::closeButton());
    horizontalLayout_15->addWidget(pushButton_Close);

    frame_2 = formBuild::frame(dialog, "frame_2", QStringLiteral("QFrame#frame_2{border:none;border-top:2px solid #323232;}"));
    verticalLayout->addWidget(frame_2);
    auto* verticalLayout_18 = box<QVBoxLayout>(frame_2, "verticalLayout_18", 6, {0, 0, 0, 0});
    widget_4 = named<QWidget>(frame_2, "widget_4");
    widget_4->setMinimumWidth(300);
    widget_4->setStyleSheet(thinScrollBarStyle());
    verticalLayout_18->addWidget(widget_4);
    auto* verticalLayout_16 = box<QVBoxLayout>(widget_4, "verticalLayout_16", 0, {0, 0, 0, 0});
    scrollArea_2 = named<QScrollArea>(widget_4, "scrollArea_2");
    scrollArea_2->setFrameShape(QFrame::NoFrame);
    scrollArea_2->setFocusPolicy(Qt::WheelFocus);
    scrollArea_2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With no horizontal bar and a resizable content widget, rows are fitted to the viewport's
    // width; only long lists scroll, and only vertically.
    scrollArea_2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_2->setWidgetResizable(true);
    // The content widget is created without a parent. setWidget below hands it to the scroll area,
    // which owns it from then on.
    scrollAreaWidgetContents_2 = new QWidget();
    scrollAreaWidgetContents_2->setObjectName(QStringLiteral("scrollAreaWidgetContents_2"));
    scrollAreaWidgetContents_2->setStyleSheet(
        QStringLiteral("QWidget#scrollAreaWidgetContents_2{background-color:rgb(35,35,35);}"));
    verticalLayout_17 = box<QVBoxLayout>(scrollAreaWidgetContents_2, "verticalLayout_17", 0, {0, 0, 0, 0});
    // This spacer is the layout's last item for the dialog's whole life. loadFirmwareInfo relies
    // on that, both when it removes rows and when it inserts them, and it is also what keeps the
    // rows at the top.
    verticalLayout_17->addItem(new QSpacerItem(20, 337, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea_2->setWidget(scrollAreaWidgetContents_2);
    verticalLayout_16->addWidget(scrollArea_2);

    retranslateUi(dialog);
}

void Ui_DFirwareInfoShow::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("DFirwareInfoShow", "Firmware Info"));
    label_10->setText(QCoreApplication::translate("DFirwareInfoShow", "Firmware Info"));
    pushButton_Close->setToolTip(QCoreApplication::translate("DFirwareInfoShow", "Close"));
}

// Builds one row: a frame with a 1-pixel bottom rule holding two stacked labels, the firmware text
// above its date. The texts set here are placeholders that setInfo overwrites.
void Ui_DFirwareInfoItem::setupUi(QWidget* item)
{
    if (item->objectName().isEmpty())
        item->setObjectName(QStringLiteral("DFirwareInfoItem"));
    item->resize(400, 46);
    item->setStyleSheet(QStringLiteral("QLabel{color:rgb(175,175,175);font:75 12pt \"微软雅黑\";}"));
    auto* verticalLayout_2 = box<QVBoxLayout>(item, "verticalLayout_2", 6, {0, 0, 0, 0});
    frame = formBuild::frame(item, "frame", QStringLiteral("QFrame#frame{border:none;border-bottom:1px solid #323232;}"));
    verticalLayout_2->addWidget(frame);
    auto* verticalLayout = box<QVBoxLayout>(frame, "verticalLayout", 3, {-1, 0, -1, 0});
    label_HidInfo = named<QLabel>(frame, "label_HidInfo");
    label_DataTimeInfo = named<QLabel>(frame, "label_DataTimeInfo");
    // The texts come from the keyboard: never read as rich text.
    label_HidInfo->setTextFormat(Qt::PlainText);
    label_DataTimeInfo->setTextFormat(Qt::PlainText);
    label_HidInfo->setText(QStringLiteral("Keyboard firmware"));
    label_DataTimeInfo->setText(QStringLiteral("Mar 26 2020,20:50:50"));
    verticalLayout->addWidget(label_HidInfo);
    verticalLayout->addWidget(label_DataTimeInfo);
}

DFirwareInfoShow::DFirwareInfoShow(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_DFirwareInfoShow)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(tr("Firmware Info"));
    // Frameless, the dialog has no system title bar. The close button rejects, which ends a modal
    // exec() in the caller.
    connect(ui->pushButton_Close, &QPushButton::clicked, this, &QDialog::reject);
}

DFirwareInfoShow::~DFirwareInfoShow()
{
    delete ui;
}

void DFirwareInfoShow::loadFirmwareInfo(QMap<QString, QString> map)
{
    // Every row goes; the closing spacer stays last.
    formBuild::removeFirstItems(ui->verticalLayout_17, ui->verticalLayout_17->count() - 1);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        auto* row = new DFirwareInfoItem(ui->scrollAreaWidgetContents_2);
        row->setInfo(it.key(), it.value());
        // Each row goes just before the spacer. Example: with two rows already in, count() is 3,
        // so the row goes in at index 2, under both and above the spacer. The map's ascending key
        // order becomes top-to-bottom order. An empty map leaves only the spacer.
        ui->verticalLayout_17->insertWidget(ui->verticalLayout_17->count() - 1, row);
    }
}

DFirwareInfoItem::DFirwareInfoItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_DFirwareInfoItem)
{
    ui->setupUi(this);
    // Alignment is set here once and again on each layout-direction change, through changeEvent.
    alignToLayoutDirection();
}

void DFirwareInfoItem::changeEvent(QEvent* event)
{
    // Base handling still runs for every change event, including this one.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToLayoutDirection();
    QWidget::changeEvent(event);
}

void DFirwareInfoItem::alignToLayoutDirection()
{
    // AlignAbsolute makes Left and Right mean the screen's sides instead of flipping with
    // direction, so the side is picked here. Example: in a right-to-left dialog the labels get
    // AlignRight.
    const Qt::Alignment leading =
        (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    ui->label_HidInfo->setAlignment(leading);
    ui->label_DataTimeInfo->setAlignment(leading);
}

DFirwareInfoItem::~DFirwareInfoItem()
{
    delete ui;
}

void DFirwareInfoItem::setInfo(QString key, QString value)
{
    // The key is split at its first hyphen only. Example: "2-FW-1.0" shows "FW-1.0". A key with no
    // hyphen is shown whole.
    const int dash = key.indexOf(QLatin1Char('-'));
    ui->label_HidInfo->setText(dash < 0 ? key : key.mid(dash + 1));
    ui->label_DataTimeInfo->setText(value);
}
