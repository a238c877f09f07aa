// The macro page: construction, the key tables, the macro list and the
// selection of a macro, recording through the global hooks, the event filter
// and the column widths. The library operations and the event editing live in
// DMacroPage_library.cpp and DMacroPage_events.cpp.

#include "DMacroPage.h"

#include "CbNotice.h"
#include "DCatchKeyAndMouseItem.h"
#include "DMacroListItem.h"
#include "boundedNumberValidator.h"
#include "macroLibraryView.h"
#include "ui_DMacroPage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Hands each event that a widget of the application gets to a function.
class WidgetEventTap : public QObject
{
public:
    WidgetEventTap(std::function<void(QObject*, QEvent*)> take, QObject* parent)
        : QObject(parent)
        , m_take(std::move(take))
    {
    }
    // Returns false so every tapped event still reaches its widget; objects that are not widgets
    // are skipped.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType())
            m_take(watched, event);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_take;
};

} // namespace

DMacroPage::Dialogs DMacroPage::defaultDialogs()
{
    Dialogs d;
    d.chooseExportFolder = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getExistingDirectory(parent, tr("Save directory"), startFolder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    d.chooseImportFile = [](QWidget* parent, const QString& startFolder) {
        return QFileDialog::getOpenFileName(parent, tr("Open macro file"), startFolder, tr("Macro files(*.xml)"));
    };
    // Only a click on Yes returns true; No is the default button, so Enter or closing the box
    // keeps the existing file.
    d.confirmReplace = [](QWidget* parent, const QString& filePath) {
        QMessageBox box(QMessageBox::Question, QCoreApplication::translate("DDevicePage", "Tip"),
                        QCoreApplication::translate("DMacroPage", "%1 already exists. Do you want to replace it?").arg(filePath), QMessageBox::NoButton,
                        parent);
        QPushButton* yes = box.addButton(QCoreApplication::translate("DDevicePage", "Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QCoreApplication::translate("DDevicePage", "No"), QMessageBox::NoRole);
        box.setDefaultButton(no);
        box.exec();
        return box.clickedButton() == yes;
    };
    return d;
}

DMacroPage::DMacroPage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::DMacroPage)
    , dialogs(defaultDialogs())
{
    ui->setupUi(this);
    ui->radioButton_Delay->hide();
    // Shows "0 MS" before any macro is loaded.
    setTotalDelay(totalDelay);

    // Delays the player honours; a longer wait would hold keys for days.
    delayValidator = new boundedNumberValidator(0, macroLimits::maxDelayMs, this);
    // One validator serves all three delay fields, so they share the same bound; delaySetting also
    // reads the default delay through it.
    for (QLineEdit* field : {ui->lineEdit_EnterDelayNum, ui->lineEdit_DelayNum, ui->lineEdit_DefaultDelayNum})
        field->setValidator(delayValidator);

    loadKeyboardInfo();

    // The group only keeps one mode checked; its ids are the recording modes, but delaySetting
    // reads the radio buttons themselves.
    delayModeGroup = new QButtonGroup(this);
    delayModeGroup->setExclusive(true);
    delayModeGroup->addButton(ui->radioButton_RecordDelay, macroRecording::RecordDelay);
    delayModeGroup->addButton(ui->radioButton_NoDelay, macroRecording::NoDelay);
    delayModeGroup->addButton(ui->radioButton_DefaultDelay, macroRecording::DefaultDelay);
    ui->radioButton_RecordDelay->setChecked(true);

    ui->stackedWidget->setCurrentWidget(ui->page_Key);

    // frame_Record is a plain frame, so its Enter, Leave and release reach eventFilter, which
    // turns the release into toggleRecording.
    ui->frame_Record->installEventFilter(this);
    // The tap is only built here; toggleRecording installs it on the application while recording
    // and removes it afterwards.
    windowClickTap =
        new WidgetEventTap([this](QObject* watched, QEvent* event) { noteWindowClick(watched, event); }, this);
    ui->frame_Record->setCursor(Qt::PointingHandCursor);
    recordingHint = new QLabel(ui->frame_25);
    recordingHint->setObjectName(QStringLiteral("label_RecordingHint"));
    recordingHint->setWordWrap(true);
    recordingHint->setAlignment(Qt::AlignCenter);
    recordingHint->setStyleSheet(QStringLiteral("color:rgb(255, 49, 53);font:75 9pt \"Microsoft YaHei\";"));
    // The note's room is kept while it is hidden, so the control under it
    // never moves: the click that stops a recording lands where Record was.
    QSizePolicy hintPolicy = recordingHint->sizePolicy();
    hintPolicy.setRetainSizeWhenHidden(true);
    recordingHint->setSizePolicy(hintPolicy);
    recordingHint->hide();
    // The cast relies on frame_25 having a vertical box layout; the hint is placed first in it.
    static_cast<QVBoxLayout*>(ui->frame_25->layout())->insertWidget(0, recordingHint);
    // Focus on either key field installs the hooks so the next pressed key arrives in
    // onKeyboardRecviveStream and is shown there as a caption.
    ui->lineEdit_EnterKey->installEventFilter(this);
    ui->lineEdit_PressKey->installEventFilter(this);

    showRecordingLook(false);
    initPageState();
    // These also bind macroListLayout and eventListLayout, which rowCount and every later row
    // operation read, so they must run before any row is inserted.
    clearMacroRows();
    clearEventRows();

    notice = new CbNotice(this);
    notice->setFontPixelSize(14);

    connect(&hook, &WindowsHookInterface::sigKeyboardRecviveStreamEX, this, &DMacroPage::onKeyboardRecviveStream);
    connect(&hook, &WindowsHookInterface::sigMouseRecviveStream, this, &DMacroPage::onMouseRecviveStream);

    QScrollBar* bar = ui->scrollArea_3->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &DMacroPage::onScrollAreaValueChanged);
    connect(bar, &QScrollBar::sliderReleased, this, &DMacroPage::onSliderReleased);
}

DMacroPage::~DMacroPage()
{
    // A running recording holds the hooks, so they are released here; its events are not saved.
    if (recording)
        hook.uninstallHooks();
    delete ui;
}

void DMacroPage::setMacroFile(macroLibraryView* store)
{
    library = store;
}

void DMacroPage::setDialogs(Dialogs d)
{
    dialogs = std::move(d);
}

void DMacroPage::setTickClock(macroRecording::TickClock clock)
{
    recorder.setClock(std::move(clock));
}

void DMacroPage::loadKeyboardInfo()
{
    // Once tables are held the call ends; the load fills a local copy, so a file that opens but
    // fails to parse never replaces what is held.
    if (!keyTables.usages.isEmpty())
        return;
    macroLibrary::KeyTables tables;
    const macroLibrary::LoadResult result = macroLibrary::loadKeyTables(&tables);
    if (result == macroLibrary::LoadResult::NotOpened) {
        qDebug().noquote()
            << QStringLiteral("------------------------ loadKeyboardInfo => fp == NULL -------------------------");
        return;
    }
    if (result == macroLibrary::LoadResult::NotParsed)
        return;
    keyTables = tables;
    qDebug().noquote() << QStringLiteral("----------------------- *** Load Over *** ------------------------");
}

QString DMacroPage::createMark() const
{
    return macroRecording::createMark();
}

// On an 800 by 600 page the notice is centred at (400, 400).
void DMacroPage::toast(const QString& text)
{
    // Two thirds down, clear of the notice that an empty event list shows
    // in the page's middle.
    notice->showNotice(text, QPoint(width() / 2, height() * 2 / 3));
}

int DMacroPage::rowCount() const
{
    // The layout's last item is the spacer that keeps rows at the top: three rows give a count of
    // 4 and a result of 3, which is also the position that appends just above the spacer.
    return eventListLayout->count() - 1;
}

void DMacroPage::setTotalDelay(int total)
{
    totalDelay = total;
    ui->label_TotalTime->setText(tr("%1 MS").arg(totalDelay));
}

QList<DCatchKeyAndMouseItem*> DMacroPage::shownEventRows() const
{
    QList<DCatchKeyAndMouseItem*> rows;
    // Layout order is the on-screen order; eventRows keeps insertion order, which differs once a
    // row is inserted above others.
    for (int i = 0; i < eventListLayout->count(); ++i) {
        // The spacer has no widget, so the cast yields null and it is skipped.
        if (auto* row = qobject_cast<DCatchKeyAndMouseItem*>(eventListLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

namespace {

// The hooks' message for a press of that button; 0 for buttons they do not record.
int pressMessage(Qt::MouseButton button)
{
    // Maps Qt's button to the hook message so a press seen by a window can be compared with
    // presses the hooks reported; 0 never equals a hooked press.
    switch (button) {
    case Qt::LeftButton:
        return macroRecording::leftButton().downMessage;
    case Qt::RightButton:
        return macroRecording::rightButton().downMessage;
    case Qt::MiddleButton:
        return macroRecording::centerButton().downMessage;
    default:
        return 0;
    }
}

// Empties a list layout down to its trailing spacer.
void clearListLayout(QVBoxLayout* layout)
{
    // Stops at one item, leaving the trailing spacer in place.
    while (layout->count() > 1) {
        QLayoutItem* item = layout->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Hidden at once but deleted later, since the widget may be the one whose signal is
            // being handled, such as a row whose delete button was pressed.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace

void DMacroPage::clearMacroRows()
{
    // The pointer is bound here, so the constructor's first call makes it valid before
    // reloadMacroList inserts entries.
    macroListLayout = ui->verticalLayout_17;
    clearListLayout(macroListLayout);
}

void DMacroPage::clearEventRows()
{
    eventListLayout = ui->verticalLayout_20;
    clearListLayout(eventListLayout);
}

void DMacroPage::insertEventRow(QString mark, int delay, QString type, int keyCode, QString codeName,
                                QString operateExplain, int position)
{
    auto* row = new DCatchKeyAndMouseItem(mark, ui->scrollAreaWidgetContents_3);
    row->setEventData(delay, type, keyCode, codeName, operateExplain);
    connect(row, &DCatchKeyAndMouseItem::sigKeyOrMouseEventClick, this, &DMacroPage::onKeyOrMouseEventClick);
    connect(row, &DCatchKeyAndMouseItem::sigDeleteKeyAndMouseEvent, this, &DMacroPage::onDeleteKeyAndMouseEvent);
    // position counts layout items, so rowCount() appends just above the spacer; eventRows is
    // appended to whatever the position.
    eventListLayout->insertWidget(position, row);
    eventRows.append(row);
}

void DMacroPage::reloadMacroList()
{
    // The entry a recording belongs to is about to go: the recording is saved first.
    if (recording)
        toggleRecording();
    clearMacroRows();
    macroItems.clear();
    currentMacroItem = nullptr;

    // Without a library the list is empty and the empty page is shown.
    const QList<macroListEntry> macros = library ? library->macros() : QList<macroListEntry>();
    if (macros.isEmpty())
        ui->stackedWidget_2->setCurrentWidget(ui->page_isEmpty);

    for (const macroListEntry& macro : macros) {
        auto* entry = new DMacroListItem(ui->scrollAreaWidgetContents_2);
        connect(entry, &DMacroListItem::sigMacroItemMouseClicked, this, &DMacroPage::onMacroItemMouseClicked);
        connect(entry, &DMacroListItem::sigModifyMacroItemNameIsEmpty, this,
                &DMacroPage::onModifyMacroItemNameIsEmpty);
        connect(entry, &DMacroListItem::sigModifyMacroItemNameSuccess, this,
                &DMacroPage::onModifyMacroItemNameSuccess);
        connect(entry, &DMacroListItem::sigModifyMacroItemNameFailed, this,
                &DMacroPage::onModifyMacroItemNameFailed);
        connect(entry, &DMacroListItem::sigExportMacroChildList, this, &DMacroPage::onExportMacroChildList);
        connect(entry, &DMacroListItem::sigDeleteMacro, this, &DMacroPage::onDeleteMacro);
        entry->setMacroFile(library);
        entry->setMacroInfo(QString::fromUtf8(macro.index), QString::fromUtf8(macro.name));
        // Inserted above the spacer so entries keep the library's order.
        macroListLayout->insertWidget(macroListLayout->count() - 1, entry);
        // The first entry is marked and made current here; because it then equals
        // currentMacroItem, selectMacro skips re-marking and keeps selectedRowPosition.
        if (!currentMacroItem) {
            currentMacroItem = entry;
            entry->setSelected(true);
        }
        macroItems.append(entry);
    }
    if (!macroItems.isEmpty())
        selectMacro(macroItems.first(), macroItems.first()->macroIndex(), macroItems.first()->macroName());
}

void DMacroPage::onMacroItemMouseClicked(QString strMacroIndex, QString strMacroName)
{
    DMacroListItem* entry = qobject_cast<DMacroListItem*>(sender());
    // With selectFirstMacro set, the first entry is used instead of the sender, once; the flag is
    // cleared so later clicks use the entry clicked.
    if (selectFirstMacro && !macroItems.isEmpty()) {
        entry = macroItems.first();
        selectFirstMacro = false;
    }
    // A recording belongs to the macro it started on: it is saved there
    // before another choice can take its place.
    if (recording)
        toggleRecording();
    selectMacro(entry, strMacroIndex, strMacroName);
}

void DMacroPage::selectMacro(DMacroListItem* entry, const QString& index, const QString& name)
{
    // A different entry changes the marking and drops the row position and any recorded events; a
    // null entry or the current one keeps both and only reloads the rows.
    if (entry && entry != currentMacroItem) {
        for (DMacroListItem* item : qAsConst(macroItems))
            item->setSelected(item == entry);
        selectedRowPosition = 0;
        currentMacroItem = entry;
        recordedEvents.clear();
    }
    endEventSelection();
    currentMacroIndex = index;
    currentMacroName = name;
    clearEventRows();
    eventRows.clear();
    setTotalDelay(0);

    // Rows are always rebuilt from what the library returns, so this also refreshes the screen
    // after a save.
    const QList<macroEventInfo> events = library ? library->macroEvents(indexKey()) : QList<macroEventInfo>();
    if (events.isEmpty()) {
        ui->stackedWidget_2->setCurrentWidget(ui->page_isEmpty);
        return;
    }
    ui->stackedWidget_2->setCurrentWidget(ui->page_catchList);
    int total = 0;
    for (const macroEventInfo& e : qAsConst(events)) {
        // Each stored field is text; QString::toInt gives 0 for text that is not a number, so such
        // a delay adds nothing. Delays 50, 0 and 120 give a total of 170, shown as "170 MS".
        const int delay = QString::fromUtf8(recordText(e.delay)).toInt();
        insertEventRow(QString::fromUtf8(recordText(e.mark)), delay, QString::fromUtf8(recordText(e.type)),
                       QString::fromUtf8(recordText(e.keyCode)).toInt(), QString::fromUtf8(recordText(e.codeName)),
                       QString::fromUtf8(recordText(e.operateExplain)), rowCount());
        total += delay;
    }
    setTotalDelay(total);
}

void DMacroPage::resetShownMacro()
{
    // Nothing is read from the library; with no current entry, toggleRecording refuses to start
    // until a macro is chosen again.
    currentMacroItem = nullptr;
    currentMacroIndex.clear();
    currentMacroName.clear();
    recordedEvents.clear();
    endEventSelection();
    clearEventRows();
    eventRows.clear();
    setTotalDelay(0);
    ui->stackedWidget_2->setCurrentWidget(ui->page_isEmpty);
}

bool DMacroPage::isRecording() const
{
    return recording;
}

macroRecording::DelaySetting DMacroPage::delaySetting() const
{
    macroRecording::DelaySetting s;
    // When neither NoDelay nor DefaultDelay is checked, the mode stays as DelaySetting starts it.
    if (ui->radioButton_NoDelay->isChecked())
        s.mode = macroRecording::NoDelay;
    else if (ui->radioButton_DefaultDelay->isChecked())
        s.mode = macroRecording::DefaultDelay;
    // The default delay is read whatever the mode; bounded keeps it within the validator's range.
    s.defaultDelay = delayValidator->bounded(ui->lineEdit_DefaultDelayNum->text());
    return s;
}

void DMacroPage::showRecordingLook(bool on)
{
    // The text is set on every call, so retranslate updates it; polishing while hidden makes the
    // retained room match the styled font.
    recordingHint->setText(tr("Keys pressed while recording are not passed on to other windows"));
    // Its room is measured in its own font while it is hidden too.
    recordingHint->ensurePolished();
    recordingHint->setVisible(on);
    if (on) {
        ui->frame_Record->setStyleSheet(
            QStringLiteral("#frame_Record{border-radius:8px;border:2px solid #ff3135;}"));
        ui->frame_RecordIco->setStyleSheet(
            QStringLiteral("#frame_RecordIco{border-image:url(:/images/macro/recordSel.png);}"));
        ui->label->setStyleSheet(
            QStringLiteral("color:rgb(255, 49, 53);font:75 13pt \"Microsoft YaHei\";"));
        ui->label->setText(tr("Stop"));
    } else {
        ui->frame_Record->setStyleSheet(QStringLiteral(
            "#frame_Record{border-radius:8px;border:2px solid #323232;}\n#frame_Record:hover{border:2px solid #ff3135;}"));
        ui->frame_RecordIco->setStyleSheet(
            QStringLiteral("#frame_RecordIco{border-image:url(:/images/macro/recordDef.png);}"));
        ui->label->setStyleSheet(
            QStringLiteral("color:rgb(255, 255, 255);font:75 13pt \"Microsoft YaHei\";"));
        ui->label->setText(tr("Record"));
    }
}

void DMacroPage::toggleRecording()
{
    if (!recording) {
        // Starting needs a current entry and hooks that installed, a result of 0 counting as
        // failure; otherwise nothing changes.
        if (!currentMacroItem || hook.installHooks() == 0)
            return;
        ui->stackedWidget_2->setCurrentWidget(ui->page_catchList);
        recording = true;
        showRecordingLook(true);
        toast(tr("Start record macro"));
        // The recorder is told how many rows are already shown.
        recorder.start(rowCount());
        // Presses from an earlier recording must not be matched against this one's ending.
        pressPositions.clear();
        endingPress = ButtonPress();
        // Whatever the click that ends the recording lands on (Stop, another
        // macro, another page's tab, the tray's icon and menu), a window of
        // the program sees it: it is noted there.
        qApp->installEventFilter(windowClickTap);
        setTotalDelay(totalDelay);
        // These frames stay disabled while recording, so no other action runs against the rows
        // being appended.
        ui->frame_6->setEnabled(false);
        ui->frame_5->setEnabled(false);
        ui->frame_Center->setEnabled(false);
        qDebug().noquote() << QStringLiteral("---------------- macro recording started");
        return;
    }

    // Hooks go first so no event arrives while the ending is cut; the cut comes before the save so
    // only what is kept is written.
    hook.uninstallHooks();
    qApp->removeEventFilter(windowClickTap);
    recording = false;
    showRecordingLook(false);
    toast(tr("Stop record macro"));
    cutEndingGesture();
    qDebug().noquote() << QStringLiteral("---------------- macro recording ended: %1 events").arg(recordedEvents.size());
    saveRecordedEvents();
    // selectMacro keeps recordedEvents when the entry is unchanged, so they are cleared here after
    // the save.
    recordedEvents.clear();
    ui->frame_5->setEnabled(true);
    ui->frame_6->setEnabled(true);
    ui->frame_Center->setEnabled(true);
}

void DMacroPage::cutEndingGesture()
{
    // Both are taken and reset, so a second call finds no ending press and keeps every event.
    const ButtonPress start = std::exchange(endingPress, ButtonPress());
    const QList<QPair<ButtonPress, int>> presses = std::exchange(pressPositions, {});
    int kept = recordedEvents.size();
    // The hooks and the windows get the same event from the window system,
    // with the same time: the press recorded at that time began the way to
    // the end, and everything the hooks recorded from it on belongs to that
    // way. A press the hooks had not reported yet was recorded after nothing
    // that follows it.
    if (start.time != 0) {
        for (const auto& press : presses) {
            if (press.first == start) {
                kept = press.second;
                break;
            }
        }
    }
    recorder.finish(&recordedEvents, kept, delaySetting());
}

void DMacroPage::saveRecordedEvents()
{
    // A missing library counts as a failed save; either way selectMacro reloads the rows from the
    // library, so the screen shows what was stored.
    if (!library || !library->appendEvents(indexKey(), recordedEvents))
        toast(tr("Save record macro failed"));
    selectMacro(currentMacroItem, currentMacroIndex, currentMacroName);
}

void DMacroPage::appendRecordedEvent(const macroRecording::RecordedEvent& event)
{
    recordedEvents.append(event.info);
    setTotalDelay(totalDelay + event.delay);
    const macroEventInfo& e = event.info;
    insertEventRow(QString::fromUtf8(recordText(e.mark)), event.delay, QString::fromUtf8(recordText(e.type)),
                   QString::fromUtf8(recordText(e.keyCode)).toInt(), QString::fromUtf8(recordText(e.codeName)),
                   QString::fromUtf8(recordText(e.operateExplain)), rowCount());
    const int n = eventRows.size();
    // Scrolls toward the newest row; for n = 3 and frame_11 300 pixels high the value is 240 - 300
    // - 118 = -178, which the scroll bar clamps to its minimum.
    ui->scrollArea_3->verticalScrollBar()->setValue(60 * (n + 1) - ui->frame_11->height() - 118);
}

void DMacroPage::onKeyboardRecviveStream(int keyCode, int flag)
{
    // A key missing from the tables gives an empty caption and a usage of -1.
    const QString caption = keyTables.captions.value(keyCode);
    const int usage = keyTables.usages.value(keyCode, -1);
    if (recording) {
        // flag is reduced to a bool for the recorder; when it returns nothing, no row is added.
        if (auto event = recorder.key(keyCode, flag != 0, usage, caption, delaySetting()))
            appendRecordedEvent(*event);
        return;
    }
    // Outside a recording the hooks run because a key field has focus: the caption and usage are
    // kept on the page, and the caption goes to the focused field or else the press-key field.
    enteredKeyCaption = caption;
    enteredKeyUsage = usage;
    if (ui->lineEdit_EnterKey->hasFocus())
        ui->lineEdit_EnterKey->setText(caption);
    else
        ui->lineEdit_PressKey->setText(caption);
}

void DMacroPage::onMouseRecviveStream(int nCode, WPARAM wParam, LPARAM lParam)
{
    Q_UNUSED(nCode);
    // Mouse input is dropped while the pointer is over Record or after a key field took focus, so
    // clicks on the page's own controls stay out of the macro.
    if (!recording || mouseInputBlocked)
        return;
    // Also a press the macro has no room for: what follows it still belongs
    // to the way it began.
    const macroRecording::MouseButtonInfo* button = macroRecording::mouseButtonOf(int(wParam));
    // Only a button's down message with a hook record is noted, with the hook's time and the
    // number of events recorded so far; cutEndingGesture matches it against endingPress.
    if (button && button->downMessage == int(wParam) && lParam) {
        const auto* record = reinterpret_cast<const MouseHookRecord*>(lParam);
        pressPositions.append({ButtonPress{int(wParam), record->time}, recordedEvents.size()});
    }
    if (auto event = recorder.mouse(int(wParam), delaySetting()))
        appendRecordedEvent(*event);
}

bool DMacroPage::eventFilter(QObject* watched, QEvent* event)
{
    // A release on Record toggles in either state; Enter and Leave bracket the time its clicks
    // must not be recorded.
    if (watched == ui->frame_Record) {
        if (event->type() == QEvent::Enter)
            mouseInputBlocked = true;
        else if (event->type() == QEvent::Leave)
            mouseInputBlocked = false;
        else if (event->type() == QEvent::MouseButtonRelease)
            toggleRecording();
    }
    if (watched == ui->lineEdit_EnterKey || watched == ui->lineEdit_PressKey) {
        if (event->type() == QEvent::FocusIn) {
            qDebug().noquote() << QStringLiteral("---------------- QEvent::FocusIn -------------------");
            mouseInputBlocked = true;
            // The hooks show a pressed key in the field, while mouse input is kept from the
            // recording.
            hook.installHooks();
        } else if (event->type() == QEvent::FocusOut) {
            qDebug().noquote() << QStringLiteral("---------------- QEvent::FocusOut -------------------");
            // Starting a recording disables the focused field; the hooks
            // then belong to the recording and stay.
            if (!recording)
                hook.uninstallHooks();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DMacroPage::noteWindowClick(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press in a menu that the way's first press opened (the tray's
        // icon opens its menu) goes on along the same way.
        if (endingPress.time == 0 || !QApplication::activePopupWidget()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            // The window system's timestamp is narrowed to ButtonPress's 32-bit time so it can
            // equal the time the hooks reported.
            endingPress = ButtonPress{pressMessage(press->button()), quint32(press->timestamp())};
        }
        break;
    case QEvent::MouseButtonRelease:
        forgetEndingPressWhenDone();
        break;
    case QEvent::Hide:
        // Only a closing popup can end a way through a menu; other hides are ignored.
        if (static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
            forgetEndingPressWhenDone();
        break;
    default:
        break;
    }
}

void DMacroPage::forgetEndingPressWhenDone()
{
    if (endingPress.time == 0)
        return;
    // Whatever the release or the menu's choice ends, it has ended once the
    // events queued behind it have been handled.
    const ButtonPress noted = endingPress;
    // Queued so that handlers of the same release, such as the Record frame's filter that stops
    // the recording, still see endingPress; the check skips the reset when a newer press was noted
    // meanwhile or a menu is still open.
    QMetaObject::invokeMethod(
        this,
        [this, noted] {
            if (endingPress == noted && !QApplication::activePopupWidget())
                endingPress = ButtonPress();
        },
        Qt::QueuedConnection);
}

void DMacroPage::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void DMacroPage::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

void DMacroPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A 1000-pixel-wide page gives q = 100, capping the side columns at 280 and the middle at 440
    // unless a column's minimum size hint is wider.
    const int q = contentsRect().width() / 10;
    // A column never narrower than its own texts need: a long translation
    // takes its room from the event list in the middle.
    auto limit = [](QWidget* column, int share) {
        column->setMaximumWidth(qMax(share, column->minimumSizeHint().width()));
    };
    limit(ui->frame_Left, int(q * 2.8));
    limit(ui->frame_Center, int(q * 4.4));
    limit(ui->frame_Right, int(q * 2.8));
}

void DMacroPage::onScrollAreaValueChanged(int value)
{
    qDebug().noquote() << QStringLiteral("---------------- ScrollArea ------------------- value:") + QString::number(value);
}

void DMacroPage::onSliderReleased()
{
    onScrollAreaValueChanged(ui->scrollArea_3->verticalScrollBar()->value());
}

void DMacroPage::initPageState()
{
    // Insert-after, key and left-button are the panels' defaults each time the page is set up or
    // retranslated.
    ui->radioButton_InsertAfter->setChecked(true);
    ui->radioButton_Key->setChecked(true);
    ui->radioButton_MouseLeft->setChecked(true);
    ui->pushButton_Import->setToolTip(tr("Import"));
    ui->pushButton_Add->setToolTip(tr("Add"));
    ui->pushButton_ClearMacroLst->setToolTip(tr("Clear"));
    ui->pushButton_MoveUp->setToolTip(tr("Up"));
    ui->pushButton_MoveDown->setToolTip(tr("Down"));
    // The current macro is reloaded only while the library still has it; at construction the name
    // is empty, so nothing loads.
    if (!currentMacroName.isEmpty() && library && library->hasMacro(indexKey()))
        selectMacro(currentMacroItem, currentMacroIndex, currentMacroName);
}

void DMacroPage::retranslate()
{
    // retranslateUi resets every text the form defines, so the total, the Record look and the
    // tooltips are set again afterwards.
    ui->retranslateUi(this);
    setTotalDelay(totalDelay);
    showRecordingLook(recording);
    initPageState();
}
