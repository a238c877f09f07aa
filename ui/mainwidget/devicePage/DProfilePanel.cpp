// The device page's profile panel: the list of the current keyboard's
// profiles and what can be done with them (make current, add, rename,
// delete, export, import, reset). It reads the profile file through the
// view's read-only profile view, and each thing the user does is one call to
// the view, which decides what follows and in which order. Its
// widgets are its own form's, but for the two of the page's header it shows;
// its texts are its own.

#include "DProfilePanel.h"
#include "DDevicePageSupport.h"

#include "ArrowWidget.h"
#include "fileDialogStart.h"
#include "formBuild.h"
#include "importLaunchKeysQuestion.h"
#include "proFileOperateMenuToolWidget.h"
#include "profileListItem.h"
#include "ui_DProfilePanel.h"
#include "visibleText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The rename buttons' width in the form, kept unless a label needs more.
const int kRenameButtonWidth = 80;

using devicePage::diag;

// Isolated from the text around it, so that a path or a key name keeps its
// order in a right-to-left language.
QString leftToRight(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

// The panel is not a QObject, so each connection takes the page as its context: Qt drops the
// connection, and the lambda capturing this, only when the page is destroyed. The panel must
// therefore outlive any signal the page can still receive.
DProfilePanel::DProfilePanel(QWidget* panel, const Header& header, deviceView& controller, QWidget* page,
                             Host host)
    : m_form(std::make_unique<Ui::DProfilePanel>())
    , m_panel(panel)
    , m_header(header)
    , m_controller(controller)
    , m_page(page)
    , m_host(std::move(host))
    , m_dialogs(defaultDialogs())
{
    // The form's widget pointers are set only by setupUi, so this comes before every connect and
    // before retranslate.
    m_form->setupUi(m_panel);
    QObject::connect(m_form->pushButton_Import, &QPushButton::clicked, m_page, [this] { importProfile(); });
    QObject::connect(m_form->pushButton_Add, &QPushButton::clicked, m_page, [this] { addProfile(); });
    QObject::connect(m_form->pushButton_selectAppPath, &QPushButton::clicked, m_page, [this] { chooseApplication(); });
    QObject::connect(m_form->pushButton_OK, &QPushButton::clicked, m_page, [this] { renameProfile(); });
    QObject::connect(m_form->pushButton_CloseProfile, &QPushButton::clicked, m_page, [this] { m_host.closePanel(); });
    // A reset's switch may wait for one under way: the profile's new
    // information is shown now all the same.
    QObject::connect(&m_controller, &deviceView::profileReset, m_page, [this] {
        // The controller gives a number, and its decimal string is what showCurrentProfile parses
        // back, so profile 2 arrives as "2".
        showCurrentProfile(QString::number(m_controller.profileIndex()), m_controller.profileName());
    });
    retranslate();
}

DProfilePanel::~DProfilePanel() = default;

void DProfilePanel::retranslate()
{
    m_form->retranslateUi(m_panel);
    // This runs after retranslateUi because the fitted width follows the labels just translated.
    formBuild::fitButtonWidths({m_form->pushButton_OK, m_form->pushButton_Cancel}, kRenameButtonWidth);
    m_form->pushButton_Import->setToolTip(tr("Import"));
    m_form->pushButton_Add->setToolTip(tr("Add"));
}

QString DProfilePanel::launchKeyLine(const profileView::LaunchKey& launch) const
{
    // The key by the program's own name for it, never by the file's caption.
    const int code = launch.usage;
    // An empty name from the host falls back to the decimal code, so a key with code 4 and no name
    // is listed as "4: " followed by its program.
    QString name = m_host.keyName(code);
    if (name.isEmpty())
        name = QString::number(code);
    // The program text is decoded from UTF-8 and passed through visibleText::escaped before it is
    // isolated.
    return leftToRight(name) + QStringLiteral(": ")
           + leftToRight(visibleText::escaped(QString::fromUtf8(recordText(launch.item.Value))));
}

DProfilePanel::Dialogs DProfilePanel::defaultDialogs()
{
    Dialogs dialogs;
    // Returns true only when Yes was the clicked button; No, Escape or closing the window all give
    // false. Yes is the default, so Enter confirms.
    dialogs.confirmProfileReset = [](QWidget* parent) {
        QMessageBox box(QMessageBox::Question, tr("Tip"), tr("Whether to reset the current profile?"),
                        QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
        box.addButton(tr("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == yes;
    };
    dialogs.confirmImportLaunchKeys = &ImportLaunchKeysQuestion::ask;
    // A cancelled dialog returns an empty string, which exportProfile treats as no folder chosen.
    dialogs.chooseExportFolder = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getExistingDirectory(parent, tr("Save directory"), startFolder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    dialogs.chooseImportFile = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getOpenFileName(parent, tr("Open profile file"), startFolder,
                                            tr("Profile files(*.xml)"));
    };
    dialogs.chooseApplication = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getOpenFileName(parent, tr("Select exe"), startFolder, tr("App(*)"));
    };
    // The box is on the heap because show returns at once; WA_DeleteOnClose frees it when the user
    // closes it.
    dialogs.showInformation = [](QWidget* parent, const QString& text) {
        // Not modal: a keyboard being loaded must not wait for a click.
        auto* box = new QMessageBox(QMessageBox::Information, tr("Tip"), text, QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };
    return dialogs;
}

// All six callbacks are replaced together, and each one the panel calls must be set, since calling
// an empty std::function throws.
void DProfilePanel::setDialogs(Dialogs dialogs)
{
    m_dialogs = std::move(dialogs);
}

// Whoever switched (a click, a profile key, a reset, a delete), the list
// shows the profile in force and the fields the rename takes show its
// information.
void DProfilePanel::showCurrentProfile(const QString& index, const QString& name)
{
    // These are stored before the store check, so a later rename targets this profile even when no
    // file is open.
    m_selectedProfileIndex = index;
    m_selectedProfileName = name;
    m_header.currentProfileName->setText(name);
    highlight(index.toInt());
    // Without a store the rename fields keep what they showed, while the label and the highlight
    // are still updated.
    if (m_controller.profileFile().hasStore())
        showProfileInfo(index.toLatin1(), false);
}

void DProfilePanel::highlight(int profileNumber)
{
    // Each entry is set one way or the other, so the previous highlight is cleared in the same
    // pass.
    for (profileListItem* item : qAsConst(m_profileItemList))
        item->setSelected(item->profileNumber() == profileNumber);
}

void DProfilePanel::clearProfileList()
{
    devicePage::clearListLayout(m_form->verticalLayout_30);
}

void DProfilePanel::rebuildProfileList(int reason)
{
    // The layout and the list are emptied together so the list never holds entries the layout no
    // longer shows.
    clearProfileList();
    m_profileItemList.clear();
    // Without a store the list stays empty and, even for reason 0, the key marks are not
    // refreshed.
    if (!m_controller.profileFile().hasStore())
        return;

    for (const profileEntry& profile : m_controller.profileFile().profileEntries()) {
        auto* item = new profileListItem(m_form->scrollAreaWidgetContents_2);
        QObject::connect(item, &profileListItem::sigExportProfileChildList, m_page,
                         [this](QString index, QString name) { exportProfile(index, name); });
        QObject::connect(item, &profileListItem::sigDeleteProfile, m_page,
                         [this, item](QString index, QString) { deleteProfile(item, index); });
        QObject::connect(item, &profileListItem::sigProfileItemMouseClicked, m_page,
                         [this, item](QString index, QString name) { chooseProfile(item, index, name); });
        item->setProfileInfo(QString::fromUtf8(profile.index), QString::fromUtf8(profile.name), profile.number);
        // The entry goes before the layout's last item, so whatever the form placed last stays at
        // the end; with three items it lands at index 2. In an empty layout the index is -1, which
        // Qt treats as append.
        m_form->verticalLayout_30->insertWidget(m_form->verticalLayout_30->count() - 1, item);
        m_profileItemList.append(item);
        // The entry of the profile in force is selected and fills the rename fields, while the
        // header label is left as it is.
        if (profile.number == m_controller.profileIndex()) {
            item->setSelected(true);
            showProfileInfo(profile.index, false);
        }
    }
    // Only opening the panel marks the assigned keys again; reasons 1 to 3 leave the marks alone.
    if (reason == 0)
        m_host.markAssignedKeys();
}

void DProfilePanel::showProfileInfo(const QByteArray& profileIndex, bool alsoLabel)
{
    // Both fields are overwritten from the file, so any unsaved text typed into them is lost.
    const proFileInfo info = m_controller.profileFile().profileInfo(profileIndex);
    const QString name = QString::fromUtf8(recordText(info.name));
    m_form->textEdit_profileName->setPlainText(name);
    m_form->textEdit_profileLinkProgram->setPlainText(QString::fromUtf8(recordText(info.proFileAppName)));
    if (alsoLabel)
        m_header.currentProfileName->setText(name);
}

void DProfilePanel::chooseProfile(profileListItem* entry, const QString& strProfileIndex, const QString& strProfileName)
{
    if (!entry || !m_controller.profileFile().hasStore())
        return;
    // True only when the click made another profile current.
    const bool another = m_controller.chooseProfile(entry->profileNumber());
    showChosen(entry, strProfileIndex, strProfileName, another);
}

void DProfilePanel::showChosen(profileListItem* entry, const QString& strProfileIndex, const QString& strProfileName,
                               bool another)
{
    // The fields, label and tools change only on a real switch, so clicking the current profile
    // again keeps unsaved edits.
    if (another)
        showProfileInfo(strProfileIndex.toLatin1(), true);
    highlight(entry->profileNumber());
    m_selectedProfileIndex = strProfileIndex;
    m_selectedProfileName = strProfileName;
    if (another)
        m_host.showProfileTools();
}

void DProfilePanel::addProfile()
{
    if (!m_controller.profileFile().hasStore())
        return;
    int added = 0;
    switch (m_controller.addProfile(&added)) {
    // Created ends here with no rebuild and no notice. Only Done rebuilds the list and reports
    // success; any other outcome reports failure.
    case profileView::Outcome::Created:
        return;
    case profileView::Outcome::Done:
        break;
    default:
        m_host.notice(tr("Add profile failed"));
        return;
    }
    rebuildProfileList(2);
    m_host.notice(tr("Add profile successful"));
}

void DProfilePanel::renameProfile()
{
    const QString name = m_form->textEdit_profileName->toPlainText();
    // Only an empty name is refused: whitespace passes, and the program may be empty.
    if (name.isEmpty()) {
        m_host.notice(tr("Profile name can't empty"));
        return;
    }
    const QString application = m_form->textEdit_profileLinkProgram->toPlainText();
    if (!m_controller.renameProfile(m_selectedProfileIndex.toLatin1(), name, application)) {
        m_host.notice(tr("Modify profile info failed"));
        return;
    }
    // The rebuild refills the fields from the current profile, so the label is set afterwards to
    // show the typed name.
    rebuildProfileList(3);
    m_host.notice(tr("Modify profile info successful"));
    m_selectedProfileName = name;
    m_header.currentProfileName->setText(name);
}

void DProfilePanel::chooseApplication()
{
    const QString path = m_dialogs.chooseApplication(
        m_page, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // A cancelled dialog, or a path that does not exist, leaves the field untouched.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // The field is cleared first so the path replaces its text instead of becoming a second line.
    m_form->textEdit_profileLinkProgram->clear();
    m_form->textEdit_profileLinkProgram->append(path);
}

void DProfilePanel::deleteProfile(profileListItem* entry, const QString& strProfileIndex)
{
    // A null entry or no open file does nothing and shows no notice.
    if (!entry || !m_controller.profileFile().hasStore())
        return;
    const deviceView::profileDeletion deletion = m_controller.deleteProfile(strProfileIndex.toLatin1());
    switch (deletion.outcome) {
    case profileView::Outcome::Refused:
        m_host.notice(tr("Need keep at least one profile"));
        return;
    case profileView::Outcome::Done:
        break;
    default:
        m_host.notice(tr("Delete profile failed"));
        return;
    }
    // This runs inside the entry's own signal, so the entry is taken out of the layout now but
    // deleted only after that signal returns.
    m_form->verticalLayout_30->removeWidget(entry);
    entry->deleteLater();
    m_profileItemList.removeAll(entry);
    m_host.notice(tr("Delete profile successful"));

    // The current profile went, and the device side made another current.
    if (deletion.nowCurrent < 0)
        return;
    // The new current profile's entry is shown as chosen, with its fields, label and tools. If no
    // entry has that number, nothing more changes.
    for (profileListItem* item : qAsConst(m_profileItemList)) {
        if (item->profileNumber() == deletion.nowCurrent) {
            showChosen(item, item->profileIndex(), item->profileName(), true);
            return;
        }
    }
}

void DProfilePanel::exportProfile(const QString& strProfileIndex, const QString& strProfileName)
{
    // The folder is asked for before the store check, so with no open file the user picks one and
    // nothing follows.
    const QString folder = m_dialogs.chooseExportFolder(m_page, fileDialogStart::folder());
    if (folder.isEmpty()) {
        m_host.notice(tr("Please select save directory first"));
        return;
    }
    if (!m_controller.profileFile().hasStore())
        return;
    const bool written = m_controller.exportProfile(strProfileIndex.toLatin1(), strProfileName, folder);
    m_host.notice(written ? tr("Export profile successful") : tr("Export profile failed"));
}

void DProfilePanel::importProfile()
{
    const QString source = m_dialogs.chooseImportFile(m_page, fileDialogStart::folder());
    if (source.isEmpty()) {
        m_host.notice(tr("Please select import file first"));
        return;
    }
    if (!m_controller.profileFile().hasStore())
        return;
    // A key that starts a program is the user's to allow, never the file's;
    // the file is read once, so what comes in is what was asked about.
    const profileView::Import import = m_controller.readImport(source);
    bool withLaunchKeys = false;
    // The question appears only when the file has launch keys; otherwise the flag stays false.
    if (!import.launchKeys.isEmpty()) {
        QStringList listed;
        for (const profileView::LaunchKey& key : import.launchKeys)
            listed.append(launchKeyLine(key));
        withLaunchKeys = m_dialogs.confirmImportLaunchKeys(m_page, listed);
    }
    if (!m_controller.importProfile(import, withLaunchKeys)) {
        m_host.notice(tr("Import profile failed"));
        return;
    }
    // Reason 1 rebuilds the list without refreshing the key marks.
    rebuildProfileList(1);
    m_host.notice(tr("Import profile successful"));
}

void DProfilePanel::resetProfile()
{
    // The question comes first: No returns at once, with no log line and no notice.
    if (!m_dialogs.confirmProfileReset(m_page))
        return;
    diag(QStringLiteral("--------------------------- Reset Profile ----------------------------"));
    if (!m_controller.profileFile().hasStore())
        return;

    // A store that refuses leaves the profile and ProfileConfig.ini as they
    // were, and the user is told.
    m_host.notice(m_controller.resetProfile() ? tr("Reset the current profile successful")
                                              : tr("Reset the current profile failed"));
}

void DProfilePanel::showMoreOperations()
{
    auto* menu = new proFileOperateMenuToolWidget(m_page);
    menu->setWindowOpacity(1.0);
    // m_moreOperatePopup is a QPointer, so a popup already destroyed reads as null and is skipped;
    // a fresh one is built on every call.
    if (m_moreOperatePopup)
        m_moreOperatePopup->deleteLater();
    m_moreOperatePopup = new ArrowWidget(0, m_page);
    m_moreOperatePopup->setSize(240, 220);
    m_moreOperatePopup->setArrowX(113);
    m_moreOperatePopup->setContentWidget(menu);
    const QWidget* button = m_header.moreOperations;
    // The anchor is the button's horizontal middle, 10 px above its bottom edge, in screen
    // coordinates, moved 120 left and 10 up. A 40×30 button at screen (500,100) gives (520,120),
    // so the popup's corner lands at (400,110).
    m_moreOperatePopup->move(button->mapToGlobal(QPoint(button->width() / 2, button->height() - 10))
                             - QPoint(120, 10));
    m_moreOperatePopup->show();
    m_moreOperatePopup->activateWindow();
}
