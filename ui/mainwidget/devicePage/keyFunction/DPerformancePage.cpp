// The game-mode page (see the header).

#include "DPerformancePage.h"

#include "diagnostics.h"
#include "processSpawn.h"
#include "keyEdits.h"
#include "profileView.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The text form of one switch as the profile file takes it: "1" when checked, "0" when not.
QByteArray switchText(const QCheckBox* box)
{
    return box->isChecked() ? "1" : "0";
}

} // namespace

DPerformancePage::DPerformancePage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DPerformancePage"));
    setFixedSize(700, 150);
    setStyleSheet(QStringLiteral(
        "QLabel,QCheckBox{color:rgb(175,175,175);font:75 10pt \"微软雅黑\";}"
        "QCheckBox:checked{color:rgb(255,49,53);}"
        "QCheckBox::indicator{width:13px;height:13px;}"
        "QCheckBox::indicator:unchecked{image:url(:/images/publicIco/checkBoxDef.png);}"
        "QCheckBox::indicator:checked{image:url(:/images/publicIco/checkBoxSel.png);}"
        "QPushButton{border-radius:8px;border:1px solid rgb(55,55,55);background-color:rgb(40,40,40);"
        "color:rgb(195,195,195);font:75 10pt \"微软雅黑\";}"
        "QPushButton:hover{background-color:rgba(34,34,34,130);border:1px solid rgb(255,49,53);}"
        "QPushButton:pressed{color:rgb(255,49,53);background-color:rgb(34,34,34);border:1px solid rgb(255,49,53);}"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    layout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    m_title = new QLabel(frame);
    m_title->setObjectName(QStringLiteral("label_11"));
    m_title->setMaximumHeight(40);
    frameLayout->addWidget(m_title);
    auto* row = new QHBoxLayout;
    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(15);
    m_windowsKey = new QCheckBox(frame);
    m_windowsKey->setObjectName(QStringLiteral("checkBox_disableWindowsKey"));
    m_altF4 = new QCheckBox(frame);
    m_altF4->setObjectName(QStringLiteral("checkBox_disableALT_F4"));
    m_shiftTab = new QCheckBox(frame);
    m_shiftTab->setObjectName(QStringLiteral("checkBox_disableSHIFT_TAB"));
    m_altTab = new QCheckBox(frame);
    m_altTab->setObjectName(QStringLiteral("checkBox_disableALT_TAB"));
    // Two columns: the Windows key and SHIFT+TAB on the first row, ALT+F4 and ALT+TAB on the
    // second. The grid places differ from the order in which the switches are stored.
    switches->addWidget(m_windowsKey, 0, 0);
    switches->addWidget(m_altF4, 1, 0);
    switches->addWidget(m_shiftTab, 0, 1);
    switches->addWidget(m_altTab, 1, 1);
    row->addLayout(switches);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(10, 5, 0, 5);
    m_restoreButton = new QPushButton(frame);
    m_restoreButton->setObjectName(QStringLiteral("pushButton_Restore"));
    m_restoreButton->setMinimumHeight(30);
    m_propertiesButton = new QPushButton(frame);
    m_propertiesButton->setObjectName(QStringLiteral("pushButton_keyboardProperties"));
    m_propertiesButton->setMinimumSize(260, 30);
    buttons->addWidget(m_restoreButton);
    buttons->addStretch();
    buttons->addWidget(m_propertiesButton);
    row->addLayout(buttons);
    frameLayout->addLayout(row);

    // Each box logs its own line and then saves all four switches, so one click also rewrites the
    // other three from their current state.
    const struct {
        QCheckBox* box;
        const char* line;
    } clicks[] = {
        {m_altTab, "--------------- disableALT_TAB -----------------"},
        {m_altF4, "--------------- disableALT_F4 -----------------"},
        {m_shiftTab, "--------------- disableSHIFT_TAB -----------------"},
        {m_windowsKey, "--------------- disableWindowsKey -----------------"},
    };
    for (const auto& click : clicks) {
        // Copied into a QString here because the lambda outlives the local clicks table.
        const QString line = QLatin1String(click.line);
        connect(click.box, &QCheckBox::clicked, this, [this, line] {
            diagnostics::debug(line);
            saveGameModeSettings();
        });
    }
    // The page resets nothing itself; it only passes the click on as the signal.
    connect(m_restoreButton, &QPushButton::clicked, this, &DPerformancePage::sigResetoreCurrentProfile);
    connect(m_propertiesButton, &QPushButton::clicked, this,
            &DPerformancePage::on_pushButton_keyboardProperties_clicked);

    // The settings program depends on the desktop named in XDG_CURRENT_DESKTOP and on what
    // findExecutable finds on the PATH. It is started detached, with failures going to
    // diagnostics::logFailure. This runs after m_propertiesButton exists, since
    // setKeyboardSettings sets that button's visibility.
    setKeyboardSettings(
        findKeyboardSettingsCommand(QProcessEnvironment::systemEnvironment().value(QStringLiteral("XDG_CURRENT_DESKTOP")),
                                    [](const QString& name) { return QStandardPaths::findExecutable(name); }),
        [](const QString& program, const QStringList& arguments) {
            return processSpawn::startDetached(program, arguments, &diagnostics::logFailure);
        });
    retranslate();
}

DPerformancePage::~DPerformancePage() = default;

void DPerformancePage::retranslate()
{
    m_title->setText(tr("If Win Lock is on:"));
    m_windowsKey->setText(tr("Disable Windows key"));
    m_altF4->setText(tr("Disable ALT+F4"));
    m_shiftTab->setText(tr("Disable SHIFT+TAB"));
    m_altTab->setText(tr("Disable ALT+TAB"));
    m_restoreButton->setText(tr("Reset current profile"));
    m_propertiesButton->setText(tr("Wimdows Keyboard Properties"));
}

void DPerformancePage::setKeyboardSettings(const keyboardSettingsCommand& command, ProgramStarter starter)
{
    m_settingsCommand = command;
    m_startProgram = std::move(starter);
    // Tests can call this again with their own starter; the button hides whenever the command is
    // not valid.
    m_propertiesButton->setVisible(m_settingsCommand.isValid());
}

void DPerformancePage::loadGameModeSettings()
{
    // Value-initialised to false, so without a store all four boxes come out unchecked.
    std::array<bool, 4> blocks{};
    if (m_state.store)
        blocks = m_state.store->gameModeBlocks(m_state.profileKey());
    // Slots 0 to 3 are ALT+TAB, ALT+F4, SHIFT+TAB and the Windows key, the same order
    // saveGameModeSettings writes.
    m_altTab->setChecked(blocks[0]);
    m_altF4->setChecked(blocks[1]);
    m_shiftTab->setChecked(blocks[2]);
    m_windowsKey->setChecked(blocks[3]);
}

bool DPerformancePage::saveGameModeSettings()
{
    // Without a key editor this is false and counts as a failed write.
    const bool written =
        m_state.keys
        && m_state.keys->saveGameModeSettings(m_state.profileKey(), {switchText(m_altTab), switchText(m_altF4),
                                                                     switchText(m_shiftTab), switchText(m_windowsKey)});
    if (written)
        return true;
    // The boxes show what the file holds, which is what Win Lock blocks.
    emit sigNotice(tr("Operate failed"));
    // Rereading undoes the click the user just made, so the boxes match the file again.
    loadGameModeSettings();
    return false;
}

void DPerformancePage::on_pushButton_keyboardProperties_clicked()
{
    // Nothing to start without a valid command or a starter; a false return from the starter is
    // only logged.
    if (!m_settingsCommand.isValid() || !m_startProgram)
        return;
    if (!m_startProgram(m_settingsCommand.program, m_settingsCommand.arguments))
        diagnostics::debug(QStringLiteral("Keyboard settings did not start: %1").arg(m_settingsCommand.program));
}
