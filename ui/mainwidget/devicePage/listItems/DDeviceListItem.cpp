/*
 * Builds a fixed 160 by 30 device entry whose name label is fitted to a 130-pixel width, with a
 * tooltip carrying the full name when it is cut. setIndicatorVisible toggles the bar frame. A
 * press anywhere on the entry and a click on its logo button both emit the same pressed signal.
 */
#include "DDeviceListItem.h"

#include "DDataManager.h"
#include "ui_DDeviceListItem.h"

#include <QDebug>
#include <QFontMetrics>

namespace {
// The width the name may take; a name measuring this or more is elided at the right.
constexpr int kNameWidth = 130;
}

DDeviceListItem::DDeviceListItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DDeviceListItem)
{
    ui->setupUi(this);
    setFocusPolicy(Qt::ClickFocus);
    // A right press selects like any other press; no menu is offered.
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The indicator bar starts hidden until the page marks this entry as current.
    ui->frame->hide();
    setFixedSize(160, 30);
}

DDeviceListItem::~DDeviceListItem()
{
    delete ui;
}

void DDeviceListItem::setDeviceInfo(int vendorId, int productId, QString path, QString manufacturer,
                                    QString product, QString hidName, QString displayName)
{
    m_vendorId = vendorId;
    m_productId = productId;
    m_path = path;
    m_manufacturer = manufacturer;
    m_product = product;
    m_hidName = hidName;

    m_displayName = displayName;

    // The shared font at 12 points is set on the label before measuring, so the metrics below
    // match what is drawn.
    QFont font = DDataManager::instance()->font();
    font.setPointSize(12);
    ui->label_DeviceName->setFont(font);

    m_elided = false;
    const QFontMetrics metrics(ui->label_DeviceName->font());
    QString shown = m_displayName;
    // A name 150 pixels wide at this font is cut to fit 130 with a trailing ellipsis and m_elided
    // set; one 120 pixels wide is shown whole.
    if (metrics.horizontalAdvance(m_displayName) >= kNameWidth) {
        shown = metrics.elidedText(m_displayName, Qt::ElideRight, kNameWidth);
        m_elided = true;
    }
    ui->label_DeviceName->setText(shown);
    if (m_elided)
        ui->label_DeviceName->setToolTip(m_displayName);
}

void DDeviceListItem::setIndicatorVisible(bool visible)
{
    ui->frame->setVisible(visible);
}

bool DDeviceListItem::isIndicatorVisible() const
{
    // Uses isHidden rather than isVisible, so the answer holds even while the entry itself is not
    // shown.
    return !ui->frame->isHidden();
}

void DDeviceListItem::on_pushButton_DeviceLogo_clicked()
{
    emit sigDeviceItemPressed();
}

void DDeviceListItem::mousePressEvent(QMouseEvent* event)
{
    qDebug().noquote() << "----------------- *** mousePressEvent *** --------------";
    QWidget::mousePressEvent(event);
    emit sigDeviceItemPressed();
}

void DDeviceListItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double-clicks do nothing, and the base handler is not called.
    Q_UNUSED(event)
}
