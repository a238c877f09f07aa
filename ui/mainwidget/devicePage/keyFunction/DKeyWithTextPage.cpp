// The type-text page (see the header). The text is the user's own and may be
// a password: neither it nor its length nor the rhythm of typing it goes to
// the debug output.

#include "DKeyWithTextPage.h"

#include "diagnostics.h"
#include "storeRecords.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

DKeyWithTextPage::DKeyWithTextPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DKeyWithTextPage"));
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    // The padding keeps the placeholder off the border right to left too,
    // where the edit gives it no margin on the side it starts from.
    setStyleSheet(QStringLiteral(
        "QLabel{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
        "QPlainTextEdit{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";background-color:rgb(35,35,35);"
        "border:1px solid rgb(175,175,175);padding:0px 4px;}"
        "QPlainTextEdit:hover,QPlainTextEdit:focus{border:1px solid rgb(255,49,53);}"));
    QFrame* content = createContentFrame("frame_10", "label_8", &m_title);
    m_textEdit = new QPlainTextEdit(content);
    m_textEdit->setObjectName(QStringLiteral("textEdit_keyText"));
    content->layout()->addWidget(m_textEdit);
    layOutPage({content});
    m_textEdit->installEventFilter(this);
    connect(m_textEdit, &QPlainTextEdit::textChanged, this, &DKeyWithTextPage::on_textEdit_keyText_textChanged);
    retranslate();
}

DKeyWithTextPage::~DKeyWithTextPage() = default;

void DKeyWithTextPage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_title->setText(tr("Text"));
    m_textEdit->setPlaceholderText(tr("Enter text ..."));
}

void DKeyWithTextPage::loadKeyFunction()
{
    m_textEdit->clear();
    m_textEdit->setFocus();
    m_savedText.clear();
    if (const std::optional<keyFunctionItem> item = ownItem(OperateText)) {
        m_savedText = item->text();
        m_textEdit->setPlainText(m_savedText);
    }
}

bool DKeyWithTextPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textEdit && event->type() == QEvent::FocusIn)
        diagnostics::debug(QStringLiteral("------------------------------ KeyWithText [FocusIn] --------------------------"));
    else if (watched == m_textEdit && event->type() == QEvent::FocusOut)
        diagnostics::debug(QStringLiteral("------------------------------ KeyWithText [FocusOut] --------------------------"));
    return DKeyFunctionPageBase::eventFilter(watched, event);
}

void DKeyWithTextPage::on_textEdit_keyText_textChanged()
{
    m_currentText = m_textEdit->toPlainText();
}

void DKeyWithTextPage::on_pushButton_OK_clicked()
{
    if (m_currentText.isEmpty() || m_currentText == m_savedText)
        return;
    const QByteArray value = m_currentText.toUtf8();
    // A longer text would be cut when the key's item is read back.
    if (value.size() > kMaxTextBytes) {
        emit sigNotice(tr("The text is too long: at most %1 bytes").arg(kMaxTextBytes));
        return;
    }
    if (saveKeyItem(OperateText, value))
        m_savedText = m_currentText;
}
