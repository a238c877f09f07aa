/*
 * Runs one profile list entry. setProfileInfo fills the name label and a '#'-prefixed index label
 * placed after it, and setSelected swaps the frame style. The operate button opens an arrow popup
 * holding an export and delete menu. The menu's signals come back to slots here, which forward
 * export and delete as signals carrying the profile's index and name. A press on the entry reports
 * the same pair so the list can select it.
 */
#include "profileListItem.h"

#include "ArrowWidget.h"
#include "proFileOperateMenuToolWidget.h"
#include "ui_profileListItem.h"

#include <QLabel>

namespace {

// The unselected frame shades on hover; the selected frame holds a fixed background instead.
const char kFrameStyle[] = "QFrame#frame{border: none; border-bottom: 1px solid #323232;}\n"
                           "QFrame#frame:hover{background-color: rgb(40, 40, 40);}";
const char kSelectedFrameStyle[] = "QFrame#frame{border: none; border-bottom: 1px solid #323232;"
                                   " background-color: rgb(45, 45, 45);}";

} // namespace

profileListItem::profileListItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::profileListItem)
{
    ui->setupUi(this);
    // Two profiles may carry the same name (an import brings its own): the
    // number tells them apart without touching the stored names.
    m_number = new QLabel(ui->frame);
    m_number->setObjectName(QStringLiteral("label_ProfileNumber"));
    m_number->setStyleSheet(QStringLiteral("color: rgb(150, 150, 150); font: 75 9pt \"微软雅黑\";"));
    // The number goes right after the name label; if indexOf returns -1 because the label is not
    // in the layout, it lands at position 0.
    ui->horizontalLayout_2->insertWidget(ui->horizontalLayout_2->indexOf(ui->label_ProfileName) + 1, m_number);
}

profileListItem::~profileListItem()
{
    delete ui;
}

void profileListItem::setProfileInfo(QString index, QString name, int number)
{
    m_index = index;
    m_profileNumber = number;
    m_name = name;
    ui->label_ProfileName->setText(name);
    // The label shows the index, not the number: an index of "3" is shown as "#3", while the
    // number is only stored.
    m_number->setText(QStringLiteral("#") + index);
}

void profileListItem::setSelected(bool selected)
{
    ui->frame->setStyleSheet(QLatin1String(selected ? kSelectedFrameStyle : kFrameStyle));
}

void profileListItem::on_pushButton_ProfileOperate_clicked()
{
    auto* menu = new proFileOperateMenuToolWidget(this);
    menu->setWindowOpacity(1);
    connect(menu, &proFileOperateMenuToolWidget::sigCloseMenuWidow, this, &profileListItem::onCloseMenuWidow);
    connect(menu, &proFileOperateMenuToolWidget::sigProfileExport, this, &profileListItem::onProfileExport);
    connect(menu, &proFileOperateMenuToolWidget::sigProfileDelete, this, &profileListItem::onProfileDelete);

    // Each click builds a new menu; the one before is not needed any more.
    if (m_popup)
        m_popup->deleteLater();
    // The popup is parented to this item, so a popup that was never deleted still goes with it.
    m_popup = new ArrowWidget(0, this);
    m_popup->setSize(200, 120);
    // With the popup 200 wide and moved 100 left of the anchor, an arrow at x 93 sits a few pixels
    // left of the button's centre.
    m_popup->setArrowX(93);
    m_popup->setContentWidget(menu);

    const QWidget* button = ui->pushButton_ProfileOperate;
    // The anchor is the button's horizontal centre, 15 pixels above its bottom edge; the popup is
    // placed 100 left and 10 up from that point.
    const QPoint anchor = button->mapToGlobal(QPoint(button->width() / 2, button->height() - 15));
    m_popup->move(anchor - QPoint(100, 10));
    m_popup->show();
    m_popup->activateWindow();
}

void profileListItem::onCloseMenuWidow()
{
    // Closing only hides the popup; it stays until the next click replaces it or the item is
    // destroyed.
    if (m_popup)
        m_popup->hide();
}

void profileListItem::onProfileExport()
{
    emit sigExportProfileChildList(m_index, m_name);
}

void profileListItem::onProfileDelete()
{
    emit sigDeleteProfile(m_index, m_name);
}

void profileListItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The base handler runs first; the press then reports the index and name so the list can
    // select this profile.
    emit sigProfileItemMouseClicked(m_index, m_name);
}

void profileListItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double-clicks do nothing, and the base handler is not called.
    Q_UNUSED(event)
}
