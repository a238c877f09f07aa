// Editing the events of the selected macro: selecting a row, inserting a
// press-and-release pair, modifying the selected event with its partner,
// deleting a row with its partner, moving a row, clearing the macro, and the
// radio buttons that switch the panels. A press and its release share a mark
// and are kept together; the library always holds the rows shown.

#include "DMacroPage.h"

#include "DCatchKeyAndMouseItem.h"
#include "boundedNumberValidator.h"
#include "macroLibraryView.h"
#include "ui_DMacroPage.h"

#include <QDebug>

namespace {

using macroRecording::MouseButtonInfo;

// The button chosen in the insert panel or the property panel; nullptr when
// none of the three is checked.
const MouseButtonInfo* checkedButton(const QRadioButton* left, const QRadioButton* center,
                                     const QRadioButton* right)
{
    // Checked in left, center, right order, so the first checked button wins; callers pass either
    // the insert panel's three buttons or the property panel's three.
    if (left->isChecked())
        return &macroRecording::leftButton();
    if (center->isChecked())
        return &macroRecording::centerButton();
    if (right->isChecked())
        return &macroRecording::rightButton();
    return nullptr;
}

} // namespace

// Insert, modify and move refuse to act until a row is clicked again; selectedIsRelease of -1
// means neither press nor release, and selectedRowPosition is not reset here.
void DMacroPage::endEventSelection()
{
    eventSelected = false;
    selectedRow = nullptr;
    selectedMark.clear();
    selectedExplain.clear();
    selectedIsRelease = -1;
}

// A different row with the same mark but another operate explain, so a press finds its release and
// a release its press; rows with an empty mark never pair, and the first match in eventRows wins.
DCatchKeyAndMouseItem* DMacroPage::partnerOf(DCatchKeyAndMouseItem* row) const
{
    if (!row || row->getMark().isEmpty())
        return nullptr;
    for (DCatchKeyAndMouseItem* other : eventRows) {
        if (other != row && other->getMark() == row->getMark()
            && other->getOperateExplain() != row->getOperateExplain())
            return other;
    }
    return nullptr;
}

// Tells the library which of the two events sharing a mark is meant by walking the shown rows in
// order: 0 when the row comes before any other row with its mark, 1 when one comes first. For a
// press shown at 2 and its release at 5, the press gives 0 and the release 1.
int DMacroPage::occurrenceOf(DCatchKeyAndMouseItem* row) const
{
    for (DCatchKeyAndMouseItem* shown : shownEventRows()) {
        if (shown == row)
            return 0;
        if (shown->getMark() == row->getMark())
            return 1;
    }
    return 0;
}

// Built in the order the rows are shown, so a write made from it matches the screen.
QList<macroEventInfo> DMacroPage::shownEvents() const
{
    QList<macroEventInfo> events;
    for (DCatchKeyAndMouseItem* row : shownEventRows()) {
        events.append(macroRecording::makeEvent(row->getMark(), row->getDelay(), row->getType(), row->getKeyCode(),
                                                row->getCodeName(), row->getOperateExplain()));
    }
    return events;
}

bool DMacroPage::rewriteMacro()
{
    // One save: a failed write leaves the macro in the library as it was.
    return library && library->replaceEvents(indexKey(), currentMacroName.toUtf8(), shownEvents());
}

// The row comes from sender(), so this acts only as a slot of a DCatchKeyAndMouseItem signal; it
// fills the property panel from the row and makes it the selection.
void DMacroPage::onKeyOrMouseEventClick(QString delay, QString type, QString keyCode, QString codeName,
                                        QString operateExplain)
{
    Q_UNUSED(keyCode);
    auto* row = qobject_cast<DCatchKeyAndMouseItem*>(sender());
    if (!row)
        return;
    ui->lineEdit_PressKey->clear();
    selectedRow = row;
    // Any explain containing "down" counts as a press and anything else as a release, kept as 0 or
    // 1 in selectedIsRelease.
    const bool press = operateExplain.contains(QLatin1String("down"));
    selectedExplain = press ? QStringLiteral("down") : QStringLiteral("up");
    selectedIsRelease = press ? 0 : 1;
    selectedMark = row->getMark();
    // Insert places the new pair relative to this layout index.
    selectedRowPosition = eventListLayout->indexOf(row);
    ui->lineEdit_DelayNum->setText(delay);

    // Only the exact types "key" and "mouse" switch the panel; the button choice below matches any
    // type containing "mouse".
    if (type == QLatin1String("key")) {
        ui->stackedWidget_Property->setCurrentWidget(ui->page_1);
        ui->radioButton_KeyboardEvent->setChecked(true);
    } else if (type == QLatin1String("mouse")) {
        ui->stackedWidget_Property->setCurrentWidget(ui->page_2);
        ui->radioButton_MouseEvent->setChecked(true);
    }
    if (type.contains(QLatin1String("mouse"))) {
        if (codeName.contains(QLatin1String("Left")))
            ui->radioButton_1left->setChecked(true);
        else if (codeName.contains(QLatin1String("Center")))
            ui->radioButton_2center->setChecked(true);
        else if (codeName.contains(QLatin1String("Right")))
            ui->radioButton_3right->setChecked(true);
    } else {
        ui->lineEdit_PressKey->setText(codeName);
    }
    eventSelected = true;

    // Among the other rows only the partner stays highlighted; the clicked row is then marked both
    // highlighted and current.
    DCatchKeyAndMouseItem* partner = partnerOf(row);
    for (DCatchKeyAndMouseItem* r : qAsConst(eventRows))
        r->setHighlight(r == partner);
    row->setHighlight(true);
    row->setCurrentHighlight(true);
}

void DMacroPage::on_pushButton_InsertMacro_clicked()
{
    if (!eventSelected) {
        toast(tr("Please select a specific location first"));
        return;
    }
    if (ui->radioButton_Key->isChecked() && enteredKeyCaption.isEmpty()) {
        toast(tr("Please enter a key"));
        return;
    }
    if (rowCount() >= macroRecording::maxRows) {
        toast(tr("The record of events has reached the limit"));
        return;
    }
    // With the Delay panel chosen instead, nothing is inserted and nothing is shown.
    const bool key = ui->radioButton_Key->isChecked();
    if (!key && !ui->radioButton_Mouse->isChecked())
        return;

    const QString mark = createMark();
    const bool after = ui->radioButton_InsertAfter->isChecked();
    // The press goes at p and its release just below. Selection at 3: inserting after gives rows 4
    // and 5; inserting before gives 3 and 4 and pushes the selection to 5.
    const int p = selectedRowPosition + (after ? 1 : 0);
    if (key) {
        insertEventRow(mark, 0, QStringLiteral("key"), enteredKeyUsage, enteredKeyCaption, QStringLiteral("down"), p);
        insertEventRow(mark, 0, QStringLiteral("key"), enteredKeyUsage, enteredKeyCaption, QStringLiteral("up"), p + 1);
    } else {
        const MouseButtonInfo* button =
            checkedButton(ui->radioButton_MouseLeft, ui->radioButton_MouseCenter, ui->radioButton_MouseRight);
        if (!button)
            button = &macroRecording::leftButton();
        if (button == &macroRecording::leftButton())
            qDebug().noquote() << QStringLiteral("----------------------- Left ----------------------");
        else if (button == &macroRecording::centerButton())
            qDebug().noquote() << QStringLiteral("----------------------- Center ----------------------");
        else
            qDebug().noquote() << QStringLiteral("----------------------- Right ----------------------");
        insertEventRow(mark, 0, QStringLiteral("mouse"), button->downMessage, QString::fromLatin1(button->downName),
                       QStringLiteral("down"), p);
        insertEventRow(mark, 0, QStringLiteral("mouse"), button->upMessage, QString::fromLatin1(button->upName),
                       QStringLiteral("up"), p + 1);
    }
    // Keeps the stored position in step with the selected row, which the two new rows pushed down.
    if (!after)
        selectedRowPosition += 2;

    if (!rewriteMacro()) {
        toast(tr("Insert failed"));
        return;
    }
    toast(tr("Insert successful"));
}

void DMacroPage::on_pushButton_ModifyMacro_clicked()
{
    qDebug().noquote()
        << QStringLiteral("----------------- **** on_pushButton_ModifyMacro_clicked **** -------------------");
    if (!eventSelected || !selectedRow) {
        toast(tr("Please select a specific location first"));
        return;
    }
    const QString text = ui->lineEdit_PressKey->text();
    const bool keyEvent = ui->radioButton_KeyboardEvent->isChecked();
    if (text.isEmpty() && keyEvent) {
        toast(tr("Please enter a key"));
        return;
    }
    // The row's own key is kept unless the field text differs from its caption; then the last
    // entered key usage and the field text are used.
    int keyCode = selectedRow->getKeyCode().toInt();
    QString codeName = selectedRow->getCodeName();
    if (codeName != text) {
        keyCode = enteredKeyUsage;
        codeName = text;
    }
    const QString type = keyEvent ? QStringLiteral("key") : QStringLiteral("mouse");
    const MouseButtonInfo* button =
        keyEvent ? nullptr : checkedButton(ui->radioButton_1left, ui->radioButton_2center, ui->radioButton_3right);
    const bool selectedIsPress = selectedIsRelease == 0;
    auto valuesFor = [&](bool press, int* code, QString* name) {
        *code = keyCode;
        *name = codeName;
        if (button) {
            *code = press ? button->downMessage : button->upMessage;
            *name = QString::fromLatin1(press ? button->downName : button->upName);
        }
    };

    // What is stored is what the row and the field then show: a delay within
    // the player's range (an empty field stays empty and counts as 0).
    QString delayText = ui->lineEdit_DelayNum->text();
    if (!delayText.isEmpty()) {
        delayText = QString::number(delayValidator->bounded(delayText));
        ui->lineEdit_DelayNum->setText(delayText);
    }
    const int delay = delayText.toInt();
    // Only the difference is applied: a total of 500 with this row at 100 and a new delay of 250
    // gives 650.
    setTotalDelay(totalDelay - selectedRow->getDelay().toInt() + delay);

    // The event and its partner go to the library in one save: a press of
    // the new key beside a release of the old one would hold a key for good.
    QList<macroLibraryView::EventUpdate> updates;
    // Queues the update of one row, addressed by mark and occurrence, and shows the new data on
    // the row at once, keeping its own operate explain.
    auto change = [&](DCatchKeyAndMouseItem* row, bool press, const QString& rowDelay) {
        int code = 0;
        QString name;
        valuesFor(press, &code, &name);
        updates.append({occurrenceOf(row), macroRecording::makeEvent(selectedMark, rowDelay, type, QString::number(code),
                                                                     name, row->getOperateExplain())});
        row->setEventData(rowDelay.toInt(), type, code, name, row->getOperateExplain());
    };
    DCatchKeyAndMouseItem* partner = partnerOf(selectedRow);
    // The partner keeps its own delay and takes the opposite half of the button values.
    change(selectedRow, selectedIsPress, delayText);
    if (partner)
        change(partner, !selectedIsPress, partner->getDelay());
    if (!library || !library->updateEvents(indexKey(), selectedMark.toUtf8(), updates)) {
        rowWriteFailed();
        return;
    }
    toast(tr("Modify successful"));
}

// Reports the failure and selects the current macro again by its stored item, index and name.
void DMacroPage::rowWriteFailed()
{
    toast(tr("Modify failed"));
    selectMacro(currentMacroItem, currentMacroIndex, currentMacroName);
}

// deleteLater waits for the event loop, so the row's delay can still be read after it is scheduled
// for deletion.
void DMacroPage::removeRow(DCatchKeyAndMouseItem* row)
{
    eventRows.removeOne(row);
    eventListLayout->removeWidget(row);
    row->hide();
    row->deleteLater();
    setTotalDelay(totalDelay - row->getDelay().toInt());
}

void DMacroPage::onDeleteKeyAndMouseEvent()
{
    auto* row = qobject_cast<DCatchKeyAndMouseItem*>(sender());
    if (!row || !eventRows.contains(row))
        return;
    // Found before removal, since partnerOf searches only eventRows.
    DCatchKeyAndMouseItem* partner = partnerOf(row);
    const QString mark = row->getMark();
    removeRow(row);
    if (partner)
        removeRow(partner);
    // Positions and rows may be gone: nothing keeps acting on them.
    endEventSelection();
    // An event without a mark cannot be found by one: the macro is written
    // again from the rows instead.
    const bool written = mark.isEmpty()
        ? rewriteMacro()
        : library && library->deleteEvents(indexKey(), mark.toUtf8());
    if (!written)
        rowWriteFailed();
}

void DMacroPage::moveSelectedRow(bool up)
{
    if (!eventSelected || !selectedRow) {
        toast(tr("Please select a specific location first"));
        return;
    }
    // The live layout index is used, and the move stops at the top or bottom row.
    const int pos = eventListLayout->indexOf(selectedRow);
    const int target = up ? pos - 1 : pos + 1;
    if (pos < 0 || target < 0 || target >= rowCount())
        return;
    // An event never passes its own partner.
    if (eventListLayout->itemAt(target)->widget() == partnerOf(selectedRow))
        return;
    // Taken before the move, while the library still holds the old order this occurrence refers
    // to.
    const int second = occurrenceOf(selectedRow);
    eventListLayout->removeWidget(selectedRow);
    eventListLayout->insertWidget(target, selectedRow);
    selectedRowPosition = target;
    if (!library || !library->moveEvent(indexKey(), selectedMark.toUtf8(), up, second))
        rowWriteFailed();
}

void DMacroPage::on_pushButton_MoveUp_clicked()
{
    moveSelectedRow(true);
}

void DMacroPage::on_pushButton_MoveDown_clicked()
{
    moveSelectedRow(false);
}

void DMacroPage::on_pushButton_ClearMacroLst_clicked()
{
    if (currentMacroName.isEmpty()) {
        toast(tr("Please select a macro first"));
        return;
    }
    clearEventRows();
    // Emptied here too, so partnerOf and the move checks find no row of the cleared macro.
    eventRows.clear();
    const bool written = library && library->replaceEvents(indexKey(), currentMacroName.toUtf8(), {});
    recordedEvents.clear();
    endEventSelection();
    setTotalDelay(0);
    ui->stackedWidget_2->setCurrentWidget(ui->page_isEmpty);
    // Rows, recorded events, selection and total delay are already cleared whether or not the save
    // worked; only the toast differs.
    if (!written) {
        toast(tr("Clear record macro failed"));
        return;
    }
    toast(tr("Clear record macro successful"));
}

// Each insert-panel radio button only switches the insert stack's page; which one is checked
// decides what Insert adds.
void DMacroPage::on_radioButton_Key_clicked()
{
    ui->stackedWidget->setCurrentWidget(ui->page_Key);
}

void DMacroPage::on_radioButton_Mouse_clicked()
{
    ui->stackedWidget->setCurrentWidget(ui->page_Mouse);
}

void DMacroPage::on_radioButton_Delay_clicked()
{
    ui->stackedWidget->setCurrentWidget(ui->page_Delay);
}

void DMacroPage::on_radioButton_KeyboardEvent_clicked()
{
    // Modify then requires the key field to be filled again.
    ui->lineEdit_PressKey->clear();
    ui->stackedWidget_Property->setCurrentWidget(ui->page_1);
}

void DMacroPage::on_radioButton_MouseEvent_clicked()
{
    // Checking left gives Modify a button to use for a mouse event.
    ui->radioButton_1left->setChecked(true);
    ui->stackedWidget_Property->setCurrentWidget(ui->page_2);
}
