// Operations on whole macros: add, the outcome of a rename, delete, export to
// a file of its own and import from such a file, each one call of the macro
// library. Failures of the store are reported, never shown as success.

#include "DMacroPage.h"

#include "DMacroListItem.h"
#include "fileDialogStart.h"
#include "macroLibraryView.h"
#include "ui_DMacroPage.h"

void DMacroPage::on_pushButton_Add_clicked()
{
    if (!library)
        return;
    if (!library->addMacro()) {
        toast(tr("Add macro failed"));
        return;
    }
    reloadMacroList();
    toast(tr("Add macro successful"));
}

void DMacroPage::onModifyMacroItemNameIsEmpty()
{
    toast(tr("Macro name can't be empty"));
}

void DMacroPage::onModifyMacroItemNameSuccess()
{
    // Later writes of the selected macro go under the name it has now.
    auto* entry = qobject_cast<DMacroListItem*>(sender());
    if (entry && entry == currentMacroItem)
        currentMacroName = entry->macroName();
    toast(tr("Modify macro name successful"));
}

void DMacroPage::onModifyMacroItemNameFailed()
{
    toast(tr("Modify macro name failed"));
}

void DMacroPage::onDeleteMacro(QString strMacroIndex, QString strMacroName)
{
    Q_UNUSED(strMacroName);
    auto* entry = qobject_cast<DMacroListItem*>(sender());
    if (!entry || !macroItems.contains(entry))
        return;
    const bool current = strMacroIndex == currentMacroIndex;
    if (current && recording)
        toggleRecording();

    macroListLayout->removeWidget(entry);
    entry->hide();
    entry->deleteLater();
    macroItems.removeOne(entry);
    const bool written = library && library->deleteMacro(strMacroIndex.toUtf8());
    toast(written ? tr("Delete macro successful") : tr("Delete macro failed"));

    if (entry == currentMacroItem || current) {
        // Nothing of the deleted macro stays for a later insert or clear to
        // write back.
        resetShownMacro();
        if (!macroItems.isEmpty()) {
            selectFirstMacro = true;
            onMacroItemMouseClicked(macroItems.first()->macroIndex(), macroItems.first()->macroName());
        }
    }
}

QString DMacroPage::dialogStartFolder() const
{
    return fileDialogStart::folder();
}

void DMacroPage::onExportMacroChildList(QString strMacroIndex, QString strMacroName)
{
    const QString folder = dialogs.chooseExportFolder ? dialogs.chooseExportFolder(this, dialogStartFolder()) : QString();
    if (folder.isEmpty()) {
        toast(tr("Please select save directory first"));
        return;
    }
    if (!library) {
        toast(tr("Export macro failed"));
        return;
    }
    const macroLibraryView::ExportOutcome outcome = library->exportMacro(
        strMacroIndex.toUtf8(), strMacroName, folder,
        [this](const QString& file) { return dialogs.confirmReplace && dialogs.confirmReplace(this, file); });
    if (outcome == macroLibraryView::ExportOutcome::Declined)
        return;
    toast(outcome == macroLibraryView::ExportOutcome::Written ? tr("Export macro successful")
                                                              : tr("Export macro failed"));
}

void DMacroPage::on_pushButton_Import_clicked()
{
    const QString file = dialogs.chooseImportFile ? dialogs.chooseImportFile(this, dialogStartFolder()) : QString();
    if (file.isEmpty() || !library)
        return;

    // The macro goes in whole, with its events, or not at all; the list is
    // rebuilt after it, so the new macro shows them at once.
    const macroLibraryView::Imported imported = library->importMacro(file);
    const macroImportResult result = imported.result;
    if (result == macroImportResult::TooManyEvents) {
        toast(tr("The record of events has reached the limit"));
        return;
    }
    if (result != macroImportResult::Imported) {
        toast(tr("Import macro failed"));
        return;
    }
    reloadMacroList();
    for (DMacroListItem* entry : qAsConst(macroItems)) {
        if (entry->macroIndex() == QString::fromUtf8(imported.index)) {
            selectMacro(entry, entry->macroIndex(), entry->macroName());
            break;
        }
    }
    toast(tr("Import macro successful"));
}
