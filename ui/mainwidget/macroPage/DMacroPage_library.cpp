// Operations on whole macros: add, the outcome of a rename, delete, export to
// a file of its own and import from such a file. Failures of the store are
// reported, never shown as success.

#include "DMacroPage.h"

#include "DDataManager.h"
#include "DMacroListItem.h"
#include "boundMacros.h"
#include "fileDialogStart.h"
#include "macroLibraryStore.h"
#include "ui_DMacroPage.h"

#include <QFileInfo>

QList<int> DMacroPage::takenIndices() const
{
    QList<int> indices;
    for (const macroListEntry& macro : library->macros())
        indices.append(macro.number);
    // A number that keys still play stays theirs after its macro is deleted:
    // a new macro under it would replace their copies at its first edit.
    indices += boundMacroNumbers(QString::fromLocal8Bit(library->path()));
    return indices;
}

void DMacroPage::on_pushButton_Add_clicked()
{
    if (!library)
        return;
    const std::optional<int> index = macroLibrary::firstFreeIndex(takenIndices());
    const QByteArray key = QByteArray::number(index.value_or(0));
    if (!index || !library->addMacro(key, "Macro" + key)) {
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
    const QString file = macroLibrary::exportFilePath(folder, strMacroName, strMacroIndex);
    // The library and the settings are never replaced by an export; any other
    // file only when the user says so.
    if (macroLibrary::isOwnFile(file, QString::fromLocal8Bit(library->path()),
                                DDataManager::instance()->userConfigDir())) {
        toast(tr("Export macro failed"));
        return;
    }
    const QFileInfo existing(file);
    if ((existing.exists() || existing.isSymLink())
        && !(dialogs.confirmReplace && dialogs.confirmReplace(this, file)))
        return;
    // The file is made whole in one save, readable by its owner alone: it
    // leaves the data folder.
    const bool written = library->exportMacro(strMacroIndex.toUtf8(), strMacroName.toUtf8(), file.toLocal8Bit());
    toast(written ? tr("Export macro successful") : tr("Export macro failed"));
}

void DMacroPage::on_pushButton_Import_clicked()
{
    const QString file = dialogs.chooseImportFile ? dialogs.chooseImportFile(this, dialogStartFolder()) : QString();
    if (file.isEmpty() || !library)
        return;

    const std::optional<int> newIndex = macroLibrary::nextIndex(takenIndices());
    if (!newIndex) {
        toast(tr("Import macro failed"));
        return;
    }
    const QByteArray newKey = QByteArray::number(*newIndex);
    const QString name = macroLibrary::importName(file, *newIndex);

    // The macro goes in whole, with its events, or not at all; the list is
    // rebuilt after it, so the new macro shows them at once.
    const macroImportResult result = library->importMacro(file.toLocal8Bit(), newKey, name.toUtf8());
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
        if (entry->macroIndex() == QString::fromUtf8(newKey)) {
            selectMacro(entry, entry->macroIndex(), entry->macroName());
            break;
        }
    }
    toast(tr("Import macro successful"));
}
