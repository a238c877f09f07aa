// Event editing on the macro page: a macro of three pairs (a key, a mouse
// button, a key) and a table of operations on it; after each, the rows shown
// are exactly the library's items, and the refusals change nothing.

#include "macroPageFixture.h"

#include <QRadioButton>

using namespace macrotest;

// Each slot builds its own Fixture on a fresh temporary folder, so no test sees another's library;
// edit runs once for every row that edit_data adds.
class MacroEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void edit_data();
    void edit();
    void insertStopsAtLimit();
    void deletedRowEndsSelection();
    void modifyOfEventWithoutPartner();
};

namespace {

// One mark per pair, a different letter for each, so a delete or a move can find a row's partner.
// The delays rise by 10 from 0 to 50, so every row's delay differs and the six add up to 150.
void addThreePairs(Fixture& f)
{
    f.addMacro("1", "Macro1",
               {makeEvent("aaaaaaaaaaaaaaaa", "0", "key", "4", "A", "down"),
                makeEvent("aaaaaaaaaaaaaaaa", "10", "key", "4", "A", "up"),
                makeEvent("bbbbbbbbbbbbbbbb", "20", "mouse", "513", "Left Click Down", "down"),
                makeEvent("bbbbbbbbbbbbbbbb", "30", "mouse", "514", "Left Click Up", "up"),
                makeEvent("cccccccccccccccc", "40", "key", "5", "B", "down"),
                makeEvent("cccccccccccccccc", "50", "key", "5", "B", "up")});
}

} // namespace

// Steps: "sel N" press row N; "key VK" catch a key; "after"/"before" the
// insert position; "ins key"/"ins center" insert a pair; "delay T" type the
// delay; "prop key"/"prop center" the property panel's kind; "mod" modify;
// "del N" delete row N; "up"/"down" move; "clear".
void MacroEventsTest::edit_data()
{
    // rows is the expected text of each shown row in order, toast the notice after the last step
    // (empty when no step shows one), and announced how often the library signals a changed macro.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("announced");

    // Lower case is a pair's press and upper case its release. The last field is the delay that
    // edit() adds up to check totalDelayMs.
    const QString a = "key 4 A down 0", A = "key 4 A up 10";
    const QString l = "mouse 513 Left Click Down down 20", L = "mouse 514 Left Click Up up 30";
    const QString b = "key 5 B down 40", B = "key 5 B up 50";

    // Caught virtual key 67 appears as "key 6 C". The new pair lands right after row 2, inside the
    // mouse pair, with delay 0 on both events.
    QTest::newRow("insert key after row 2")
        << "sel 2; key 67; after; ins key"
        << QStringList{a, A, l, "key 6 C down 0", "key 6 C up 0", L, b, B} << "Insert successful" << 1;
    // No position button is clicked, so the insert goes after the selected row. The second insert
    // goes right after row 2 again and pushes the C pair down, so D ends up above C.
    QTest::newRow("two inserts after stack above each other")
        << "sel 2; key 67; ins key; key 68; ins key"
        << QStringList{a, A, l, "key 7 D down 0", "key 7 D up 0", "key 6 C down 0", "key 6 C up 0", L, b, B}
        << "Insert successful" << 2;
    // The center pair goes before row 2. The key pair then lands between it and the mouse press,
    // so the selection moved with that press from row 2 to row 4.
    QTest::newRow("insert before keeps the selection on its row")
        << "sel 2; before; ins center; key 67; ins key"
        << QStringList{a, A, "mouse 519 Center Click Down down 0", "mouse 520 Center Click Up up 0",
                       "key 6 C down 0", "key 6 C up 0", l, L, b, B}
        << "Insert successful" << 2;
    QTest::newRow("insert without selection")
        << "key 67; ins key" << QStringList{a, A, l, L, b, B} << "Please select a specific location first" << 0;
    QTest::newRow("insert without a key")
        << "sel 0; ins key" << QStringList{a, A, l, L, b, B} << "Please enter a key" << 0;
    QTest::newRow("modify the delay of a release only")
        << "sel 1; delay 77; mod" << QStringList{a, "key 4 A up 77", l, L, b, B} << "Modify successful" << 1;
    QTest::newRow("key pair becomes the middle button")
        << "sel 5; prop center; mod"
        << QStringList{a, A, l, L, "mouse 519 Center Click Down down 40", "mouse 520 Center Click Up up 50"}
        << "Modify successful" << 1;
    // The mouse pair keeps its delays of 20 and 30 and takes the caught key for both events.
    QTest::newRow("mouse pair becomes a key")
        << "sel 2; prop key; key 67; mod"
        << QStringList{a, A, "key 6 C down 20", "key 6 C up 30", b, B} << "Modify successful" << 1;
    QTest::newRow("mouse to key needs a key")
        << "sel 2; prop key; mod" << QStringList{a, A, l, L, b, B} << "Please enter a key" << 0;
    // Row 3 is the mouse release, and its press at row 2 goes with it. No notice is shown, so the
    // toast stays empty.
    QTest::newRow("delete a release takes its press")
        << "del 3" << QStringList{a, A, b, B} << "" << 1;
    QTest::newRow("move a press up past another pair")
        << "sel 4; up" << QStringList{a, A, l, b, L, B} << "" << 1;
    // The press of A is not moved past its own release, so nothing changes and nothing is
    // announced.
    QTest::newRow("move the first row down")
        << "sel 0; down" << QStringList{a, A, l, L, b, B} << "" << 0;
    // The selection follows the moved release. It passes l and then L, and each step is one
    // announcement.
    QTest::newRow("move a release down")
        << "sel 1; down; down" << QStringList{a, l, L, A, b, B} << "" << 2;
    QTest::newRow("moves at the ends do nothing")
        << "sel 0; up; sel 5; down" << QStringList{a, A, l, L, b, B} << "" << 0;
    QTest::newRow("clear")
        << "clear" << QStringList{} << "Clear record macro successful" << 1;
}

void MacroEventsTest::edit()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, rows);
    QFETCH(QString, toast);
    QFETCH(int, announced);

    Fixture f;
    addThreePairs(f);
    f.page->reloadMacroList();
    // Each step is split on "; " and then into its first word and the rest, so "ins center" gives
    // word "ins" and arg "center".
    for (const QString& step : steps.split(QStringLiteral("; "))) {
        const QString word = step.section(QLatin1Char(' '), 0, 0);
        const QString arg = step.section(QLatin1Char(' '), 1);
        if (word == "sel")
            f.pressRow(arg.toInt());
        else if (word == "key")
            f.enterKey(arg.toInt());
        else if (word == "after")
            f.click("radioButton_InsertAfter");
        else if (word == "before")
            f.click("radioButton_InsertBefore");
        else if (word == "ins") {
            // The center case picks the mouse kind first and then its center button.
            f.click(arg == "key" ? "radioButton_Key" : "radioButton_Mouse");
            if (arg == "center")
                f.click("radioButton_MouseCenter");
            f.click("pushButton_InsertMacro");
        } else if (word == "delay")
            f.child<QLineEdit>("lineEdit_DelayNum")->setText(arg);
        else if (word == "prop") {
            f.click(arg == "key" ? "radioButton_KeyboardEvent" : "radioButton_MouseEvent");
            if (arg == "center")
                f.click("radioButton_2center");
        } else if (word == "mod")
            f.click("pushButton_ModifyMacro");
        else if (word == "del")
            emit f.page->shownEventRows().at(arg.toInt())->sigDeleteKeyAndMouseEvent();
        else if (word == "up")
            f.click("pushButton_MoveUp");
        else if (word == "down")
            f.click("pushButton_MoveDown");
        else if (word == "clear")
            f.click("pushButton_ClearMacroLst");
        else
            QFAIL(qPrintable("unknown step " + step));
    }
    QCOMPARE(f.rowTexts(), rows);
    f.verifyRowsMatchLibrary("1");
    QCOMPARE(f.lastToast(), toast);
    // Every step stored what it showed, and each one announced to the device side exactly once.
    QCOMPARE(f.changed->count(), announced);
    // Pairs stay together: every mark appears once as a press and once as a release.
    QMap<QString, QStringList> byMark;
    for (const DCatchKeyAndMouseItem* r : f.page->shownEventRows())
        byMark[r->getMark()] << r->getOperateExplain();
    for (const QStringList& explains : byMark)
        QCOMPARE(explains, (QStringList{"down", "up"}));
    // The total is the sum of the last fields of the expected rows. For "insert key after row 2"
    // that is 0+10+20+0+0+30+40+50 = 150.
    int total = 0;
    for (const QString& r : rows)
        total += r.section(QLatin1Char(' '), -1).toInt();
    QCOMPARE(f.page->totalDelayMs(), total);
}

// Macro 1 holds 19 pairs (38 events) and macro 2 holds 20 pairs. The first insert takes macro 1 to
// 40 rows although the library then holds 80 events. The second insert is refused with the limit
// notice and stores nothing.
void MacroEventsTest::insertStopsAtLimit()
{
    Fixture f;
    f.addMacroWithPairs("1", 19);
    f.addMacroWithPairs("2", 20);
    f.page->reloadMacroList();
    f.pressRow(0);
    f.enterKey(66);
    f.click("pushButton_InsertMacro");
    QCOMPARE(f.page->shownEventRows().size(), 40);
    f.click("pushButton_InsertMacro");
    QCOMPARE(f.lastToast(), QStringLiteral("The record of events has reached the limit"));
    QCOMPARE(f.library("1").size(), 40);
    f.verifyRowsMatchLibrary("1");
}

void MacroEventsTest::deletedRowEndsSelection()
{
    Fixture f;
    addThreePairs(f);
    f.page->reloadMacroList();
    // Row 3 is selected, then the pair of rows 2 and 3 is deleted, so the selected row is gone.
    f.pressRow(3);
    emit f.page->shownEventRows().at(2)->sigDeleteKeyAndMouseEvent();
    QVERIFY(!f.page->hasEventSelection());
    const QStringList before = f.libraryTexts("1");
    // A key is caught, so the refusals below come from the missing selection and not from a
    // missing key.
    f.enterKey(67);
    f.click("pushButton_InsertMacro");
    f.click("pushButton_ModifyMacro");
    f.click("pushButton_MoveUp");
    // The last of the three refused clicks sets the notice. None of them changed the library.
    QCOMPARE(f.lastToast(), QStringLiteral("Please select a specific location first"));
    QCOMPARE(f.libraryTexts("1"), before);
    f.verifyRowsMatchLibrary("1");
}

void MacroEventsTest::modifyOfEventWithoutPartner()
{
    Fixture f;
    // The two events have different marks, so neither has a partner.
    f.addMacro("1", "Macro1",
               {makeEvent("aaaaaaaaaaaaaaaa", "0", "key", "4", "A", "down"),
                makeEvent("dddddddddddddddd", "5", "key", "5", "B", "up")});
    f.page->reloadMacroList();
    f.pressRow(1);
    f.child<QLineEdit>("lineEdit_DelayNum")->setText(QStringLiteral("9"));
    f.click("pushButton_ModifyMacro");
    // Only the release takes the new delay; the lone press keeps 0.
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 4 A down 0", "key 5 B up 9"}));
    f.verifyRowsMatchLibrary("1");
}

QTEST_MAIN(MacroEventsTest)
#include "test_macropage_events.moc"
