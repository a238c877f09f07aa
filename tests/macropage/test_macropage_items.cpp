// The macro page's event row and macro entry on their own: what a row shows
// for each kind of event, which presses it reports, the entry's menu and its
// rename in place, the column widths of the page, and the delays in each
// language.

#include "macroPageFixture.h"
#include "macroMenuToolWidget.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

using namespace macrotest;

// Qt Test case whose private slots run in declaration order; a slot with a _data twin runs once
// per row that twin adds, and QFETCH reads that row's columns by name.
class MacroItemsTest : public QObject
{
    Q_OBJECT

private slots:
    void rowShowsEvent_data();
    void rowShowsEvent();
    void rowReportsPressesOutsideItsButtons();
    void entryMenuItemsCloseThenSignal_data();
    void entryMenuItemsCloseThenSignal();
    void entryCancelKeepsName();
    void columnWidths_data();
    void columnWidths();
    void delaysShowTheFieldsUnit_data();
    void delaysShowTheFieldsUnit();
};

// Each row gives the arguments to setEventData and what the row must then show. For example, a
// codeName of "Left Click Up" shows as "Left Click", lower-case "left" shows nothing, and a delay
// of -3 is printed as "-3 MS" without being clamped.
void MacroItemsTest::rowShowsEvent_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("codeName");
    QTest::addColumn<QString>("explain");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typeIcon");
    QTest::addColumn<QString>("statusIcon");
    QTest::addColumn<QString>("delayText");
    // Type "key" picks the keyboard icon, and explain "down" picks the pressed status icon.
    QTest::newRow("key press") << 100 << "key" << "A" << "down" << "A" << "keyboardSel" << "keyDownSel" << "100 MS";
    QTest::newRow("mouse release") << 0 << "mouse" << "Left Click Up" << "up" << "Left Click" << "mouseSel" << "keyUpDef" << "0 MS";
    QTest::newRow("lower-case left is no button") << 5 << "mouse" << "left" << "down" << "" << "mouseSel" << "keyDownSel" << "5 MS";
    // A type that is neither key nor mouse gets the time icon. Its status icon stays the released
    // one even though explain is "down".
    QTest::newRow("other type keeps status icon") << -3 << "delay" << "x" << "down" << "x" << "timeSel" << "keyUpDef" << "-3 MS";
    // Together with the PlainText check in rowShowsEvent, this row shows the markup reaching the
    // text unchanged and not being rendered as bold.
    QTest::newRow("markup shown as text") << 1 << "key" << "<b>X</b>" << "up" << "<b>X</b>" << "keyboardSel" << "keyUpDef" << "1 MS";
}

void MacroItemsTest::rowShowsEvent()
{
    QFETCH(int, delay);
    QFETCH(QString, type);
    QFETCH(QString, codeName);
    QFETCH(QString, explain);
    QFETCH(QString, text);
    QFETCH(QString, typeIcon);
    QFETCH(QString, statusIcon);
    QFETCH(QString, delayText);
    // The first argument is the row's mark, which getMark reads back unchanged. With no parent,
    // the row exists only on this test's stack.
    DCatchKeyAndMouseItem row(QStringLiteral("0123456789abcdef"), nullptr);
    // The 4 is the key code. It is not checked here, but it comes back in the click signal tested
    // further down.
    row.setEventData(delay, type, 4, codeName, explain);
    QCOMPARE(row.actionText(), text);
    // Icons are checked as substrings of the style sheets, so only the image name has to match.
    QVERIFY(row.typeIconSheet().contains(typeIcon));
    QVERIFY(row.statusIconSheet().contains(statusIcon));
    QCOMPARE(row.delayText(), delayText);
    QCOMPARE(row.findChild<QLabel*>(QStringLiteral("label_CatchEventExplain"))->textFormat(), Qt::PlainText);
    // getDelay hands the delay back as decimal text, so -3 becomes "-3".
    QCOMPARE(row.getDelay(), QString::number(delay));
    QCOMPARE(row.getMark(), QStringLiteral("0123456789abcdef"));
}

// A press on the row outside its buttons emits sigKeyOrMouseEventClick once, with every field as
// text. The status button keeps its own press, and the delete button shows only once the pointer
// has entered the row.
void MacroItemsTest::rowReportsPressesOutsideItsButtons()
{
    DCatchKeyAndMouseItem row(QStringLiteral("m"), nullptr);
    // The row is sized and shown so the mouse events below reach an exposed window at a point
    // inside it.
    row.resize(725, 46);
    row.setEventData(7, QStringLiteral("key"), 4, QStringLiteral("A"), QStringLiteral("down"));
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QSignalSpy clicked(&row, &DCatchKeyAndMouseItem::sigKeyOrMouseEventClick);
    QSignalSpy deleted(&row, &DCatchKeyAndMouseItem::sigDeleteKeyAndMouseEvent);
    // A right button press counts as a click as well.
    QTest::mousePress(&row, Qt::RightButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(clicked.count(), 1);
    // Delay 7 and key code 4 arrive as the strings "7" and "4", in the order they were passed to
    // setEventData.
    QCOMPARE(clicked.at(0), (QList<QVariant>{"7", "key", "4", "A", "down"}));
    auto* status = row.findChild<QPushButton*>(QStringLiteral("pushButton_EventStatus"));
    QTest::mousePress(status, Qt::LeftButton);
    // The count is still one, because the status button consumed the press.
    QCOMPARE(clicked.count(), 1);
    QVERIFY(!row.deleteButtonVisible());
    // An Enter event is sent straight to the row, in place of moving the pointer, to reveal the
    // delete button.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&row, &enter);
    QVERIFY(row.deleteButtonVisible());
    row.findChild<QPushButton*>(QStringLiteral("pushButton_Delete"))->click();
    // Deleting emits only the delete signal; the click count does not move.
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(clicked.count(), 1);
}

// Object names of the three menu labels and the outcome each must lead to. The names are matched
// exactly as they stand.
void MacroItemsTest::entryMenuItemsCloseThenSignal_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("export") << "label_Export" << "export";
    QTest::newRow("delete") << "label_Delete" << "delete";
    QTest::newRow("rename") << "label_ModifyNanme" << "rename";
}

// Each handler records whether the popup was already hidden when its signal arrived, so "hidden=1"
// shows the menu closes before the entry emits.
void MacroItemsTest::entryMenuItemsCloseThenSignal()
{
    QFETCH(QString, label);
    QFETCH(QString, outcome);
    QWidget host;
    auto* entry = new DMacroListItem(&host);
    entry->setMacroInfo(QStringLiteral("4"), QStringLiteral("Combo"));
    host.show();
    QStringList events;
    // The bool argument prints as 1 or 0.
    connect(entry, &DMacroListItem::sigExportMacroChildList, [&](QString i, QString n) {
        events << QStringLiteral("export %1 %2 hidden=%3").arg(i, n).arg(!entry->menuPopup()->isVisible());
    });
    connect(entry, &DMacroListItem::sigDeleteMacro, [&](QString i, QString n) {
        events << QStringLiteral("delete %1 %2 hidden=%3").arg(i, n).arg(!entry->menuPopup()->isVisible());
    });
    // Clicking the operate button must create and show the popup. The next check guards against a
    // null menuPopup before it is used.
    entry->findChild<QPushButton*>(QStringLiteral("pushButton_MacroOperate"))->click();
    QVERIFY(entry->menuPopup() && entry->menuPopup()->isVisible());
    auto* item = entry->menuPopup()->findChild<QLabel*>(label);
    // The menu items respond to a release alone, with no press before it.
    QTest::mouseRelease(item, Qt::LeftButton);
    QVERIFY(!entry->menuPopup()->isVisible());
    // Rename emits neither signal; instead it switches the entry into editing its name.
    if (outcome == "rename") {
        QVERIFY(events.isEmpty());
        QVERIFY(entry->isEditingName());
    } else {
        QCOMPARE(events, QStringList{outcome + " 4 Combo hidden=1"});
    }
}

// One press emits one click. The double click that follows opens the name editor without adding a
// second click. Cancel then discards the typed text both on screen and in the library.
void MacroItemsTest::entryCancelKeepsName()
{
    Fixture f;
    f.addMacro("1", "Keep");
    f.page->reloadMacroList();
    DMacroListItem* entry = f.page->macroEntries().first();
    QSignalSpy clicked(entry, &DMacroListItem::sigMacroItemMouseClicked);
    QTest::mousePress(entry, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseDClick(entry, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(clicked.count(), 1);
    QVERIFY(entry->isEditingName());
    entry->findChild<QLineEdit*>(QStringLiteral("lineEdit_MacroName"))->setText(QStringLiteral("Other"));
    entry->findChild<QAbstractButton*>(QStringLiteral("pushButton_Cancel"))->click();
    QVERIFY(!entry->isEditingName());
    QCOMPARE(entry->macroName(), QStringLiteral("Keep"));
    // The library node for index "1" still holds the old name.
    QCOMPARE(f.store.SelectAllNodes(f.libraryPath).at("1"), QByteArray("Keep"));
}

// Expected width caps of the side columns and of the middle column at two page widths, for example
// 280 and 440 at a width of 1009.
void MacroItemsTest::columnWidths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("middle");
    QTest::newRow("1009") << 1009 << 280 << 440;
    QTest::newRow("1650, product just below a whole number") << 1650 << 461 << 726;
}

void MacroItemsTest::columnWidths()
{
    QFETCH(int, width);
    QFETCH(int, side);
    QFETCH(int, middle);
    Fixture f;
    // Only the width varies; the height stays 651 in both rows.
    f.page->resize(width, 651);
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    // The share of the page, but never less than what the column's texts need.
    for (const char* column : {"frame_Left", "frame_Right"})
        QCOMPARE(f.child(column)->maximumWidth(), qMax(side, f.child(column)->minimumSizeHint().width()));
    QCOMPARE(f.child("frame_Center")->maximumWidth(), qMax(middle, f.child("frame_Center")->minimumSizeHint().width()));
    // The right column is actually laid out at least as wide as its texts need, not just capped at
    // that width.
    QVERIFY(f.child("frame_Right")->width() >= f.child("frame_Right")->minimumSizeHint().width());
}

// One row per .qm catalogue in the translation folder. Each is paired with another catalogue to
// switch to: Russian.qm, or Spanish.qm when the row is Russian itself, so the switch always
// changes language.
void MacroItemsTest::delaysShowTheFieldsUnit_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("next");
    for (const QString& qm : QDir(QStringLiteral(QUORIX_QM_DIR)).entryList({QStringLiteral("*.qm")}, QDir::Files))
        QTest::newRow(qPrintable(qm)) << qm << (qm == QLatin1String("Russian.qm") ? "Spanish.qm" : "Russian.qm");
}

// The total below the list and every row's delay carry the unit of the delay
// fields beside them, in the page's language and after a change of it.
void MacroItemsTest::delaysShowTheFieldsUnit()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, next);
    QTranslator first;
    // The catalogue is loaded from the same folder the rows were listed from. It is installed
    // before the Fixture, so the page is built in that language.
    QVERIFY(first.load(catalogue, QStringLiteral(QUORIX_QM_DIR)));
    QCoreApplication::installTranslator(&first);
    Fixture f;
    // With no macro, the total is "0 " followed by the unit label's text, whatever the language.
    QCOMPARE(f.child<QLabel>("label_TotalTime")->text(), QStringLiteral("0 ") + f.child<QLabel>("label_11")->text());
    // Two events with delays of 100 and 50 give the 150 total checked below.
    f.addMacro("1", "Macro1",
               {makeEvent("1000000000000000", "100", "key", "4", "A", "down"),
                makeEvent("1000000000000000", "50", "key", "4", "A", "up")});
    f.page->reloadMacroList();

    auto verifyUnit = [&](const QString& language) {
        const QString unit = f.child<QLabel>("label_11")->text();
        // An empty unit would let the comparisons below pass on bare numbers, so this check fails
        // first and names the language.
        QVERIFY2(!unit.isEmpty(), qPrintable(language));
        QCOMPARE(f.child<QLabel>("label_TotalTime")->text(), QStringLiteral("150 ") + unit);
        const QList<DCatchKeyAndMouseItem*> rows = f.page->shownEventRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->delayText(), QStringLiteral("100 ") + unit);
        QCOMPARE(rows.at(1)->delayText(), QStringLiteral("50 ") + unit);
    };
    verifyUnit(catalogue);
    // QVERIFY and QCOMPARE inside the lambda return only from the lambda, so the test has to stop
    // here explicitly when one of them failed.
    if (QTest::currentTestFailed())
        return;

    QTranslator second;
    QVERIFY(second.load(next, QStringLiteral(QUORIX_QM_DIR)));
    // The first catalogue is removed before the second is installed, so only the second can answer
    // lookups.
    QCoreApplication::removeTranslator(&first);
    QCoreApplication::installTranslator(&second);
    // Installing a translator does not relabel the page; retranslate has to be called before the
    // units are checked again.
    f.page->retranslate();
    verifyUnit(next);
    // No translator is left installed for the next data row.
    QCoreApplication::removeTranslator(&second);
}

// QTEST_MAIN supplies main along with the application object. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MacroItemsTest)
#include "test_macropage_items.moc"
