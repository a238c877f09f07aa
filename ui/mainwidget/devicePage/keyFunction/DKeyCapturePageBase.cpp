// The key field and the hooks of the capture pages (see the header).

#include "DKeyCapturePageBase.h"

#include "diagnostics.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the page's one panel: the title from createContentFrame, the key field below it and the
// buttons from layOutPage. It then lays a prompt label over the field and filters the field's
// events, so that focus alone starts and stops a capture.
DKeyCapturePageBase::DKeyCapturePageBase(const Names& names, QWidget* parent)
    : DKeyFunctionPageBase(parent)
    , m_names(names)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setStyleSheet(QStringLiteral(
        "QLabel,QLineEdit{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
        "QLineEdit{background-color:rgb(35,35,35);border:1px solid rgb(175,175,175);}"
        "QLineEdit:hover,QLineEdit:focus{border:1px solid rgb(255,49,53);}"));
    QFrame* content = createContentFrame(names.frame, names.title, &m_title);
    m_field = new QLineEdit(content);
    m_field->setObjectName(QLatin1String(names.field));
    m_field->setMinimumHeight(26);
    m_field->setAlignment(Qt::AlignCenter);
    content->layout()->addWidget(m_field);
    layOutPage({content});
    // The prompt is a child of the field, so the field's own rect places it. It lets mouse clicks
    // through to the field beneath.
    m_prompt = new QLabel(m_field);
    m_prompt->setObjectName(QStringLiteral("label_Prompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_prompt->setStyleSheet(QStringLiteral("color:rgb(150,150,150);background:transparent;border:none;"));
    m_prompt->hide();
    // As soon as the field holds text the prompt hides, and it shows again when the field is
    // cleared.
    connect(m_field, &QLineEdit::textChanged, this, &DKeyCapturePageBase::updatePrompt);
    m_field->installEventFilter(this);
    connect(&m_hooks, &WindowsHookInterface::sigKeyboardRecviveStream, this,
            &DKeyCapturePageBase::onKeyboardRecviveStream);
}

void DKeyCapturePageBase::onKeyboardRecviveStream(int, WPARAM, LPARAM)
{
}

// The prompt text is set here rather than in the constructor, so it follows a language change.
void DKeyCapturePageBase::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_prompt->setText(tr("Press a key"));
}

// The device page shows the notice; nothing on this page changes.
void DKeyCapturePageBase::askForKey()
{
    emit sigNotice(tr("Please enter a key"));
}

// The geometry is taken again on each call, because the field may have been resized since the
// prompt was last shown.
void DKeyCapturePageBase::updatePrompt()
{
    m_prompt->setGeometry(m_field->rect());
    m_prompt->setVisible(m_field->hasFocus() && m_field->text().isEmpty());
}

DKeyCapturePageBase::~DKeyCapturePageBase()
{
    // The hooks are removed directly rather than through stopCapture, so no focus signal or log
    // line is sent from the destructor.
    m_field->removeEventFilter(this);
    if (m_capturing)
        m_hooks.uninstallHooks();
}

QString DKeyCapturePageBase::fieldText() const
{
    return m_field->text();
}

// The event is always passed on to the base, so the field still gets every event it filters.
// Resize only refits the prompt.
bool DKeyCapturePageBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::FocusIn)
            startCapture();
        else if (event->type() == QEvent::FocusOut)
            stopCapture();
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut || event->type() == QEvent::Resize)
            updatePrompt();
    }
    return DKeyFunctionPageBase::eventFilter(watched, event);
}

void DKeyCapturePageBase::hideEvent(QHideEvent* event)
{
    // Hiding the page ends the capture even when the field keeps the focus.
    stopCapture();
    DKeyFunctionPageBase::hideEvent(event);
}

void DKeyCapturePageBase::onStoreHandedOver()
{
    focusField();
}

void DKeyCapturePageBase::focusField()
{
    m_field->setFocus();
    // A field that had the focus already gets no new focus event.
    if (m_field->hasFocus())
        startCapture();
}

void DKeyCapturePageBase::startCapture()
{
    // The flag makes repeated FocusIn events or focusField calls install the hooks once. The flag
    // is set before the signal is sent.
    if (m_capturing)
        return;
    diagnostics::debug(QLatin1String(m_names.focusInLine));
    m_capturing = true;
    emit sigChangKeyOrCombinationKeyFocusIn(true);
    m_hooks.installHooks();
}

void DKeyCapturePageBase::stopCapture()
{
    // Does nothing when no capture runs, so focus-out, hide and the next FocusIn may follow one
    // another in any order.
    if (!m_capturing)
        return;
    diagnostics::debug(QLatin1String(m_names.focusOutLine));
    m_capturing = false;
    emit sigChangKeyOrCombinationKeyFocusIn(false);
    m_hooks.uninstallHooks();
}
