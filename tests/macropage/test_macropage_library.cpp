// Operations on whole macros on the macro page, on a temporary library: the
// index of an added or imported macro (never one that keys of a profile still
// play), export and import round trips (a name with "/" and
// a non-Latin name), names that cannot be file names, failures that are
// reported, imports without marks, a file that is no macro file, deleting with and without the selection,
// and a rename that later edits keep; the library is read once per change,
// however much the page shows and edits.

#include "macroPageFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace macrotest;

// Each test slot builds its own Fixture, which provides the page, the store and the library path
// the checks read.
class MacroLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void addTakesSmallestFreeIndex_data();
    void addTakesSmallestFreeIndex();
    void newMacroSkipsNumbersKeysPlay_data();
    void newMacroSkipsNumbersKeysPlay();
    void exportImportRoundTrip_data();
    void exportImportRoundTrip();
    void exportCancelledOrFailed();
    void importGivesMarksAndShowsEvents();
    void importBoundsLongNames();
    void importOfNonXmlAddsNothing();
    void deleteMacro_data();
    void deleteMacro();
    void deletedMacroIsNotWrittenBack();
    void renameIsKeptByLaterEdits();
    void renameRefusesEmptyName();
    void libraryIsReadOncePerChange();
};

// Existing indices and the index the add button must take. For example, 1, 2, 4 gives 3. The run 1
// to 10 gives 11, because "10" sorting before "2" as text must not matter. An index "x" counts as
// 0, so "x" and "1" give 2.
void MacroLibraryTest::addTakesSmallestFreeIndex_data()
{
    QTest::addColumn<QList<QByteArray>>("indices");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QList<QByteArray>{} << "1";
    QTest::newRow("gap") << QList<QByteArray>{"1", "2", "4"} << "3";
    QTest::newRow("text order is not number order")
        << QList<QByteArray>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"} << "11";
    QTest::newRow("first free") << QList<QByteArray>{"2", "3"} << "1";
    QTest::newRow("not a number reads as 0") << QList<QByteArray>{"x", "1"} << "2";
}

// Adds a macro to a library holding the given indices. It then checks the written node (named
// "Macro" plus its index), the new entry count, and that no change was reported.
void MacroLibraryTest::addTakesSmallestFreeIndex()
{
    QFETCH(QList<QByteArray>, indices);
    QFETCH(QString, expected);
    Fixture f;
    // Existing macros are named "M" plus their index, so they cannot be mistaken for the added
    // one, which is named "Macro" plus its index.
    for (const QByteArray& i : indices)
        f.addMacro(i, "M" + i);
    f.page->reloadMacroList();
    const QString firstBefore = f.page->currentIndex();
    f.click("pushButton_Add");
    QCOMPARE(f.lastToast(), QStringLiteral("Add macro successful"));
    const xmlNodeMap nodes = f.store.SelectAllNodes(f.libraryPath);
    QVERIFY(nodes.count(expected.toUtf8()));
    QCOMPARE(nodes.at(expected.toUtf8()), QByteArray("Macro") + expected.toUtf8());
    QCOMPARE(f.page->macroEntries().size(), indices.size() + 1);
    // The list is rebuilt with its first macro selected.
    QCOMPARE(f.page->currentIndex(), indices.isEmpty() ? expected : f.page->macroEntries().first()->macroIndex());
    Q_UNUSED(firstBefore);
    // The fixture's change record stays empty: adding a macro reports no change.
    QCOMPARE(f.changed->count(), 0);
}

// Existing indices, keys of profiles that play macros, and the numbers the add and a later import
// must take. The add takes the smallest number used by neither; the import takes one above the
// highest in use. For example, macro 1 plus keys playing 2, 5 and 3 make the add take 4 and the
// import 6. Where one above the highest would pass 2147483647, the import takes the smallest free
// number, 2.
void MacroLibraryTest::newMacroSkipsNumbersKeysPlay_data()
{
    QTest::addColumn<QList<QByteArray>>("indices");
    // Key items as "<folder of the profile file> <profile> <operateType> <Value>".
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("imported");
    QTest::newRow("a deleted macro's number") << QList<QByteArray>{"2", "3"} << QStringList{"m/s1 1 1 1"} << "4"
                                              << "4";
    QTest::newRow("any profile of any keyboard")
        << QList<QByteArray>{"1"} << QStringList{"m/s1 1 1 2", "m/s2 3 1 5", "n/s3 1 1 3"} << "4" << "6";
    // operateType 0 marks a key with another function, so its Value of 1 reserves no macro number.
    QTest::newRow("other functions keep no number") << QList<QByteArray>{} << QStringList{"m/s1 1 0 1"} << "1"
                                                    << "1";
    // "-" makes the loop write a profile file cut off mid-tag. The add and the import still
    // succeed and both take 1.
    QTest::newRow("a file that is no profile file") << QList<QByteArray>{} << QStringList{"m/s1 - - -"} << "1"
                                                    << "1";
    // At the top of the range the import took the top number again.
    QTest::newRow("a key plays the top number")
        << QList<QByteArray>{"1"} << QStringList{"m/s1 1 1 2147483647"} << "2" << "2";
    QTest::newRow("a macro has the top number") << QList<QByteArray>{"2147483647", "1"} << QStringList{} << "2"
                                                << "2";
}

void MacroLibraryTest::newMacroSkipsNumbersKeysPlay()
{
    QFETCH(QList<QByteArray>, indices);
    QFETCH(QStringList, keys);
    QFETCH(QString, added);
    QFETCH(QString, imported);
    Fixture f;
    for (const QByteArray& i : indices)
        f.addMacro(i, "M" + i);
    // Every inserted key gets its own key code, counting up from 4.
    int keyCode = 4;
    for (const QString& key : qAsConst(keys)) {
        const QStringList part = key.split(QLatin1Char(' '));
        const QString folder = f.dir.filePath(part[0]);
        QVERIFY(QDir().mkpath(folder));
        // Each folder holds its profile file under the same fixed file name.
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/quorixProFile.xml"));
        if (part[1] == QLatin1String("-")) {
            QFile broken(QFile::decodeName(path));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("<Parameters><config index=\"1\"><macro><item keyCode=\"4\" operateType=\"1\" Value=\"1\"");
            continue;
        }
        // Keys in one folder share one file, and keys of one profile share one profile node; each
        // is created on first use.
        if (!QFile::exists(QFile::decodeName(path)))
            QVERIFY(f.store.CreateXmlFile(path));
        const QByteArray profile = part[1].toUtf8();
        if (!f.store.SelectNode(path, profile))
            QVERIFY(f.store.InsertProFileNode(path, profile, "P" + profile, "", ""));
        // The third field becomes operateType and the fourth becomes the key's Value, which is the
        // macro number it plays.
        QVERIFY(f.store.InsertKeyItem(path, profile, QByteArray::number(keyCode++), "K", part[2].toUtf8(), "1", "1",
                                      part[3].toUtf8()));
    }
    f.page->reloadMacroList();
    f.click("pushButton_Add");
    QCOMPARE(f.lastToast(), QStringLiteral("Add macro successful"));
    QVERIFY(f.store.SelectAllNodes(f.libraryPath).count(added.toUtf8()));

    // The import comes after the added macro; without it, it takes the number
    // the add took.
    QVERIFY(f.store.DeleteNode(f.libraryPath, added.toUtf8()));
    // The import file holds one macro named Combo at index 1. Its own index does not decide the
    // library index, as the first data row's expected 4 shows.
    f.importFile = f.dir.filePath(QStringLiteral("Combo.xml"));
    const QByteArray file = QFile::encodeName(f.importFile);
    QVERIFY(f.store.CreateXmlFile(file) && f.store.InsertMacroNode(file, "1", "Combo"));
    // The page is reloaded so it sees the library without the deleted macro before importing.
    f.page->reloadMacroList();
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro successful"));
    const xmlNodeMap nodes = f.store.SelectAllNodes(f.libraryPath);
    QVERIFY(nodes.count(imported.toUtf8()));
    QCOMPARE(QString::fromUtf8(nodes.at(imported.toUtf8())), QStringLiteral("Combo"));
    // The add's macro was deleted, so the library holds the original macros plus the imported one.
    QCOMPARE(int(nodes.size()), indices.size() + 1);
}

// Macro name, the file name the export must write, and the name the import gives back. The
// imported name is the file name up to its first dot, or "Macro" plus the new index when that part
// is empty, so ".._up_Combo.xml" comes back as Macro2.
void MacroLibraryTest::exportImportRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("importedName");
    QTest::newRow("plain") << "Combo" << "Combo.xml" << "Combo";
    // Each "/" becomes "_", so the file lands inside the chosen folder and not above it.
    QTest::newRow("slash stays in the folder") << "../up/Combo" << ".._up_Combo.xml" << "Macro2";
    QTest::newRow("non-Latin") << QStringLiteral("Комбо 連擊") << QStringLiteral("Комбо 連擊.xml")
                               << QStringLiteral("Комбо 連擊");
    // A name made only of dots is exported as "Macro" plus its index.
    QTest::newRow("dots only") << ".." << "Macro1.xml" << "Macro1";
}

void MacroLibraryTest::exportImportRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    QFETCH(QString, importedName);
    Fixture f;
    // Two marks alternate a, b, a, b; the mark pattern after the import is compared against this.
    const QList<macroEventInfo> events{
        makeEvent("0123456789abcdef", "0", "key", "4", "A", "down"), makeEvent("fedcba9876543210", "5", "mouse", "513", "Left Click Down", "down"),
        makeEvent("0123456789abcdef", "7", "key", "4", "A", "up"), makeEvent("fedcba9876543210", "9", "mouse", "514", "Left Click Up", "up")};
    f.addMacro("1", name.toUtf8(), events);
    f.page->reloadMacroList();
    QCOMPARE(f.page->macroEntries().first()->macroName(), name);

    QDir(f.dir.path()).mkdir(QStringLiteral("out"));
    f.exportFolder = f.dir.filePath(QStringLiteral("out"));
    // The entry's export signal is emitted directly, the same signal its menu item sends.
    emit f.page->macroEntries().first()->sigExportMacroChildList(QStringLiteral("1"), name);
    QCOMPARE(f.lastToast(), QStringLiteral("Export macro successful"));
    // Hidden files are listed too, because a name starting with a dot, such as ".._up_Combo.xml",
    // is hidden on Unix-like systems.
    const QStringList written = QDir(f.exportFolder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(written, QStringList{fileName});
    // Nothing was written outside the chosen folder.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"quorixMacro.xml"});

    // The store takes paths as local 8-bit bytes.
    const QByteArray exported = QDir(f.exportFolder).filePath(fileName).toLocal8Bit();
    const xmlNodeMap nodes = f.store.SelectAllNodes(exported);
    QCOMPARE(int(nodes.size()), 1);
    // The exported file holds the single macro under its full name, even when the file name had to
    // differ.
    QCOMPARE(QString::fromUtf8(nodes.begin()->second), name);

    f.importFile = QString::fromLocal8Bit(exported);
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro successful"));
    QCOMPARE(f.page->macroEntries().size(), 2);
    // The import lands at index 2, one above the existing 1, under the name from the data row.
    QCOMPARE(QString::fromUtf8(f.store.SelectAllNodes(f.libraryPath).at("2")), importedName);
    // Every event's text and delay is copied; the marks are compared separately below.
    QCOMPARE(f.libraryTexts("2"), f.libraryTexts("1"));
    QCOMPARE(markPattern(f.library("2"), [](const macroEventInfo& e) { return QString::fromUtf8(recordText(e.mark)); }),
             QStringLiteral("abab"));
    // The import selects the new macro, and its shown rows match the library.
    QCOMPARE(f.page->currentIndex(), QStringLiteral("2"));
    f.verifyRowsMatchLibrary("2");
    QCOMPARE(f.changed->count(), 0);
}

// An empty export folder and a folder that does not exist lead to different toasts.
void MacroLibraryTest::exportCancelledOrFailed()
{
    Fixture f;
    f.addMacro("1", "Combo");
    f.page->reloadMacroList();
    f.exportFolder.clear();
    f.page->onExportMacroChildList(QStringLiteral("1"), QStringLiteral("Combo"));
    QCOMPARE(f.lastToast(), QStringLiteral("Please select save directory first"));
    f.exportFolder = f.dir.filePath(QStringLiteral("missing/folder"));
    f.page->onExportMacroChildList(QStringLiteral("1"), QStringLiteral("Combo"));
    QCOMPARE(f.lastToast(), QStringLiteral("Export macro failed"));
}

// The file holds two macros, and the library is expected to receive the events of the one at index
// 7. They are stored under the name "Fast", the file name up to its first dot.
void MacroLibraryTest::importGivesMarksAndShowsEvents()
{
    Fixture f;
    f.addMacro("1", "Macro1");
    const QString file = f.dir.filePath(QStringLiteral("Fast.Combo.xml"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // The first two items of index 7 carry no mark attribute and the third has an empty one; all
    // three get marks of their own.
    out.write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Parameters>\n"
              "<macro index=\"3\" name=\"x\"><item delay=\"0\" type=\"key\" keyCode=\"9\" codeName=\"X\" operateExplain=\"down\"/></macro>\n"
              "<macro index=\"7\" name=\"y\">"
              "<item delay=\"0\" type=\"key\" keyCode=\"4\" codeName=\"A\" operateExplain=\"down\"/>"
              "<item delay=\"5\" type=\"key\" keyCode=\"4\" codeName=\"A\" operateExplain=\"up\"/>"
              "<item mark=\"\" delay=\"6\" type=\"key\" keyCode=\"5\" codeName=\"B\" operateExplain=\"down\"/>"
              "</macro>\n</Parameters>\n");
    out.close();
    f.page->reloadMacroList();
    f.importFile = file;
    f.page->on_pushButton_Import_clicked();

    QCOMPARE(QString::fromUtf8(f.store.SelectAllNodes(f.libraryPath).at("2")), QStringLiteral("Fast"));
    QCOMPARE(f.libraryTexts("2"), (QStringList{"key 4 A down 0", "key 4 A up 5", "key 5 B down 6"}));
    // Every event has a mark of its own; deleting one leaves the others.
    QCOMPARE(markPattern(f.library("2"), [](const macroEventInfo& e) { return QString::fromUtf8(recordText(e.mark)); }),
             QStringLiteral("abc"));
    QCOMPARE(f.page->currentIndex(), QStringLiteral("2"));
    QCOMPARE(f.page->shownEventRows().size(), 3);
    // Deleting the middle row removes only the "A up" event from the library.
    emit f.page->shownEventRows().at(1)->sigDeleteKeyAndMouseEvent();
    QCOMPARE(f.libraryTexts("2"), (QStringList{"key 4 A down 0", "key 5 B down 6"}));
    f.verifyRowsMatchLibrary("2");
}

// A 40-character name of é is 80 bytes in UTF-8. The stored name is cut to at most 63 bytes on a
// character boundary, so 31 characters (62 bytes) remain, since 32 would need 64.
void MacroLibraryTest::importBoundsLongNames()
{
    Fixture f;
    const QString longName = QString(40, QChar(0x00E9)); // 80 bytes in UTF-8
    const QString file = f.dir.filePath(longName + QStringLiteral(".xml"));
    QVERIFY(f.store.CreateXmlFile(file.toLocal8Bit()));
    QVERIFY(f.store.InsertMacroNode(file.toLocal8Bit(), "1", "x"));
    f.importFile = file;
    f.page->on_pushButton_Import_clicked();
    const QByteArray stored = f.store.SelectAllNodes(f.libraryPath).at("1");
    QVERIFY(stored.size() <= 63);
    QCOMPARE(QString::fromUtf8(stored), QString(31, QChar(0x00E9)));
}

// Macros 1, 2 and 10 exist. A plain text file fails to import and adds nothing.
void MacroLibraryTest::importOfNonXmlAddsNothing()
{
    Fixture f;
    f.addMacro("1", "A");
    f.addMacro("2", "B");
    f.addMacro("10", "C");
    const QString file = f.dir.filePath(QStringLiteral("notes.txt"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("just text");
    out.close();
    f.page->reloadMacroList();
    f.importFile = file;
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro failed"));
    QCOMPARE(int(f.store.SelectAllNodes(f.libraryPath).size()), 3);
    // A later import of a real macro file takes the next index all the same.
    const QString good = f.dir.filePath(QStringLiteral("notes2.xml"));
    QVERIFY(f.store.CreateXmlFile(good.toLocal8Bit()));
    QVERIFY(f.store.InsertMacroNode(good.toLocal8Bit(), "1", "x"));
    f.importFile = good;
    f.page->on_pushButton_Import_clicked();
    // 11 is one above the highest index, 10, rather than the free 3. The name is the file name
    // without ".xml".
    QCOMPARE(f.store.SelectAllNodes(f.libraryPath).at("11"), QByteArray("notes2"));
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro successful"));
}

// Macro i is built with i pairs of events, so its list shows 2i rows. The columns are the number
// of macros, the position of the selected entry, the position of the deleted one, the index
// selected afterwards, and the rows then shown. Deleting the selected macro selects the first one
// left, and deleting the only macro leaves no selection and no rows.
void MacroLibraryTest::deleteMacro_data()
{
    QTest::addColumn<int>("macros");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("selectedAfter");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("selected first") << 3 << 0 << 0 << "2" << 4;
    QTest::newRow("selected other") << 3 << 2 << 2 << "1" << 2;
    QTest::newRow("not the selected") << 3 << 1 << 2 << "2" << 4;
    QTest::newRow("only macro") << 1 << 0 << 0 << "" << 0;
}

void MacroLibraryTest::deleteMacro()
{
    QFETCH(int, macros);
    QFETCH(int, selected);
    QFETCH(int, deleted);
    QFETCH(QString, selectedAfter);
    QFETCH(int, rowsAfter);
    Fixture f;
    for (int i = 1; i <= macros; ++i)
        f.addMacroWithPairs(QByteArray::number(i), i);
    f.page->reloadMacroList();
    // Selecting an entry and then one of its rows gives the page an event selection before the
    // delete.
    QTest::mousePress(f.page->macroEntries().at(selected), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    f.pressRow(0);
    // When the deleted macro is not the selected one, an event selection must exist before the
    // delete.
    QVERIFY(f.page->hasEventSelection() || selected == deleted);
    // Position p holds index p + 1. The name is left empty, and the delete still succeeds.
    emit f.page->macroEntries().at(deleted)->sigDeleteMacro(QString::number(deleted + 1), QString());
    QCOMPARE(f.lastToast(), QStringLiteral("Delete macro successful"));
    QVERIFY(!f.store.SelectAllNodes(f.libraryPath).count(QByteArray::number(deleted + 1)));
    QCOMPARE(f.page->macroEntries().size(), macros - 1);
    QCOMPARE(f.page->currentIndex(), selectedAfter);
    QCOMPARE(f.page->shownEventRows().size(), rowsAfter);
    if (!selectedAfter.isEmpty())
        f.verifyRowsMatchLibrary(selectedAfter.toUtf8());
    QCOMPARE(f.changed->count(), 0);
}

// After the selected macro is deleted, inserting a key or clearing the list must refuse with a
// toast rather than write the macro back.
void MacroLibraryTest::deletedMacroIsNotWrittenBack()
{
    Fixture f;
    f.addMacroWithPairs("1", 2);
    f.page->reloadMacroList();
    f.pressRow(0);
    emit f.page->macroEntries().at(0)->sigDeleteMacro(QStringLiteral("1"), QStringLiteral("Macro1"));
    // Key code 65 is entered so the insert has something to write.
    f.enterKey(65);
    f.click("pushButton_InsertMacro");
    QCOMPARE(f.lastToast(), QStringLiteral("Please select a specific location first"));
    f.click("pushButton_ClearMacroLst");
    QCOMPARE(f.lastToast(), QStringLiteral("Please select a macro first"));
    // The library is left with no macro at all.
    QVERIFY(f.store.SelectAllNodes(f.libraryPath).empty());
}

// A rename saved through the entry survives inserting an event and clearing the list. The change
// report also carries the new name.
void MacroLibraryTest::renameIsKeptByLaterEdits()
{
    Fixture f;
    f.addMacroWithPairs("1", 2);
    f.page->reloadMacroList();
    DMacroListItem* entry = f.page->macroEntries().first();
    // The name editor is opened directly rather than through the menu.
    entry->onMacroModifyNanme();
    entry->findChild<QLineEdit*>(QStringLiteral("lineEdit_MacroName"))->setText(QStringLiteral("Dash ✓"));
    entry->findChild<QAbstractButton*>(QStringLiteral("pushButton_Save"))->click();
    QCOMPARE(f.lastToast(), QStringLiteral("Modify macro name successful"));
    QCOMPARE(QString::fromUtf8(f.store.SelectAllNodes(f.libraryPath).at("1")), QStringLiteral("Dash ✓"));

    f.pressRow(1);
    f.enterKey(66);
    f.click("pushButton_InsertMacro");
    QCOMPARE(QString::fromUtf8(f.store.SelectAllNodes(f.libraryPath).at("1")), QStringLiteral("Dash ✓"));
    // The second argument of the last change report is the macro name.
    QCOMPARE(f.changed->last().at(1).toString(), QStringLiteral("Dash ✓"));
    f.click("pushButton_ClearMacroLst");
    QCOMPARE(QString::fromUtf8(f.store.SelectAllNodes(f.libraryPath).at("1")), QStringLiteral("Dash ✓"));
}

// An empty name is refused and the editor stays open. After that, a save that cannot be written
// keeps the old name.
void MacroLibraryTest::renameRefusesEmptyName()
{
    Fixture f;
    f.addMacro("1", "Keep");
    f.page->reloadMacroList();
    DMacroListItem* entry = f.page->macroEntries().first();
    entry->onMacroModifyNanme();
    entry->findChild<QLineEdit*>(QStringLiteral("lineEdit_MacroName"))->clear();
    entry->findChild<QAbstractButton*>(QStringLiteral("pushButton_Save"))->click();
    QCOMPARE(f.lastToast(), QStringLiteral("Macro name can't be empty"));
    QVERIFY(entry->isEditingName());
    // A library that cannot be written keeps the old name and says so.
    QFile::remove(QString::fromLocal8Bit(f.libraryPath));
    entry->findChild<QLineEdit*>(QStringLiteral("lineEdit_MacroName"))->setText(QStringLiteral("New"));
    entry->findChild<QAbstractButton*>(QStringLiteral("pushButton_Save"))->click();
    QCOMPARE(f.lastToast(), QStringLiteral("Modify macro name failed"));
    QCOMPARE(entry->macroName(), QStringLiteral("Keep"));
}

// Counts openings of XML files. Reloading, selecting every entry, moving and deleting a row, and
// adding a macro must together open the library only once.
void MacroLibraryTest::libraryIsReadOncePerChange()
{
    Fixture f;
    f.addMacroWithPairs("1", 2);
    f.addMacroWithPairs("2", 3);
    f.addMacroWithPairs("3", 1);
    unsigned long long opens = xmlOpenCount();
    f.page->reloadMacroList();
    // Clicking the entries in turn leaves the last one, index 3, selected.
    for (DMacroListItem* entry : f.page->macroEntries())
        QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(f.page->currentIndex(), QStringLiteral("3"));
    f.pressRow(0);
    f.click("pushButton_MoveDown");
    emit f.page->shownEventRows().at(0)->sigDeleteKeyAndMouseEvent();
    f.click("pushButton_Add");
    QCOMPARE(f.lastToast(), QStringLiteral("Add macro successful"));
    QCOMPARE(xmlOpenCount() - opens, 1ULL);

    // Another writer's change is read, once.
    QVERIFY(f.store.UpDateNodeName(f.libraryPath, "2", "Renamed"));
    // The rename went through the store without the page knowing, so only the reload below can
    // pick it up.
    opens = xmlOpenCount();
    f.page->reloadMacroList();
    QTest::mouseClick(f.page->macroEntries().at(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QCOMPARE(f.page->currentName(), QStringLiteral("Renamed"));
    // Reloading and then selecting the renamed macro open the library only once between them.
    QCOMPARE(xmlOpenCount() - opens, 1ULL);
    f.verifyRowsMatchLibrary("2");
}

QTEST_MAIN(MacroLibraryTest)
#include "test_macropage_library.moc"
