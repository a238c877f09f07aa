// The shared body of the pages that store one number chosen with radio
// buttons (see the header).

#include "DChoicePageBase.h"

#include "wrappingRadioButton.h"
#include "storeRecords.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

DChoicePageBase::DChoicePageBase(const Options& options, const QList<Choice>& choices, QWidget* parent)
    : DKeyFunctionPageBase(parent)
    , m_options(options)
    , m_choices(choices)
{
    setStyleSheet(QStringLiteral(
        "QLabel,QRadioButton{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
        "QRadioButton:checked{color:rgb(255,49,53);}"
        "QRadioButton::indicator:checked{background-color:rgb(255,49,53);border-radius:6px;border:2px solid white;}"));
    QFrame* content = createChoiceFrame("frame_2", options.titleObjectName, &m_title);
    m_group = new QButtonGroup(this);
    for (const Choice& choice : m_choices) {
        auto* button = new WrappingRadioButton(content);
        button->setObjectName(QLatin1String(choice.objectName));
        m_group->addButton(button, choice.value);
        content->layout()->addWidget(button);
    }
    layOutPage({content});
}

DChoicePageBase::~DChoicePageBase() = default;

void DChoicePageBase::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_title->setText(translated(m_options.title));
    for (const Choice& choice : m_choices)
        m_group->button(choice.value)->setText(translated(choice.caption));
}

int DChoicePageBase::checkedValue() const
{
    return m_group->checkedId();
}

void DChoicePageBase::clearChoice()
{
    // An exclusive group keeps one button checked; it lets go only while open.
    m_group->setExclusive(false);
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
}

void DChoicePageBase::check(int value)
{
    clearChoice();
    if (QAbstractButton* button = m_group->button(value))
        button->setChecked(true);
}

// A stored number without a button checks nothing, so nothing of the key
// opened before shows through.
void DChoicePageBase::loadKeyFunction()
{
    clearChoice();
    if (const std::optional<keyFunctionItem> item = ownItem(m_options.operateType))
        check(item->value);
    else
        check(m_options.defaultValue);
}

void DChoicePageBase::on_pushButton_OK_clicked()
{
    int value = checkedValue();
    if (value < 0) {
        if (!m_options.okWithoutChoiceStoresDefault)
            return;
        value = m_options.defaultValue;
    }
    saveKeyItem(m_options.operateType, QByteArray::number(value));
}
