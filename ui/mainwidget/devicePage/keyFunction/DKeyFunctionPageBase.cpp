// The shared part of the key-function pages (see the header): the OK and
// Cancel buttons, the read of the key's item and the one save protocol, which
// says whether the file was written instead of assuming it.

#include "DKeyFunctionPageBase.h"

#include "formBuild.h"
#include "profileView.h"
#include "storeRecords.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The width OK and Cancel are capped at. After each retranslation it is also handed to
// formBuild::fitButtonWidths.
const int kButtonWidth = 73;
} // namespace

DKeyFunctionPageBase::DKeyFunctionPageBase(QWidget* parent)
    : QWidget(parent)
{
}

DKeyFunctionPageBase::~DKeyFunctionPageBase() = default;

void DKeyFunctionPageBase::retranslate()
{
    // Both buttons are null on a page that never built the button frame, so each is checked before
    // its text is set.
    if (m_okButton)
        m_okButton->setText(tr("OK"));
    if (m_cancelButton)
        m_cancelButton->setText(tr("Cancel"));
    formBuild::fitButtonWidths({m_okButton, m_cancelButton}, kButtonWidth);
}

// Empty by default: a page whose form does not depend on the key's stored item keeps it.
void DKeyFunctionPageBase::loadKeyFunction()
{
}

void DKeyFunctionPageBase::on_pushButton_OK_clicked()
{
}

// Sends only the signal; a page that holds half-entered input overrides this to clear it first.
void DKeyFunctionPageBase::on_pushButton_Cancel_clicked()
{
    emit sigClickedCancel();
}

QFrame* DKeyFunctionPageBase::createButtonFrame()
{
    // Sets m_okButton and m_cancelButton, so it is called once per page. The style sheet on the
    // frame reaches only the buttons inside it.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:8px;border:1px solid rgb(55,55,55);background-color:rgb(40,40,40);"
        "color:rgb(195,195,195);font:75 10pt \"微软雅黑\";padding:0px 6px;}"
        "QPushButton:hover{background-color:rgba(34,34,34,130);border:1px solid rgb(255,49,53);}"
        "QPushButton:pressed{color:rgb(255,49,53);background-color:rgb(34,34,34);border:1px solid rgb(255,49,53);}"));
    auto* layout = new QHBoxLayout(frame);
    layout->setSpacing(15);
    layout->setContentsMargins(0, 0, 0, 0);
    m_okButton = new QPushButton(frame);
    m_okButton->setObjectName(QStringLiteral("pushButton_OK"));
    m_cancelButton = new QPushButton(frame);
    m_cancelButton->setObjectName(QStringLiteral("pushButton_Cancel"));
    for (QPushButton* button : {m_okButton, m_cancelButton}) {
        // The height is fixed at 30, while the width may shrink below kButtonWidth.
        button->setMinimumHeight(30);
        button->setMaximumSize(kButtonWidth, 30);
        layout->addWidget(button);
    }
    // The lambdas call the virtual slots, so each page's own OK and Cancel run. With this as
    // context the connections end with the page.
    connect(m_okButton, &QPushButton::clicked, this, [this] { on_pushButton_OK_clicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { on_pushButton_Cancel_clicked(); });
    return frame;
}

// The label is written through title, which must point at the page's own member. Its margins keep
// it clear of the border, while the controls added later fill the full width.
QFrame* DKeyFunctionPageBase::createContentFrame(const char* frameName, const char* titleName, QLabel** title,
                                                 int spacing)
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QLatin1String(frameName));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    *title = new QLabel(frame);
    (*title)->setObjectName(QLatin1String(titleName));
    // Clear of the border, as the choices of a choice panel are: a title laid
    // against it is drawn over the line. The field below keeps the panel's
    // whole width for the longest text it shows.
    (*title)->setContentsMargins(9, 6, 9, 0);
    layout->addWidget(*title);
    return frame;
}

QFrame* DKeyFunctionPageBase::createChoiceFrame(const char* frameName, const char* titleName, QLabel** title)
{
    // The inset moves from the title to the layout, so the title and the radio buttons below it
    // share the same 9-pixel margin and 15-pixel spacing.
    QFrame* frame = createContentFrame(frameName, titleName, title, 15);
    // Clear of the border: a radio circle laid against it is drawn half over
    // the line.
    frame->layout()->setContentsMargins(9, 6, 9, 9);
    (*title)->setContentsMargins(0, 0, 0, 0);
    return frame;
}

void DKeyFunctionPageBase::layOutPage(std::initializer_list<QWidget*> panels)
{
    // Installs the page's own layout, so a page calls either this or createCaptionForm, and only
    // once.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(9);
    for (QWidget* panel : panels)
        layout->addWidget(panel);
    layout->addWidget(createButtonFrame());
    // The stretch keeps the panels and buttons at the top and leaves the spare height below.
    layout->addStretch();
}

void DKeyFunctionPageBase::createCaptionForm(const char* titleObjectName)
{
    // Only labels are styled here, in an 11pt font.
    setStyleSheet(QStringLiteral("QLabel{color:rgb(175,175,175);font:75 11pt \"微软雅黑\";}"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(9);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QLatin1String(titleObjectName));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setMinimumHeight(30);
    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("label_KeyChar"));
    m_captionLabel->setTextFormat(Qt::PlainText);
    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_captionLabel->setMinimumHeight(30);
    // The key caption is capped at 163 by 30 and centred, so a long caption stays within the box.
    m_captionLabel->setMaximumSize(163, 30);
    m_captionLabel->setStyleSheet(QStringLiteral("color:rgb(255,49,53);border:1px solid rgb(255,49,53);"));
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_captionLabel, 0, Qt::AlignHCenter);
    layout->addWidget(createButtonFrame());
    layout->addStretch();
}

std::optional<keyFunctionItem> DKeyFunctionPageBase::ownItem(int operateType) const
{
    // With no store yet there is nothing to read, and the page shows its empty form.
    if (!m_state.store)
        return std::nullopt;
    std::optional<keyFunctionItem> item = m_state.store->keyItemOf(m_state.profileKey(), m_state.keyDec);
    // An item of another kind is dropped, so a page never fills its fields from another page's
    // function. For example, the app page shows nothing for a disabled key.
    return item && item->operateType == operateType ? item : std::nullopt;
}

bool DKeyFunctionPageBase::saveKeyItem(int operateType, const QByteArray& value, const QByteArray& repeatNum,
                                       const QByteArray& mode)
{
    // Without a keys target nothing is written and written is false, but reportSaved still runs,
    // so the device page always hears an outcome.
    const bool written =
        m_state.keys && m_state.keys->saveKey(m_state.profileKey(), keyItemOf(operateType, value, repeatNum, mode));
    reportSaved(written);
    return written;
}

keyEdits::KeyItem DKeyFunctionPageBase::keyItemOf(int operateType, const QByteArray& value,
                                                      const QByteArray& repeatNum, const QByteArray& mode) const
{
    // The fields are in the order the file keeps them: key code as decimal text (keyDec 30 gives
    // "30"), caption, kind as decimal text, repeat count, mode, then value.
    return {keyCodeText(), keyCharText(), QByteArray::number(operateType), repeatNum, mode, value};
}

void DKeyFunctionPageBase::reportSaved(bool written)
{
    // The device side's key table holds what the file holds either way; the
    // device page shows the key as it is now.
    emit sigShoudUpdateKeyboard(m_state.keyDec);
    // The outcome follows the key-changed signal, so the device page has redrawn the key before it
    // reports saved or not saved.
    if (written)
        emit sigCustomKeyInfoSaveSuccessful();
    else
        emit sigCustomKeyInfoSaveFailed();
}
