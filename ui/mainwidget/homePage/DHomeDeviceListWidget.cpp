// The home page's keyboard cards and the flow list that holds them.
#include "DHomeDeviceListWidget.h"

#include "DDataManager.h"
#include "FlowLayout.h"
#include "formBuild.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using formBuild::box;
using formBuild::named;

DHomeDeviceListWidget::DHomeDeviceListWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DHomeDeviceListWidget"));
    resize(573, 356);
    // The flow layout is installed on this widget and holds the keyboard cards; setHidDeviceList
    // empties and refills it.
    m_flowLayout = new FlowLayout(this, -1, -1, -1);
    m_flowLayout->setContentsMargins(5, 0, 0, 0);
}

void DHomeDeviceListWidget::setHidDeviceList(QList<hidStructInfo> list)
{
    // Removes as many leading items as the layout holds, which is every card of the previous list,
    // so each call replaces the cards rather than adding to them.
    formBuild::removeFirstItems(m_flowLayout, m_flowLayout->count());
    for (const hidStructInfo& info : list) {
        auto* card = new DHomeDeviceListItem(this);
        // The model is read from the raw name as Latin-1 and is used twice: as the card's hidName,
        // and as the key for the display name. Without a names function the card shows the model
        // itself.
        const QString model = QString::fromLatin1(info.hidName);
        card->setDeviceInfo(info.vendorId, info.productId, QString::fromLatin1(info.path),
                            QString::fromLatin1(info.manufacturer), QString::fromLatin1(info.product), model,
                            m_names ? m_names(model) : model);
        // A pressed card's path reaches the list's own signal unchanged, so listeners of the list
        // never deal with single cards.
        connect(card, &DHomeDeviceListItem::sigHomeDeviceListItemMouseClicked, this,
                &DHomeDeviceListWidget::sigHidStructInfoListWidget);
        // Every card gets the same fixed size, so the flow layout places cards of equal width and
        // height.
        card->setFixedSize(460, 210);
        m_flowLayout->addWidget(card);
    }
}

void Ui_DHomeDeviceListItem::setupUi(QWidget* item)
{
    // Only an empty object name is replaced, so a name the caller already set is kept.
    if (item->objectName().isEmpty())
        item->setObjectName(QStringLiteral("DHomeDeviceListItem"));
    item->resize(483, 193);
    auto* horizontalLayout = box<QHBoxLayout>(item, "horizontalLayout", 6, {11, 11, 11, 11});
    // The card's frame is translucent and dark with rounded corners; hovering draws a red border
    // around it.
    frame = formBuild::frame(item, "frame",
                             QStringLiteral("QFrame#frame{background-color:rgba(25,25,25,128);border-radius:15px;}\n"
                                            "QFrame#frame:hover{border:1px solid rgb(255,49,53);}"));
    horizontalLayout->addWidget(frame);
    auto* verticalLayout = box<QVBoxLayout>(frame, "verticalLayout", 6, {0, 0, 0, 9});
    frame_2 = formBuild::frame(frame, "frame_2");
    verticalLayout->addWidget(frame_2);
    auto* horizontalLayout_3 = box<QHBoxLayout>(frame_2, "horizontalLayout_3", 6, {15, 9, 15, 0});
    frame_DeviceLogo = formBuild::frame(
        frame_2, "frame_DeviceLogo",
        QStringLiteral("QFrame#frame_DeviceLogo{border-image: url(:/images/deviceLogo/Keyboard_Gameing.png);}"));
    frame_DeviceLogo->setMinimumWidth(300);
    horizontalLayout_3->addWidget(frame_DeviceLogo);
    // The label's colour rule sits on frame_3 and reaches label_DeviceName because the label is
    // created inside that frame.
    frame_3 = formBuild::frame(frame, "frame_3", QStringLiteral("QLabel#label_DeviceName{color:rgb(255,49,53);}"));
    frame_3->setMaximumHeight(35);
    verticalLayout->addWidget(frame_3);
    auto* horizontalLayout_2 = box<QHBoxLayout>(frame_3, "horizontalLayout_2", 6, {-1, 0, -1, 0});
    label_DeviceName = named<QLabel>(frame_3, "label_DeviceName");
    label_DeviceName->setMinimumHeight(30);
    label_DeviceName->setAlignment(Qt::AlignCenter);
    // A model name comes from the keyboard: never read as rich text.
    label_DeviceName->setTextFormat(Qt::PlainText);
    // Placeholder text only; setDeviceInfo sets the display name.
    label_DeviceName->setText(QStringLiteral("My Keyboard Name"));
    horizontalLayout_2->addWidget(label_DeviceName);
}

DHomeDeviceListItem::DHomeDeviceListItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_DHomeDeviceListItem)
{
    ui->setupUi(this);
}

DHomeDeviceListItem::~DHomeDeviceListItem()
{
    // ui is a plain struct owned by the card; the widgets it points to are children of the card
    // and go with it.
    delete ui;
}

void DHomeDeviceListItem::setDeviceInfo(int vendorId, int productId, const QString& path, const QString& manufacturer,
                                        const QString& product, const QString& hidName, const QString& displayName)
{
    Q_UNUSED(vendorId);
    Q_UNUSED(productId);
    Q_UNUSED(manufacturer);
    Q_UNUSED(product);
    m_hidPath = path;
    m_hidName = hidName;

    // The picture is looked up next to the executable, by model name: for a hidName of "K1" it is
    // <application dir>/images/hidImages/Keyboard_K1.png. This replaces the built-in logo that
    // setupUi set.
    const QString picture =
        QCoreApplication::applicationDirPath() + QStringLiteral("/images/hidImages/Keyboard_") + hidName + QStringLiteral(".png");
    // The path passes through formBuild::quotedUrl before it is placed in the url of the sheet,
    // the same way QRcodeShowTool::setImage builds its sheet.
    ui->frame_DeviceLogo->setStyleSheet(
        QStringLiteral("QFrame#frame_DeviceLogo{border-image: %1;}").arg(formBuild::quotedUrl(picture)));

    DDataManager* data = DDataManager::instance();
    QFont font = data->font();
    // The name is drawn at 16 points when the local font is in use and at 14 points otherwise.
    font.setPointSize(data->useLocalFont() ? 16 : 14);
    ui->label_DeviceName->setFont(font);

    ui->label_DeviceName->setText(displayName);
}

void DHomeDeviceListItem::mousePressEvent(QMouseEvent* event)
{
    // Any button's press reports the path, and accepting the event keeps the press from reaching
    // the parent widgets.
    emit sigHomeDeviceListItemMouseClicked(m_hidPath);
    event->accept();
}
