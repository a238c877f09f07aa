// The macro list entry. See DMacroListItem.h.

#include "DMacroListItem.h"

#include "ArrowWidget.h"
#include "macroMenuToolWidget.h"
#include "macroLibraryView.h"
#include "ui_DMacroListItem.h"

#include <QMouseEvent>

// Starts on the page that shows the name, with the binding-status label hidden; the rename page is
// reached only through onMacroModifyNanme, which a double click or the menu calls.
DMacroListItem::DMacroListItem(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DMacroListItem)
{
    ui->setupUi(this);
    ui->label_BindingStatus->hide();
    ui->stackedWidget->setCurrentWidget(ui->page_Default);
}

DMacroListItem::~DMacroListItem()
{
    delete ui;
}

void DMacroListItem::setMacroFile(macroLibraryView* library)
{
    m_library = library;
}

void DMacroListItem::setMacroInfo(QString index, QString name)
{
    m_index = std::move(index);
    m_name = std::move(name);
    ui->label_MacroName->setText(m_name);
}

void DMacroListItem::setSelected(bool on)
{
    // A selected entry gets a fixed darker background and loses the hover rule; an unselected one
    // only darkens under the pointer, so the page calls this on every entry to keep exactly one
    // marked.
    ui->frame_5->setStyleSheet(
        on ? QStringLiteral("#frame_5{border:none;border-bottom:1px solid #323232;background:rgb(45,45,45);}")
           : QStringLiteral("#frame_5{border:none;border-bottom:1px solid #323232;}\n"
                            "#frame_5:hover{background:rgb(40,40,40);}"));
}

bool DMacroListItem::isEditingName() const
{
    return ui->stackedWidget->currentWidget() == ui->page_ModifyName;
}

void DMacroListItem::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted so it stops at the entry; what selecting means is left to whoever
    // receives the index and name in the signal.
    event->accept();
    emit sigMacroItemMouseClicked(m_index, m_name);
}

void DMacroListItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    onMacroModifyNanme();
}

void DMacroListItem::on_pushButton_MacroOperate_clicked()
{
    // A new menu and popup are built on every click; m_popup is a QPointer, so onCloseMenuWidow
    // sees null once a popup has been destroyed.
    auto* menu = new macroMenuToolWidget(this);
    connect(menu, &macroMenuToolWidget::sigCloseMenuWidow, this, &DMacroListItem::onCloseMenuWidow);
    connect(menu, &macroMenuToolWidget::sigMacroExport, this, &DMacroListItem::onMacroExport);
    connect(menu, &macroMenuToolWidget::sigMacroDelete, this, &DMacroListItem::onMacroDelete);
    connect(menu, &macroMenuToolWidget::sigMacroModifyNanme, this, &DMacroListItem::onMacroModifyNanme);

    m_popup = new ArrowWidget(0, this);
    m_popup->setSize(200, 150);
    m_popup->setArrowX(93);
    m_popup->setContentWidget(menu);

    const QWidget* button = ui->pushButton_MacroOperate;
    // Anchored at the button's horizontal middle, 6 pixels above its bottom edge; the 100-pixel
    // shift left is half the popup's 200-pixel width, which centres the popup under the button.
    const QPoint p = button->mapToGlobal(QPoint(button->width() / 2, button->height() - 6));
    m_popup->move(p - QPoint(100, 20));
    m_popup->show();
    m_popup->activateWindow();
}

void DMacroListItem::on_pushButton_Save_clicked()
{
    const QString text = ui->lineEdit_MacroName->text();
    // An empty name is refused before the library is asked, and the rename page stays open.
    if (text.isEmpty()) {
        emit sigModifyMacroItemNameIsEmpty();
        return;
    }
    // The library cuts a name longer than it holds; the entry shows the
    // name it kept.
    const std::optional<QString> kept = m_library ? m_library->renameMacro(m_index.toUtf8(), text) : std::nullopt;
    // Without a library or when the write fails, m_name and the label keep the old name and the
    // rename page stays open for another try.
    if (!kept) {
        emit sigModifyMacroItemNameFailed();
        return;
    }
    const QString& name = *kept;
    ui->label_MacroName->setText(name);
    m_name = name;
    ui->stackedWidget->setCurrentWidget(ui->page_Default);
    emit sigModifyMacroItemNameSuccess();
}

void DMacroListItem::on_pushButton_Cancel_clicked()
{
    // The typed text is dropped; the next rename starts again from m_name.
    ui->stackedWidget->setCurrentWidget(ui->page_Default);
}

void DMacroListItem::onCloseMenuWidow()
{
    if (m_popup)
        m_popup->hide();
}

void DMacroListItem::onMacroExport()
{
    emit sigExportMacroChildList(m_index, m_name);
}

void DMacroListItem::onMacroDelete()
{
    emit sigDeleteMacro(m_index, m_name);
}

void DMacroListItem::onMacroModifyNanme()
{
    ui->lineEdit_MacroName->setText(m_name);
    ui->stackedWidget->setCurrentWidget(ui->page_ModifyName);
}
