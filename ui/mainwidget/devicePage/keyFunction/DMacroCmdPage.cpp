// The macro-command page (see the header). The macro stored is always the one
// the list shows: it is read from the selected entry, and an empty library is
// refused instead of binding a macro that does not exist.

#include "DMacroCmdPage.h"

#include "boundedNumberValidator.h"
#include "diagnostics.h"
#include "macroLibrarySource.h"
#include "wrappingRadioButton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The mode id of "Play multiple times" in kModes; showMode, loadKeyFunction and OK all compare
// against it, so it must stay equal to that entry's mode or the count field would belong to
// another mode.
constexpr int kPlayManyTimes = 2;

// One radio button of the mode group: its object name, its caption marked for translation under
// the DMacroCmdPage context so tr() in retranslate finds it, and its mode, which is both the
// button's id in the group and the number saved in the key's item.
struct ModeChoice {
    const char* objectName;
    const char* caption;
    int mode;
};

// Listed in page order; the ids run 1 to 4, and 1 is the mode the page checks by default.
const ModeChoice kModes[] = {
    {"radioButton_playOne", QT_TRANSLATE_NOOP("DMacroCmdPage", "Play once"), 1},
    {"radioButton_playMany", QT_TRANSLATE_NOOP("DMacroCmdPage", "Play multiple times"), 2},
    {"radioButton_playKeyPressRelStop", QT_TRANSLATE_NOOP("DMacroCmdPage", "Continous playback on/off"), 3},
    {"radioButton_playWhellKeyPress", QT_TRANSLATE_NOOP("DMacroCmdPage", "Play while assigned key is pressed"), 4},
};

} // namespace

DMacroCmdPage::DMacroCmdPage(QWidget* parent)
    : DKeyFunctionPageBase(parent)
{
    setObjectName(QStringLiteral("DMacroCmdPage"));
    setStyleSheet(QStringLiteral(
        "QLabel,QRadioButton,QLineEdit,QComboBox{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
        "QRadioButton:checked{color:rgb(255,49,53);}"
        "QRadioButton::indicator:checked{background-color:rgb(255,49,53);border-radius:6px;border:2px solid white;}"
        "QLineEdit{background-color:rgb(35,35,35);border:1px solid rgb(175,175,175);}"
        "QLineEdit:hover{border:1px solid rgb(255,49,53);}"
        "QComboBox{background-color:rgb(35,35,35);padding-left:5px;padding-right:5px;border:1px solid rgb(209,209,209);}"
        "QComboBox:hover{border:1px solid rgb(255,49,53);}"));
    QFrame* modeFrame = createChoiceFrame("frame_3", "label", &m_modeTitle);
    m_modes = new QButtonGroup(this);
    for (const ModeChoice& choice : kModes) {
        auto* button = new WrappingRadioButton(modeFrame);
        button->setObjectName(QLatin1String(choice.objectName));
        // The mode is the button's id, so checkedId() gives the mode itself, or -1 when no button
        // is checked.
        m_modes->addButton(button, choice.mode);
        modeFrame->layout()->addWidget(button);
    }
    QFrame* macroFrame = createContentFrame("frame_4", "label_2", &m_macroTitle);
    m_macros = new QComboBox(macroFrame);
    m_macros->setObjectName(QStringLiteral("comboBox_Macro"));
    m_macros->setMinimumHeight(26);
    macroFrame->layout()->addWidget(m_macros);
    m_countFrame = createContentFrame("frame_5", "label_3", &m_countTitle);
    m_countField = new QLineEdit(m_countFrame);
    m_countField->setObjectName(QStringLiteral("lineEdit_playMany"));
    m_countField->setMinimumHeight(26);
    // Counts the player finishes: an empty or zero count would play nothing.
    m_countValidator =
        new boundedNumberValidator(macroLimits::minRepeatCount, macroLimits::maxRepeatCount, m_countField);
    m_countField->setValidator(m_countValidator);
    m_countFrame->layout()->addWidget(m_countField);

    layOutPage({modeFrame, macroFrame, m_countFrame});

    // idClicked comes from clicks, not from setChecked, so code that checks a button itself must
    // call showMode too, as the lines below and loadKeyFunction do.
    connect(m_modes, &QButtonGroup::idClicked, this, &DMacroCmdPage::showMode);
    connect(m_countField, &QLineEdit::textChanged, this, &DMacroCmdPage::on_lineEdit_playMany_textChanged);
    connect(m_macros, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DMacroCmdPage::on_comboBox_Macro_currentIndexChanged);
    m_modes->button(1)->setChecked(true);
    showMode(1);
    // Last, because it reaches every mode button through m_modes->button(mode).
    retranslate();
}

DMacroCmdPage::~DMacroCmdPage() = default;

void DMacroCmdPage::retranslate()
{
    DKeyFunctionPageBase::retranslate();
    m_modeTitle->setText(tr("Play Type"));
    m_macroTitle->setText(tr("Assign Macro"));
    m_countTitle->setText(tr("Play Number"));
    m_countField->setPlaceholderText(tr("Play Number 1,2,3..."));
    for (const ModeChoice& choice : kModes) {
        QAbstractButton* button = m_modes->button(choice.mode);
        button->setText(tr(choice.caption));
        // Modes 2 to 4 also show their caption as a tooltip; mode 1 gets none.
        if (choice.mode != 1)
            button->setToolTip(tr(choice.caption));
    }
}

// Only "Play multiple times" takes a count.
void DMacroCmdPage::showMode(int mode)
{
    const bool many = mode == kPlayManyTimes;
    m_countFrame->setVisible(many);
    m_countField->setEnabled(many);
}

// Each entry's number rides along as item data, so a combo index is not a macro number and every
// lookup goes through itemData. Without a library the combo stays empty, which OK then refuses.
void DMacroCmdPage::fillMacroCombo()
{
    m_macros->clear();
    if (!m_state.macros)
        return;
    for (const macroListEntry& entry : m_state.macros->macros()) {
        const QString name = QString::fromUtf8(entry.name);
        m_macros->addItem(name, entry.number);
        m_macroNames.insert(entry.number, name);
    }
}

void DMacroCmdPage::loadKeyFunction()
{
    // Blocked so the reset below does not run the slots: clearing and refilling the combo and
    // setting the count text would otherwise rewrite m_macroIndex and m_repeatCount mid-load. The
    // blockers lift at scope end, the early return included.
    const QSignalBlocker blockCombo(m_macros);
    const QSignalBlocker blockCount(m_countField);
    // Defaults first: a key with no macro item shows mode 1, a count of 1 and the first macro.
    m_macroIndex = 0;
    m_repeatCount = 1;
    m_modes->button(1)->setChecked(true);
    m_countField->setText(QStringLiteral("1"));
    fillMacroCombo();
    m_macros->setCurrentIndex(0);
    showMode(1);

    const std::optional<keyFunctionItem> item = ownItem(OperateMacro);
    if (!item)
        return;
    const int mode = item->mode;
    // A stored mode outside 1 to 4 finds no button, so mode 1 stays checked, and showMode follows
    // what is checked rather than the stored number.
    if (QAbstractButton* button = m_modes->button(mode))
        button->setChecked(true);
    // The count as the file holds it: OK is what brings it into range.
    if (mode == kPlayManyTimes)
        m_countField->setText(QString::fromUtf8(item->repeatText));
    showMode(m_modes->checkedId());
    const int macro = item->value;
    // Found by macro number, not by position; with no match the combo stays on its first entry,
    // and OK saves whichever entry is shown.
    for (int i = 0; i < m_macros->count(); ++i) {
        if (m_macros->itemData(i).toInt() == macro) {
            m_macros->setCurrentIndex(i);
            break;
        }
    }
    m_macroIndex = macro;
    m_repeatCount = item->repeatNum;
}

void DMacroCmdPage::on_lineEdit_playMany_textChanged(const QString& text)
{
    m_repeatCount = m_countValidator->bounded(text);
    diagnostics::debug(QStringLiteral("--------------- lineEdit_playMany ----------------- textChanged:") + text);
}

void DMacroCmdPage::on_comboBox_Macro_currentIndexChanged(int index)
{
    // Emptying the combo reports index -1; without this return, itemData(-1) would turn into macro
    // number 0.
    if (index < 0)
        return;
    m_macroIndex = m_macros->itemData(index).toInt();
    diagnostics::debug(QStringLiteral("--------------- Macro playWhellKeyPress ----------------- arg1:%1  macroIndex:%2")
                           .arg(m_macros->itemText(index))
                           .arg(m_macroIndex));
}

void DMacroCmdPage::on_pushButton_OK_clicked()
{
    const int mode = m_modes->checkedId();
    // -1 means no mode button is checked, so nothing is saved.
    if (mode < 0)
        return;
    // The macro saved is the one on show; with none on show there is nothing
    // a key could play.
    if (m_macros->count() == 0 || m_macros->currentIndex() < 0) {
        emit sigNotice(tr("Please record a macro first!"));
        return;
    }
    m_macroIndex = m_macros->currentData().toInt();
    // Only mode 2 reads the field: typed "5" gives bounded("5"), and the field is rewritten to
    // that number so the page shows what is saved; the other modes save a count of 1.
    const int count = mode == kPlayManyTimes ? m_countValidator->bounded(m_countField->text()) : 1;
    if (mode == kPlayManyTimes)
        m_countField->setText(QString::number(count));
    saveMacroBinding(count, mode, m_macroIndex);
}

bool DMacroCmdPage::saveMacroBinding(int count, int mode, int macro)
{
    m_repeatCount = count;
    // For macro 7, count 3 and mode 2, the item is built from "7", "3" and "2", and the profile's
    // copy is named "Macro7" and holds the library events looked up with "7".
    const QByteArray index = QByteArray::number(macro);
    // The key and the profile's copy of its macro go in together: a key
    // whose copy could not be stored would play nothing, so it keeps what it had.
    const QList<macroEventInfo> events = m_state.macros ? m_state.macros->macroEvents(index) : QList<macroEventInfo>();
    // Without a key editor this is false and reportSaved is told the write failed.
    const bool written =
        m_state.keys
        && m_state.keys->saveMacroKey(m_state.profileKey(),
                                      keyItemOf(OperateMacro, index, QByteArray::number(count), QByteArray::number(mode)),
                                      QStringLiteral("Macro%1").arg(macro).toUtf8(), events);
    reportSaved(written);
    return written;
}
