// The launch-application page (see the header). The dialog starts in the
// desktop folder and shows every file: on this system a program is any file
// marked executable, and the key may as well open a document.

#include "DKeyWithAppPage.h"

#include "diagnostics.h"
#include "xmlInterface.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kAppType = 8;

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
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(9);
    auto* content = new QFrame(this);
    content->setObjectName(QStringLiteral("frame_12"));
    content->setFrameShape(QFrame::StyledPanel);
    content->setFrameShadow(QFrame::Raised);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 9);
    contentLayout->setSpacing(9);
    m_title = new QLabel(content);
    m_title->setObjectName(QStringLiteral("label_10"));
    m_pathField = new QTextEdit(content);
    m_pathField->setObjectName(QStringLiteral("textEdit_appPath"));
    m_pathField->setReadOnly(true);
    m_pathField->setAcceptRichText(false);
    m_selectButton = new QPushButton(content);
    m_selectButton->setObjectName(QStringLiteral("pushButton_selectAppPath"));
    m_selectButton->setMinimumHeight(30);
    contentLayout->addWidget(m_title);
    contentLayout->addWidget(m_pathField);
    contentLayout->addWidget(m_selectButton);
    layout->addWidget(content);
    layout->addWidget(createButtonFrame());
    layout->addStretch();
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

void DKeyWithAppPage::choose(const QString& path)
{
    m_chosenPath = path;
    m_pathField->setPlainText(path);
}

void DKeyWithAppPage::loadKeyFunction()
{
    choose(QString());
    customKeyInfo info;
    if (readOwnItem(kAppType, &info))
        choose(QString::fromUtf8(recordText(info.Value)));
}

void DKeyWithAppPage::on_pushButton_selectAppPath_clicked()
{
    diagnostics::debug(QStringLiteral("--------------- selectAppPath -----------------"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString path = m_chooseFile(this, tr("Select exe"), folder);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        choose(path);
}

void DKeyWithAppPage::on_pushButton_OK_clicked()
{
    if (m_chosenPath.isEmpty() || !QFileInfo(m_chosenPath).isFile())
        return;
    saveKeyItem(kAppType, m_chosenPath.toUtf8());
}
