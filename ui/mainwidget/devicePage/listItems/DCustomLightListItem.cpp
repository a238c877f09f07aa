/*
 * Drives one custom-light list entry. setItemInfo fills the entry's identity, check box and name
 * label, and setSelected swaps the frame and name styles. A double-click turns the stacked widget
 * to the rename page, whose Save passes the typed name to the callback given through setRename.
 * The entry goes back to the default page only when that callback reports success. Check-box
 * clicks and single presses leave as signals for the list to act on.
 */
#include "DCustomLightListItem.h"

#include "ui_DCustomLightListItem.h"

namespace {

// The plain frame keeps a hover shade; the selected frame drops the hover and holds a fixed
// background, so a selected entry does not change under the pointer.
const char kFrameStyle[] = "QFrame#frame_5{border: none; border-bottom: 1px solid #323232;}\n"
                           "QFrame#frame_5:hover{background-color: rgb(40, 40, 40);}";
const char kSelectedFrameStyle[] = "QFrame#frame_5{border: none; border-bottom: 1px solid #323232;"
                                   " background-color: rgb(45, 45, 45);}";
const char kNameStyle[] = "color: rgb(175, 175, 175); font: 75 9pt \"Microsoft YaHei\";";
const char kSelectedNameStyle[] = "color: rgb(255, 49, 53); font: 75 9pt \"Microsoft YaHei\";";

} // namespace

DCustomLightListItem::DCustomLightListItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DCustomLightListItem)
{
    ui->setupUi(this);
    ui->pushButton_CustomOperate->hide();
    // Entries always open on the name page, never partway through a rename.
    ui->stackedWidget->setCurrentWidget(ui->page_Default);
    // In a short list the entries keep their height and the list scrolls;
    // squeezed, their names and boxes would be cut.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

DCustomLightListItem::~DCustomLightListItem()
{
    delete ui;
}

void DCustomLightListItem::setItemInfo(QString profileIndex, QString customLightIndex, QString name, bool inUse,
                                       int usingFlagIndex)
{
    m_profileIndex = profileIndex;
    m_customLightIndex = customLightIndex;
    m_name = name;
    m_usingFlagIndex = usingFlagIndex;
    setUsing(inUse);
    ui->label_CustomItemName->setText(name);
}

void DCustomLightListItem::setSelected(bool selected)
{
    // Stored so isSelected can report it; the styles alone do not keep the state.
    m_selected = selected;
    ui->frame_5->setStyleSheet(QLatin1String(selected ? kSelectedFrameStyle : kFrameStyle));
    ui->label_CustomItemName->setStyleSheet(QLatin1String(selected ? kSelectedNameStyle : kNameStyle));
}

void DCustomLightListItem::setUsing(bool isUsing)
{
    // A programmatic change is no click: clicked() does not fire.
    ui->checkBox->setChecked(isUsing);
}

void DCustomLightListItem::on_checkBox_clicked()
{
    // After a click isChecked already holds the new state, so the signal carries the value the
    // user just set.
    emit sigCustomLightUsingStatus(ui->checkBox->isChecked());
    ui->checkBox->clearFocus();
}

void DCustomLightListItem::on_pushButton_Save_clicked()
{
    const QString name = ui->lineEdit_CustomItemName->text();
    // An empty name is refused before the callback is reached; the edit page stays shown and the
    // list is told through the signal.
    if (name.isEmpty()) {
        emit sigModifyCustomLightItemNameIsEmpty();
        return;
    }
    // A name the file did not take is not shown as taken: the field stays open.
    if (!m_rename || !m_rename(m_profileIndex.toLatin1(), m_customLightIndex.toLatin1(), name.toUtf8()))
        return;
    // Label, stored name and page change only after the file accepted the name, so customLightName
    // never reports a name the file refused.
    ui->label_CustomItemName->setText(name);
    m_name = name;
    ui->stackedWidget->setCurrentWidget(ui->page_Default);
    emit sigModifyCustomLightItemNameSuccess();
}

void DCustomLightListItem::on_pushButton_Cancel_clicked()
{
    // Cancel drops the typed text only by leaving the page; the next double-click refills the
    // field from m_name.
    ui->stackedWidget->setCurrentWidget(ui->page_Default);
}

void DCustomLightListItem::on_pushButton_CustomOperate_clicked()
{
}

void DCustomLightListItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The base handler runs first; the signal then reports the index and the name as last saved.
    emit sigCustomLightItemMouseClicked(m_customLightIndex, m_name);
}

void DCustomLightListItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // The field is refilled from m_name each time, so text left by a cancelled edit does not come
    // back.
    ui->lineEdit_CustomItemName->setText(m_name);
    ui->stackedWidget->setCurrentWidget(ui->page_ModifyName);
}
