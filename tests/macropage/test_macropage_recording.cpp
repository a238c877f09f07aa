// Recording on the macro page through a fake desktop under the global hooks
// and a clock the test moves: pairing of presses and releases (keys and mouse
// buttons, interleaved), the three delay modes, the row limit, and what ends
// up in the library file.

#include "macroPageFixture.h"

#include <QLabel>
#include <QMenu>
#include <QRadioButton>

using namespace macrotest;

Q_DECLARE_METATYPE(QList<int>)

class MacroRecordingTest : public QObject
{
    Q_OBJECT

private slots:
    void recordsIntoLibrary_data();
    void recordsIntoLibrary();
    void recordingEndsWithNoPressHeld_data();
    void recordingEndsWithNoPressHeld();
    void marksOfEarlierRecordingAreForgotten();
    void startWithoutMacroDoesNothing();
    void refusedHooksDoNotStart();
    void recordingSaysKeysAreKeptFromOtherWindows();
    void recordsWithKeyFieldFocused();
    void choosingAnotherMacroSavesRecordingFirst();
    void clicksOnRecordControlAreNotRecorded();
    void endingClickIsNotRecordedInAnyOrder_data();
    void endingClickIsNotRecordedInAnyOrder();
    void trayQuitIsNotRecorded_data();
    void trayQuitIsNotRecorded();
    void dismissedMenuEndsTheWay();
    void idleKeysFillFocusedField();
};

namespace {

// Script steps: "K<vk>d" / "K<vk>u" key down / up through the hooks, "R<vk>" a
// press handed to the page again while its key is down (a repeat the hooks
// did not hold back), "M<message>" a mouse message, "+<ms>" the clock moves on.
void runScript(Fixture& f, const QString& script)
{
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int value = step.mid(1, step.endsWith(QLatin1Char('d')) || step.endsWith(QLatin1Char('u'))
                                           ? step.size() - 2 : -1).toInt();
        if (step.startsWith(QLatin1Char('+')))
            f.tick += step.mid(1).toUInt();
        else if (step.startsWith(QLatin1Char('K')))
            QCOMPARE(f.desktop->key(value, step.endsWith(QLatin1Char('d'))), FakeInputHookBackend::Kept);
        else if (step.startsWith(QLatin1Char('R')))
            f.page->onKeyboardRecviveStream(value, 1);
        else
            QVERIFY(f.desktop->mouse(WPARAM(value), MouseHookRecord{}));
    }
}

// A mouse message the hooks report with the window system's time of it; once
// the recording has ended, none is reported.
void hookMouse(Fixture& f, WPARAM message, quint32 time)
{
    MouseHookRecord r;
    r.time = time;
    f.desktop->mouse(message, r);
}

QString markPatternOf(const QList<macroEventInfo>& events)
{
    return markPattern(events, [](const macroEventInfo& e) { return QString::fromUtf8(recordText(e.mark)); });
}

// A macro of `rows` stored events, pairs of the key 1.
void addMacroWithRows(Fixture& f, const QByteArray& index, int rows)
{
    QList<macroEventInfo> before;
    for (int i = 0; i < rows; ++i)
        before << makeEvent(QByteArray::number(1000000000000000LL + i / 2).constData(), "3", "key", "30", "1",
                            i % 2 ? "up" : "down");
    f.addMacro(index, "Macro" + index, before);
}

} // namespace

void MacroRecordingTest::recordsIntoLibrary_data()
{
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("delayMode");
    QTest::addColumn<QString>("defaultDelay");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("marks");

    QTest::newRow("key pair, first delay 0")
        << 0 << 0 << "100" << "+5 K65d +30 K65u"
        << QStringList{"key 4 A down 0", "key 4 A up 30"} << "aa";
    QTest::newRow("interleaved keys pair by key")
        << 0 << 0 << "100" << "K65d +10 K66d +20 K65u +5 K66u"
        << QStringList{"key 4 A down 0", "key 5 B down 10", "key 4 A up 20", "key 5 B up 5"} << "abab";
    QTest::newRow("interleaved mouse buttons pair by button")
        << 0 << 0 << "100" << "M513 +7 M516 +8 M514 +9 M517"
        << QStringList{"mouse 513 Left Click Down down 0", "mouse 516 Right Click Down down 7",
                       "mouse 514 Left Click Up up 8", "mouse 517 Right Click Up up 9"} << "abab";
    QTest::newRow("key and mouse interleaved")
        << 0 << 0 << "100" << "M519 +1 K65d +2 M520 +3 K65u"
        << QStringList{"mouse 519 Center Click Down down 0", "key 4 A down 1",
                       "mouse 520 Center Click Up up 2", "key 4 A up 3"} << "abab";
    QTest::newRow("releases without press, moves and wheel are not recorded")
        << 0 << 0 << "100" << "K66u M514 M512 M522 +4 K13d +6 K13u"
        << QStringList{"key 40 Enter down 0", "key 40 Enter up 6"} << "aa";
    // The hooks tell the keypad's Enter by the extended-key flag on code 13.
    QTest::newRow("Enter and keypad Enter are two keys")
        << 0 << 0 << "100" << "K13d +2 K269d +3 K13u +4 K269u"
        << QStringList{"key 40 Enter down 0", "key 88 Num Enter down 2", "key 40 Enter up 3",
                       "key 88 Num Enter up 4"} << "abab";
    QTest::newRow("delay across the clock's wrap")
        << 0 << 0 << "100" << "+4294967290 K65d +16 K65u"
        << QStringList{"key 4 A down 0", "key 4 A up 16"} << "aa";
    QTest::newRow("no delay")
        << 0 << 1 << "100" << "K65d +40 K65u"
        << QStringList{"key 4 A down 0", "key 4 A up 0"} << "aa";
    QTest::newRow("default delay")
        << 0 << 2 << "100" << "K65d +40 K65u"
        << QStringList{"key 4 A down 100", "key 4 A up 100"} << "aa";
    QTest::newRow("default delay that is not a number")
        << 0 << 2 << "fast" << "K65d +40 K65u"
        << QStringList{"key 4 A down 0", "key 4 A up 0"} << "aa";
    QTest::newRow("limit keeps the last pair whole")
        << 38 << 0 << "100" << "K65d +1 K66d +2 K65u +3 K66u"
        << QStringList{"key 4 A down 0", "key 4 A up 3"} << "aa";
    QTest::newRow("no room for a press and its release")
        << 39 << 0 << "100" << "K65d +1 K65u M513 M514" << QStringList{} << "";
    QTest::newRow("full macro records nothing")
        << 40 << 0 << "100" << "K65d +1 K65u" << QStringList{} << "";
    QTest::newRow("a held key leaves room for its release")
        << 36 << 0 << "100" << "K65d +1 K66d +1 K67d +1 K65u +1 K66u +1 K67u"
        << QStringList{"key 4 A down 0", "key 5 B down 1", "key 4 A up 2", "key 5 B up 1"} << "abab";
}

void MacroRecordingTest::recordsIntoLibrary()
{
    QFETCH(int, rowsBefore);
    QFETCH(int, delayMode);
    QFETCH(QString, defaultDelay);
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QFETCH(QString, marks);

    Fixture f;
    addMacroWithRows(f, "1", rowsBefore);
    f.page->reloadMacroList();
    const char* modes[] = {"radioButton_RecordDelay", "radioButton_NoDelay", "radioButton_DefaultDelay"};
    f.child<QRadioButton>(modes[delayMode])->setChecked(true);
    f.child<QLineEdit>("lineEdit_DefaultDelayNum")->setText(defaultDelay);

    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    runScript(f, script);
    QCOMPARE(f.page->shownEventRows().size(), rowsBefore + expected.size());
    QVERIFY(f.page->shownEventRows().size() <= 40);
    f.changed->clear();
    f.toggleRecordControl();
    QVERIFY(!f.page->isRecording());
    QCOMPARE(f.changed->count(), 1);

    const QList<macroEventInfo> stored = f.library("1");
    QCOMPARE(f.libraryTexts("1").mid(rowsBefore), expected);
    const QList<macroEventInfo> recorded = stored.mid(rowsBefore);
    QCOMPARE(markPatternOf(recorded), marks);
    for (const macroEventInfo& e : recorded)
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(QString::fromUtf8(recordText(e.mark))).hasMatch());
    f.verifyRowsMatchLibrary("1");
    int total = 0;
    for (const macroEventInfo& e : stored)
        total += QByteArray(recordText(e.delay)).toInt();
    QCOMPARE(f.page->totalDelayMs(), total);
}

// However the recording ends, the macro saved lets go of everything it
// pressed: a key still held gets its release, and the press of the click
// that ended the recording (its release comes after the end) is not kept.
void MacroRecordingTest::recordingEndsWithNoPressHeld_data()
{
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("marks");

    QTest::newRow("left click on another macro")
        << 0 << "K65d +3 K65u +4 M513" << "entry"
        << QStringList{"key 4 A down 0", "key 4 A up 3"} << "aa";
    QTest::newRow("click on another macro with a key held")
        << 0 << "K65d +3 M513" << "entry"
        << QStringList{"key 4 A down 0", "key 4 A up 0"} << "aa";
    QTest::newRow("right button down when the page is left")
        << 0 << "K66d +3 K66u +2 M516" << "page"
        << QStringList{"key 5 B down 0", "key 5 B up 3"} << "aa";
    QTest::newRow("keys held at stop are let go, latest first")
        << 0 << "K65d +2 K66d +3 K67d +4 K66u +5" << "control"
        << QStringList{"key 4 A down 0", "key 5 B down 2", "key 6 C down 3", "key 5 B up 4", "key 6 C up 5",
                       "key 4 A up 0"} << "abcbca";
    QTest::newRow("a repeated press is no second press")
        << 0 << "K65d +2 R65 +3 K65u" << "control"
        << QStringList{"key 4 A down 0", "key 4 A up 5"} << "aa";
    QTest::newRow("the release of a held key fits within the limit")
        << 38 << "K65d +6" << "control"
        << QStringList{"key 4 A down 0", "key 4 A up 6"} << "aa";
}

void MacroRecordingTest::recordingEndsWithNoPressHeld()
{
    QFETCH(int, rowsBefore);
    QFETCH(QString, script);
    QFETCH(QString, ending);
    QFETCH(QStringList, expected);
    QFETCH(QString, marks);

    Fixture f;
    addMacroWithRows(f, "1", rowsBefore);
    f.addMacro("2", "Macro2");
    f.page->reloadMacroList();
    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    runScript(f, script);
    if (ending == QLatin1String("entry"))
        QTest::mousePress(f.page->macroEntries().at(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    else if (ending == QLatin1String("page"))
        f.page->toggleRecording();   // as the main window does before it shows another page
    else
        f.toggleRecordControl();
    QVERIFY(!f.page->isRecording());

    const QList<macroEventInfo> recorded = f.library("1").mid(rowsBefore);
    QCOMPARE(f.libraryTexts("1").mid(rowsBefore), expected);
    QCOMPARE(markPatternOf(recorded), marks);
    QVERIFY(f.library("1").size() <= macroRecording::maxRows);
    QCOMPARE(f.libraryTexts("2"), QStringList{});
}

void MacroRecordingTest::marksOfEarlierRecordingAreForgotten()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    f.page->reloadMacroList();
    f.toggleRecordControl();
    f.desktop->key(65, true);
    f.toggleRecordControl();
    // The release of the key held when that recording stopped: the first
    // recording let go of it already, the second has no press to pair it with.
    f.toggleRecordControl();
    f.desktop->key(65, false);
    f.toggleRecordControl();
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 4 A down 0", "key 4 A up 0"}));
}

void MacroRecordingTest::startWithoutMacroDoesNothing()
{
    Fixture f;
    f.page->reloadMacroList();
    f.toggleRecordControl();
    QVERIFY(!f.page->isRecording());
    QCOMPARE(f.desktop->log().keyboardInstalls, 0);
    QCOMPARE(f.lastToast(), QString());
}

void MacroRecordingTest::refusedHooksDoNotStart()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    f.page->reloadMacroList();
    f.desktop->keyboardFailure = InputHookErrorNoDisplay;
    f.toggleRecordControl();
    QVERIFY(!f.page->isRecording());
    QVERIFY(f.child("frame_6")->isEnabled());
}

// The hooks keep recorded keys from the focused window; while they do, the
// page says so, and only then.
void MacroRecordingTest::recordingSaysKeysAreKeptFromOtherWindows()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    f.page->resize(1280, 760);
    f.page->show();
    f.page->reloadMacroList();
    QLabel* hint = f.page->findChild<QLabel*>(QStringLiteral("label_RecordingHint"));
    QVERIFY(hint);
    QVERIFY(!hint->isVisible());
    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("Keys pressed while recording are not passed on to other windows"));
    QVERIFY(hint->height() >= hint->heightForWidth(hint->width()));
    f.toggleRecordControl();
    QVERIFY(!f.page->isRecording());
    QVERIFY(!hint->isVisible());
}

void MacroRecordingTest::recordsWithKeyFieldFocused()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    f.page->show();
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
    f.page->reloadMacroList();
    QLineEdit* field = f.child<QLineEdit>("lineEdit_EnterKey");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    f.toggleRecordControl();
    QVERIFY(f.page->isRecording());
    // Disabling the editing columns took the focus from the field.
    QVERIFY(!field->hasFocus());
    QCOMPARE(f.desktop->key(66, true), FakeInputHookBackend::Kept);
    QCOMPARE(f.desktop->key(66, false), FakeInputHookBackend::Kept);
    f.toggleRecordControl();
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 5 B down 0", "key 5 B up 0"}));
}

void MacroRecordingTest::choosingAnotherMacroSavesRecordingFirst()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    f.addMacro("2", "Macro2");
    f.page->reloadMacroList();
    f.toggleRecordControl();
    f.desktop->key(65, true);
    f.desktop->key(65, false);
    QTest::mousePress(f.page->macroEntries().at(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QVERIFY(!f.page->isRecording());
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 4 A down 0", "key 4 A up 0"}));
    QCOMPARE(f.libraryTexts("2"), QStringList{});
    QCOMPARE(f.page->currentIndex(), QStringLiteral("2"));
    QCOMPARE(f.changed->count(), 1);
    QCOMPARE(f.changed->at(0).at(0).toString(), QStringLiteral("1"));
}

void MacroRecordingTest::clicksOnRecordControlAreNotRecorded()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    f.page->reloadMacroList();
    QWidget* record = f.child("frame_Record");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(record, &enter);
    f.toggleRecordControl();
    f.desktop->mouse(513, MouseHookRecord{});
    f.desktop->mouse(514, MouseHookRecord{});
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(record, &leave);
    f.desktop->mouse(516, MouseHookRecord{});
    f.desktop->mouse(517, MouseHookRecord{});
    f.toggleRecordControl();
    QCOMPARE(f.libraryTexts("1"), (QStringList{"mouse 516 Right Click Down down 0", "mouse 517 Right Click Up up 0"}));
}

void MacroRecordingTest::endingClickIsNotRecordedInAnyOrder_data()
{
    // H and h: the hooks report the press and the release of the click on
    // Stop; Q and q: the page gets them. The pointer arrives and clicks at once,
    // so no Enter keeps the hooks' reports out.
    QTest::addColumn<QString>("order");
    for (const char* order : {"HhQq", "HQhq", "QHhq", "HQqh", "QHqh", "QqHh"})
        QTest::newRow(order) << QString::fromLatin1(order);
}

void MacroRecordingTest::endingClickIsNotRecordedInAnyOrder()
{
    QFETCH(QString, order);
    Fixture f;
    f.addMacro("1", "Macro1");
    f.page->reloadMacroList();
    QWidget* record = f.child("frame_Record");
    f.toggleRecordControl();
    auto hook = [&f](WPARAM message, quint32 time) { hookMouse(f, message, time); };
    // A click of the same button elsewhere, which the macro keeps.
    hook(513, 500);
    hook(514, 600);
    auto page = [record](QEvent::Type type, ulong time) {
        QMouseEvent e(type, QPointF(5, 5), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(record, &e);
    };
    for (QChar step : order) {
        switch (step.toLatin1()) {
        case 'H': hook(513, 900); break;
        case 'h': hook(514, 950); break;
        case 'Q': page(QEvent::MouseButtonPress, 900); break;
        case 'q': page(QEvent::MouseButtonRelease, 950); break;
        }
    }
    QVERIFY(!f.page->isRecording());
    QCOMPARE(f.libraryTexts("1"),
             (QStringList{"mouse 513 Left Click Down down 0", "mouse 514 Left Click Up up 0"}));
    f.verifyRowsMatchLibrary("1");
}

namespace {

// The tray's icon as Qt draws it in a tray host's panel: a widget of the
// program that opens its menu on the press of the right button; the menu's
// Quit ends the recording as the main window's quit does.
class TrayStandIn : public QWidget
{
public:
    explicit TrayStandIn(DMacroPage* page)
    {
        minimize = menu.addAction(QStringLiteral("Minimize"));
        menu.addSeparator();
        quit = menu.addAction(QStringLiteral("Quit"));
        QObject::connect(quit, &QAction::triggered, page, [page] {
            if (page->isRecording())
                page->toggleRecording();
        });
        resize(24, 24);
    }

    // A mouse event of the window system at `time`.
    static void send(QWidget* to, QEvent::Type type, Qt::MouseButton button, const QPoint& at, ulong time)
    {
        QMouseEvent e(type, QPointF(at), to->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        e.setTimestamp(time);
        QCoreApplication::sendEvent(to, &e);
    }

    QPoint quitSpot() const { return menu.actionGeometry(quit).center(); }

    QMenu menu;
    QAction* minimize = nullptr;
    QAction* quit = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton)
            menu.popup(event->globalPos());
    }
};

// A recording into Macro1 with the tray's icon on the screen.
bool startRecordingBesideTray(Fixture& f, TrayStandIn& tray)
{
    f.addMacro("1", "Macro1");
    f.page->reloadMacroList();
    tray.show();
    if (!QTest::qWaitForWindowExposed(&tray))
        return false;
    f.toggleRecordControl();
    return f.page->isRecording();
}

} // namespace

// Quitting from the tray while recording: the right click on the tray's icon,
// the click or the keys that choose Quit are the way out, not part of the
// macro, in whatever order the hooks and the windows hear of them; the keys
// typed before stay. Steps: T/t the hooks report the right press/release on
// the icon, W the icon gets the press, w the menu gets its release; C/c the
// hooks report the left press/release on Quit, M/m the menu gets them (m
// quits); U the hooks report Up pressed and let go, R Return pressed, K the
// menu gets Return (K quits).
void MacroRecordingTest::trayQuitIsNotRecorded_data()
{
    QTest::addColumn<QString>("order");
    for (const char* order : {"TtCcWwMm", "TWtwCMcm", "WTwtMCm", "WwTtMm", "WwMm", "TtURWwK", "WTtwUK"})
        QTest::newRow(order) << QString::fromLatin1(order);
}

void MacroRecordingTest::trayQuitIsNotRecorded()
{
    QFETCH(QString, order);
    Fixture f;
    TrayStandIn tray(f.page.get());
    QVERIFY(startRecordingBesideTray(f, tray));
    runScript(f, QStringLiteral("K65d +5 K65u +5 K66d +5 K66u +5"));
    auto hook = [&f](WPARAM message, quint32 time) { hookMouse(f, message, time); };
    for (QChar step : order) {
        switch (step.toLatin1()) {
        case 'T': hook(516, 900); break;
        case 't': hook(517, 950); break;
        case 'W':
            TrayStandIn::send(&tray, QEvent::MouseButtonPress, Qt::RightButton, QPoint(12, 12), 900);
            QVERIFY(tray.menu.isVisible());
            break;
        case 'w':
            TrayStandIn::send(&tray.menu, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(2, 2), 950);
            // What the release queued behind it does not close the way.
            QCoreApplication::processEvents();
            break;
        case 'C': hook(513, 1000); break;
        case 'c': hook(514, 1050); break;
        case 'M':
            TrayStandIn::send(&tray.menu, QEvent::MouseButtonPress, Qt::LeftButton, tray.quitSpot(), 1000);
            break;
        case 'm':
            TrayStandIn::send(&tray.menu, QEvent::MouseButtonRelease, Qt::LeftButton, tray.quitSpot(), 1050);
            break;
        case 'U': f.desktop->key(0x26, true); f.desktop->key(0x26, false); break;
        case 'R': f.desktop->key(0x0D, true); break;
        case 'K': {
            tray.menu.setActiveAction(tray.quit);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(&tray.menu, &press);
            break;
        }
        }
    }
    QVERIFY(!f.page->isRecording());
    QCOMPARE(f.libraryTexts("1"),
             (QStringList{"key 4 A down 0", "key 4 A up 5", "key 5 B down 5", "key 5 B up 5"}));
    f.verifyRowsMatchLibrary("1");
}

// A tray menu opened and closed without quitting leads nowhere: a recording
// ended later by a quit signal keeps the click that opened it and all after.
void MacroRecordingTest::dismissedMenuEndsTheWay()
{
    Fixture f;
    TrayStandIn tray(f.page.get());
    QVERIFY(startRecordingBesideTray(f, tray));
    auto hook = [&f](WPARAM message, quint32 time) { hookMouse(f, message, time); };
    hook(516, 900);
    hook(517, 950);
    TrayStandIn::send(&tray, QEvent::MouseButtonPress, Qt::RightButton, QPoint(12, 12), 900);
    TrayStandIn::send(&tray.menu, QEvent::MouseButtonRelease, Qt::RightButton, QPoint(2, 2), 950);
    QVERIFY(tray.menu.isVisible());
    tray.menu.hide();
    QCoreApplication::processEvents();
    f.desktop->key(65, true);
    f.desktop->key(65, false);
    f.page->toggleRecording();   // as the main window's quit does on a signal
    QCOMPARE(f.libraryTexts("1"), (QStringList{"mouse 516 Right Click Down down 0", "mouse 517 Right Click Up up 0",
                                               "key 4 A down 0", "key 4 A up 0"}));
}

void MacroRecordingTest::idleKeysFillFocusedField()
{
    Fixture f;
    f.page->show();
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
    QLineEdit* field = f.child<QLineEdit>("lineEdit_EnterKey");
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(f.desktop->key(65, true), FakeInputHookBackend::Kept);
    QCOMPARE(field->text(), QStringLiteral("A"));
    f.child<QLineEdit>("lineEdit_PressKey")->setFocus();
    QTRY_VERIFY(!field->hasFocus());
    f.child<QLineEdit>("lineEdit_DelayNum")->setFocus();
    // Leaving the key fields removes the hooks.
    QTRY_COMPARE(f.desktop->key(66, true), FakeInputHookBackend::NotHooked);
}

QTEST_MAIN(MacroRecordingTest)
#include "test_macropage_recording.moc"
