// The launch-application page (see the header). The dialog starts in the
// desktop folder and shows every file: on this system a program is any file
// marked executable, and the key may as well open a document.

#include "DKeyWithAppPage.h"

#include "diagnostics.h"
#include "storeRecords.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// Returns an empty string when the user cancels the dialog.
QString chooseWithDialog(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getOpenFileName(parent, title, folder);
}
} // namespace

DKeyWithAppPage::DKeyWithAppPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
    , m_chooseFile(chooseWithDialog)
{
    setObjectName(QStringLiteral("DKeyWithAppPage"));
    setStyleSheet(QStringLiteral(
        "QLabel{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
        "QTextEdit{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";background-color:rgb(35,35,35);"
        "border:1px solid rgb(175,175,175);}"
        "QTextEdit:hover{border:1px solid rgb(255,49,53);}"));
    QFrame* content = createContentFrame("frame_12", "label_10", &m_title);
    m_pathField = new QTextEdit(content);
    m_pathField->setObjectName(QStringLiteral("textEdit_appPath"));
    // The path is shown but never typed, so it changes only through choose.
    m_pathField->setReadOnly(true);
    m_pathField->setAcceptRichText(false);
    m_selectButton = new QPushButton(content);
    m_selectButton->setObjectName(QStringLiteral("pushButton_selectAppPath"));
    m_selectButton->setMinimumHeight(30);
    content->layout()->addWidget(m_pathField);
    content->layout()->addWidget(m_selectButton);
    layOutPage({content});
    connect(m_selectButton, &QPushButton::clicked, this, &DKeyWithAppPage::on_pushButton_selectAppPath_clicked);
    retranslate();
}

DKeyWithAppPage::~DKeyWithAppPage() = default;

void DKeyWithAppPage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_title->setText(tr("Select app"));
    m_pathField->setPlaceholderText(tr("App path："));
    m_selectButton->setText(tr("Select application"));
}

// Keeps the stored path and the shown text together. OK reads m_chosenPath, not the field.
void DKeyWithAppPage::choose(const QString& path)
{
    m_chosenPath = path;
    m_pathField->setPlainText(path);
}

void DKeyWithAppPage::loadKeyFunction()
{
    // Clears the field first, so a key with no open-app item shows nothing left over from the key
    // edited before.
    choose(QString());
    if (const std::optional<keyFunctionItem> item = ownItem(OperateOpenApp))
        choose(item->text());
}

void DKeyWithAppPage::on_pushButton_selectAppPath_clicked()
{
    diagnostics::debug(QStringLiteral("--------------- selectAppPath -----------------"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString path = m_chooseFile(this, tr("Select exe"), folder);
    // An empty result means the dialog was cancelled, and the earlier choice stays.
    if (path.isEmpty())
        return;
    if (!launchPathAccepted(path)) {
        diagnostics::logFailure(launchPathRefusedText(), path, QString());
        return;
    }
    // A path that exists but is not a file, such as a folder, is ignored without a message.
    if (QFileInfo(path).isFile())
        choose(path);
}

void DKeyWithAppPage::on_pushButton_OK_clicked()
{
    // With nothing chosen, OK does nothing and sends no signal.
    if (m_chosenPath.isEmpty())
        return;
    // A path read from the profile (an imported one) may be relative.
    if (!launchPathAccepted(m_chosenPath)) {
        diagnostics::logFailure(launchPathRefusedText(), m_chosenPath, QString());
        // A refused path is reported as not saved, so the device page shows the failure.
        reportSaved(false);
        return;
    }
    if (!QFileInfo(m_chosenPath).isFile())
        return;
    // The path is stored as UTF-8 bytes, with the default repeat count and mode.
    saveKeyItem(OperateOpenApp, m_chosenPath.toUtf8());
}
