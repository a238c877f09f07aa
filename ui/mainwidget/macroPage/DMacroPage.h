// The macro page: the macro library on the left, the events of the selected
// macro in the middle, and the panels that insert and change single events on
// the right. It records new events from the global keyboard and mouse hooks,
// edits events in pairs (a press and its release share a mark), and adds,
// deletes, exports and imports whole macros, each through one call of the
// macro library it is handed, which decides a new macro's number and the
// export targets it refuses, and brings the keys that play a macro whose
// events changed up to date itself.
#pragma once

#include "WindowsHookInterface.h"
#include "macroLibraryRules.h"
#include "macroRecorder.h"
#include "storeRecords.h"

#include <QByteArray>
#include <QPair>
#include <QPair>
#include <QList>
#include <QWidget>

#include <functional>

class CbNotice;
class DCatchKeyAndMouseItem;
class DMacroListItem;
class QButtonGroup;
class boundedNumberValidator;
class QLabel;
class QVBoxLayout;
class macroLibraryView;

namespace Ui {
class DMacroPage;
}

class DMacroPage : public QWidget
{
    Q_OBJECT
public:
    // The file dialogs, replaceable so tests never block.
    struct Dialogs {
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseExportFolder;
        std::function<QString(QWidget* parent, const QString& startFolder)> chooseImportFile;
        // Whether an existing file that is not the program's own may be replaced.
        std::function<bool(QWidget* parent, const QString& filePath)> confirmReplace;
    };
    static Dialogs defaultDialogs();

    explicit DMacroPage(QWidget* parent = nullptr);
    ~DMacroPage() override;

    // The library the page shows and edits; the page keeps nothing of it but
    // the rows on screen.
    void setMacroFile(macroLibraryView* library);
    // Reads the key names once (the Board22 layout); a failed load is tried
    // again on the next call.
    void loadKeyboardInfo();
    void reloadMacroList();
    bool isRecording() const;
    // Ends a running recording and saves it, or starts one.
    void toggleRecording();
    void retranslate();

    void setDialogs(Dialogs dialogs);
    void setTickClock(macroRecording::TickClock clock);
    // The folder the export and import dialogs start in: the desktop or the
    // home folder as they are when the dialog opens.
    QString dialogStartFolder() const;

    // What the page shows, for tests and the main window.
    QList<DCatchKeyAndMouseItem*> shownEventRows() const;
    QList<DMacroListItem*> macroEntries() const { return macroItems; }
    DMacroListItem* currentEntry() const { return currentMacroItem; }
    QString currentIndex() const { return currentMacroIndex; }
    QString currentName() const { return currentMacroName; }
    int totalDelayMs() const { return totalDelay; }
    CbNotice* noticeWidget() const { return notice; }
    bool hasEventSelection() const { return eventSelected; }

    QString createMark() const;
    void clearEventRows();
    void clearMacroRows();
    void insertEventRow(QString mark, int delay, QString type, int keyCode, QString codeName,
                        QString operateExplain, int position);

public slots:
    void onKeyboardRecviveStream(int keyCode, int flag);
    void onMouseRecviveStream(int nCode, WPARAM wParam, LPARAM lParam);
    void onKeyOrMouseEventClick(QString delay, QString type, QString keyCode, QString codeName,
                                QString operateExplain);
    void onDeleteKeyAndMouseEvent();
    void onMacroItemMouseClicked(QString strMacroIndex, QString strMacroName);
    void onModifyMacroItemNameIsEmpty();
    void onModifyMacroItemNameSuccess();
    void onModifyMacroItemNameFailed();
    void onExportMacroChildList(QString strMacroIndex, QString strMacroName);
    void onDeleteMacro(QString strMacroIndex, QString strMacroName);
    void onScrollAreaValueChanged(int value);
    void onSliderReleased();

    void on_radioButton_Key_clicked();
    void on_radioButton_Mouse_clicked();
    void on_radioButton_Delay_clicked();
    void on_pushButton_InsertMacro_clicked();
    void on_radioButton_KeyboardEvent_clicked();
    void on_radioButton_MouseEvent_clicked();
    void on_pushButton_ModifyMacro_clicked();
    void on_pushButton_Import_clicked();
    void on_pushButton_Add_clicked();
    void on_pushButton_ClearMacroLst_clicked();
    void on_pushButton_MoveUp_clicked();
    void on_pushButton_MoveDown_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initPageState();
    void selectMacro(DMacroListItem* entry, const QString& index, const QString& name);
    void resetShownMacro();
    void appendRecordedEvent(const macroRecording::RecordedEvent& event);
    // Notes a press the program's own windows get while recording: the one
    // that begins the user's way to ending the recording is among them.
    void noteWindowClick(QObject* watched, QEvent* event);
    // Forgets the press noted, once it has led nowhere: its release has been
    // delivered and no menu it opened is open any more.
    void forgetEndingPressWhenDone();
    // The one rule for every way a recording ends: what the hooks recorded
    // from the press that began the way to its end (Stop, a control of the
    // window, the tray's icon and then its menu) is not kept, what came
    // before is, and no press is left unpaired (see Recorder::finish).
    void cutEndingGesture();
    void saveRecordedEvents();
    void showRecordingLook(bool on);
    void toast(const QString& text);
    int rowCount() const;
    void setTotalDelay(int total);
    macroRecording::DelaySetting delaySetting() const;
    // The rows' events top to bottom, as the library should hold them.
    QList<macroEventInfo> shownEvents() const;
    // Writes the macro again with the rows shown, under its current name.
    bool rewriteMacro();
    // A row edit the library did not take: said, and the rows show the
    // library again.
    void rowWriteFailed();
    void removeRow(DCatchKeyAndMouseItem* row);
    void endEventSelection();
    void moveSelectedRow(bool up);
    DCatchKeyAndMouseItem* partnerOf(DCatchKeyAndMouseItem* row) const;
    // 0 when the row is the first shown row with its mark, 1 when the second.
    int occurrenceOf(DCatchKeyAndMouseItem* row) const;
    QByteArray indexKey() const { return currentMacroIndex.toUtf8(); }

    Ui::DMacroPage* ui;
    // Said while recording: the hooks keep the recorded keys from the
    // focused window.
    QLabel* recordingHint = nullptr;
    QVBoxLayout* macroListLayout = nullptr;
    QVBoxLayout* eventListLayout = nullptr;
    bool recording = false;
    CbNotice* notice = nullptr;
    macroLibraryView* library = nullptr;
    WindowsHookInterface hook;
    macroRecording::Recorder recorder;
    macroLibrary::KeyTables keyTables;
    QList<macroEventInfo> recordedEvents;
    int totalDelay = 0;
    QList<DCatchKeyAndMouseItem*> eventRows;
    bool mouseInputBlocked = false;
    // A mouse button press as the hooks and the page both know it: its
    // message and the window system's time of it (0: no time known).
    struct ButtonPress {
        int message = 0;
        quint32 time = 0;
        bool operator==(const ButtonPress& other) const { return message == other.message && time == other.time; }
    };
    // Each mouse press the hooks reported during the recording, and how many
    // events were recorded before it.
    QList<QPair<ButtonPress, int>> pressPositions;
    // The press of the program's own windows that the user's latest way
    // through its controls began with: the way that ends the recording, when
    // one does. It lasts while a menu it opened is open.
    ButtonPress endingPress;
    // Shows noteWindowClick the events of every widget while recording.
    QObject* windowClickTap = nullptr;
    DMacroListItem* currentMacroItem = nullptr;
    QList<DMacroListItem*> macroItems;
    QString currentMacroIndex;
    QString currentMacroName;
    bool selectFirstMacro = false;
    bool eventSelected = false;
    int selectedRowPosition = 0;
    QString enteredKeyCaption;
    int enteredKeyUsage = -1;
    DCatchKeyAndMouseItem* selectedRow = nullptr;
    QString selectedMark;
    QString selectedExplain;
    int selectedIsRelease = -1;
    QButtonGroup* delayModeGroup = nullptr;
    boundedNumberValidator* delayValidator = nullptr;
    Dialogs dialogs;
};
