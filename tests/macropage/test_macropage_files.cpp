// What the macro page lets into and out of the user's files: an import takes
// fresh marks for its events and refuses a file that holds no macro, one too
// long for a macro or one that would make the library unreadable; an export
// never replaces the program's own files and asks before replacing any other;
// the delay fields and the stored delays stay within what the player honours;
// a row delete or move that the library did not take is said and undone; an
// insert, a clear or an export reaches its file whole or not at all.

#include "macroPageFixture.h"

#include "DDataManager.h"
#include "childProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

using namespace macrotest;

// The _data slots feed the slot of the same name once per row, and each run builds a fresh
// Fixture.
class MacroFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void importGivesFreshPairedMarks();
    void importWithoutAMacroFails_data();
    void importWithoutAMacroFails();
    void importPastTheBoundsIsRefused_data();
    void importPastTheBoundsIsRefused();
    void importClampsDelays();
    void exportNeverReplacesOwnFilesAndAsksForOthers_data();
    void exportNeverReplacesOwnFilesAndAsksForOthers();
    void fileDialogsStartOnTheDesktopOrElseAtHome();
    void delayFieldsHoldOnlyPlayableDelays();
    void modifyStoresAndShowsTheClampedDelay();
    void failedRowWritesAreSaidAndUndone_data();
    void failedRowWritesAreSaidAndUndone();
    void writesAreWholeOrNothing_data();
    void writesAreWholeOrNothing();
};

namespace {

// The XML declaration that goes in front of every hand-made file below.
const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// Returns the path even when the file could not be opened, so such a failure shows up later as a
// missing or empty file, not here.
QString writeFile(const QString& path, const QByteArray& content)
{
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(content);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    // A missing or unreadable file reads as an empty array, so before-and-after comparisons treat
    // the two alike.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QByteArray item(const char* mark, const char* delay, const char* type, const char* code, const char* name,
                const char* explain)
{
    // The six texts are pasted in without escaping. The "not UTF-8" row relies on this to put a
    // raw byte into an attribute.
    return QByteArray("<item mark=\"") + mark + "\" delay=\"" + delay + "\" type=\"" + type + "\" keyCode=\"" + code
        + "\" codeName=\"" + name + "\" operateExplain=\"" + explain + "\" />\n";
}

// A macro file holding `pairs` key pairs of A.
QByteArray macroFile(int pairs)
{
    QByteArray xml = QByteArray(kHeader) + "<Parameters>\n<macro index=\"1\" name=\"Long\">\n";
    for (int i = 0; i < pairs; ++i) {
        // Marks are 16-digit numbers counting up from 1000000000000000, one per pair, so no two
        // pairs share a mark.
        const QByteArray mark = QByteArray::number(1000000000000000LL + i);
        xml += item(mark, "10", "key", "4", "A", "down") + item(mark, "10", "key", "4", "A", "up");
    }
    return xml + "</macro>\n</Parameters>\n";
}

QString markOf(const macroEventInfo& e)
{
    return QString::fromUtf8(recordText(e.mark));
}

using quorixtest::FileSizeLimit;

// Lets the first save through and abandons every later one before it
// replaces its file, as a crash or a full disk would, while it lives.
class OnlyFirstSave
{
public:
    OnlyFirstSave()
    {
        // The count is reset, so every OnlyFirstSave starts by letting one save through. The
        // hook's lambda captures nothing, so the count lives in a static.
        s_saves = 0;
        // The hook returns true for the first call and false for every later one.
        xmlSetBeforeReplaceHook([](const QString&) { return s_saves++ == 0; });
    }
    // Removing the hook lets saves after this scope replace their files normally.
    ~OnlyFirstSave() { xmlSetBeforeReplaceHook(nullptr); }

private:
    static int s_saves;
};
int OnlyFirstSave::s_saves = 0;

} // namespace

// Short marks, and a mark shared by two pairs, made a delete remove another
// pair and a modify rewrite another event. Imported events get marks of their
// own; a press keeps its release.
void MacroFilesTest::importGivesFreshPairedMarks()
{
    Fixture f;
    // Macro 1 already holds the mark 1000000000000001, which the imported C pair below also
    // carries.
    f.addMacro("1", "Macro1",
               {makeEvent("1000000000000001", "5", "key", "7", "D", "down"),
                makeEvent("1000000000000001", "5", "key", "7", "D", "up")});
    // The A and B pairs share mark "1", the mouse pair is marked "a", the C pair copies macro 1's
    // mark, and a lone release is marked "z".
    const QString file = writeFile(f.dir.filePath(QStringLiteral("Short.xml")),
                                   QByteArray(kHeader) + "<Parameters><macro index=\"1\" name=\"x\">\n"
                                       + item("1", "100", "key", "4", "A", "down") + item("1", "100", "key", "4", "A", "up")
                                       + item("1", "10", "key", "5", "B", "down")
                                       + item("1", "10", "key", "5", "B", "up")
                                       + item("a", "0", "mouse", "513", "Left Click Down", "down")
                                       + item("a", "0", "mouse", "514", "Left Click Up", "up")
                                       + item("1000000000000001", "0", "key", "6", "C", "down")
                                       + item("1000000000000001", "0", "key", "6", "C", "up")
                                       + item("z", "0", "key", "8", "E", "up")
                                       + "</macro></Parameters>\n");
    f.page->reloadMacroList();
    f.importFile = file;
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro successful"));
    // The import became macro 2, and the page shows it.
    QCOMPARE(f.page->currentIndex(), QStringLiteral("2"));

    const QList<macroEventInfo> imported = f.library("2");
    // Nine events give "aabbccdde": each pair shares one fresh mark, no two pairs share one, and
    // the lone release gets a mark of its own.
    QCOMPARE(markPattern(imported, markOf), QStringLiteral("aabbccdde"));
    QSet<QString> marks;
    for (const macroEventInfo& e : imported + f.library("1")) {
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(markOf(e)).hasMatch());
        marks.insert(markOf(e));
    }
    // Five marks come from the import and one from macro 1. The count is six only if no new mark
    // equals macro 1's.
    QCOMPARE(marks.size(), 6);

    // Deleting A removes A's pair alone.
    emit f.page->shownEventRows().at(0)->sigDeleteKeyAndMouseEvent();
    QCOMPARE(f.libraryTexts("2"),
             (QStringList{"key 5 B down 10", "key 5 B up 10", "mouse 513 Left Click Down down 0",
                          "mouse 514 Left Click Up up 0", "key 6 C down 0", "key 6 C up 0", "key 8 E up 0"}));
    // Modifying B's release changes that event alone; macro 1 is untouched.
    f.pressRow(1);
    f.child<QLineEdit>("lineEdit_DelayNum")->setText(QStringLiteral("77"));
    f.click("pushButton_ModifyMacro");
    QCOMPARE(f.lastToast(), QStringLiteral("Modify successful"));
    QCOMPARE(f.libraryTexts("2").mid(0, 3),
             (QStringList{"key 5 B down 10", "key 5 B up 77", "mouse 513 Left Click Down down 0"}));
    // Macro 1 shares no mark with the import any more, so the modify left it alone.
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 7 D down 5", "key 7 D up 5"}));
    f.verifyRowsMatchLibrary("2");
}

void MacroFilesTest::importWithoutAMacroFails_data()
{
    QTest::addColumn<QByteArray>("content");
    // The macro holds 300 nested <a> elements and no item.
    QByteArray nested = QByteArray(kHeader) + "<Parameters><macro index=\"1\" name=\"x\">";
    for (int i = 0; i < 300; ++i)
        nested += "<a>";
    for (int i = 0; i < 300; ++i)
        nested += "</a>";
    nested += "</macro></Parameters>\n";

    QTest::newRow("plain text") << QByteArray("just text");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("nested too deeply") << nested;
    // The byte E9 standing alone is not valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray(kHeader) + "<Parameters><macro index=\"1\" name=\"x\">"
            + item("1000000000000000", "0", "key", "4", "caf\xE9", "down") + "</macro></Parameters>\n";
    QTest::newRow("no macro element") << QByteArray(kHeader) + "<Parameters />\n";
    // A macro element exists, but only inside a config element.
    QTest::newRow("a profile, not a macro")
        << QByteArray(kHeader) + "<Parameters><config index=\"1\" name=\"Profile1\"><macro /></config></Parameters>\n";
}

void MacroFilesTest::importWithoutAMacroFails()
{
    QFETCH(QByteArray, content);
    Fixture f;
    f.addMacro("1", "Keep");
    f.page->reloadMacroList();
    // The library's bytes are taken after the page loaded it, so a refused import must leave them
    // unchanged byte for byte.
    const QByteArray before = readFile(QString::fromLocal8Bit(f.libraryPath));
    f.importFile = writeFile(f.dir.filePath(QStringLiteral("notes.xml")), content);
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro failed"));
    QCOMPARE(readFile(QString::fromLocal8Bit(f.libraryPath)), before);
    QCOMPARE(f.page->macroEntries().size(), 1);
}

void MacroFilesTest::importPastTheBoundsIsRefused_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<qint64>("libraryRoom"); // bytes left below the read cap; 0: a small library
    QTest::addColumn<QString>("toast");
    // Half of maxEvents in pairs fills the bound exactly; one more pair passes it.
    QTest::newRow("events at the bound") << macroLimits::maxEvents / 2 << qint64(0) << "Import macro successful";
    QTest::newRow("one pair past the bound")
        << macroLimits::maxEvents / 2 + 1 << qint64(0) << "The record of events has reached the limit";
    // Twenty pairs go into a library padded to 2000 bytes below the read cap.
    QTest::newRow("library would pass the read cap") << 20 << qint64(2000) << "Import macro failed";
}

void MacroFilesTest::importPastTheBoundsIsRefused()
{
    QFETCH(int, pairs);
    QFETCH(qint64, libraryRoom);
    QFETCH(QString, toast);
    Fixture f;
    // The name is empty, so the padding below is the name's length alone.
    f.addMacro("1", "");
    if (libraryRoom > 0) {
        // base is the file's size with the empty name. A name of 4 MiB − libraryRoom − base
        // letters leaves the file about libraryRoom bytes under 4 MiB.
        const qint64 base = QFileInfo(QString::fromLocal8Bit(f.libraryPath)).size();
        QVERIFY(f.store.UpDateNodeName(f.libraryPath, "1", QByteArray(int(4 * 1024 * 1024 - libraryRoom - base), 'n')));
    }
    f.page->reloadMacroList();
    const QByteArray before = readFile(QString::fromLocal8Bit(f.libraryPath));
    f.importFile = writeFile(f.dir.filePath(QStringLiteral("Long.xml")), macroFile(pairs));
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), toast);
    const bool imported = toast == QStringLiteral("Import macro successful");
    // A successful import adds one entry to the list; a refusal leaves the single entry.
    QCOMPARE(f.page->macroEntries().size(), imported ? 2 : 1);
    if (imported)
        QCOMPARE(f.library("2").size(), pairs * 2);
    else
        QCOMPARE(readFile(QString::fromLocal8Bit(f.libraryPath)), before);
    // Whatever the outcome, the library still loads.
    xmlReadResult read;
    f.store.SelectAllNodes(f.libraryPath, &read);
    QCOMPARE(int(read.status), int(xmlFileStatus::Loaded));
}

void MacroFilesTest::importClampsDelays()
{
    Fixture f;
    // The delays are 2147483648, one past the 32-bit int range, then a negative one, a normal one
    // and an empty one.
    f.importFile = writeFile(f.dir.filePath(QStringLiteral("Slow.xml")),
                             QByteArray(kHeader) + "<Parameters><macro index=\"1\" name=\"x\">\n"
                                 + item("m1", "2147483648", "key", "4", "A", "down") + item("m1", "-500", "key", "4", "A", "up")
                                 + item("m2", "250", "key", "5", "B", "down") + item("m2", "", "key", "5", "B", "up")
                                 + "</macro></Parameters>\n");
    f.page->on_pushButton_Import_clicked();
    QCOMPARE(f.lastToast(), QStringLiteral("Import macro successful"));
    // The library holds what the rows show.
    QCOMPARE(f.libraryTexts("1"),
             (QStringList{"key 4 A down 60000", "key 4 A up 0", "key 5 B down 250", "key 5 B up "}));
    QCOMPARE(f.rowTexts(), (QStringList{"key 4 A down 60000", "key 4 A up 0", "key 5 B down 250", "key 5 B up 0"}));
    QCOMPARE(f.page->totalDelayMs(), 60250);
}

void MacroFilesTest::exportNeverReplacesOwnFilesAndAsksForOthers_data()
{
    QTest::addColumn<QString>("target");   // where the export would go
    QTest::addColumn<QString>("answer");   // the answer to the question, "-" when none is expected
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("replaced");

    // Exporting a macro named "quorixMacro" into the fixture's folder targets the library file
    // itself.
    QTest::newRow("the library itself") << "library" << "-" << "Export macro failed" << false;
    QTest::newRow("a link to the library") << "link" << "-" << "Export macro failed" << false;
    QTest::newRow("a file of the settings folder") << "userconfig" << "-" << "Export macro failed" << false;
    // An empty toast means the notice must stay as it was before the export.
    QTest::newRow("another file, kept") << "other" << "no" << "" << false;
    QTest::newRow("another file, replaced") << "other" << "yes" << "Export macro successful" << true;
    QTest::newRow("a new file") << "new" << "-" << "Export macro successful" << true;
    // Another user's link in a shared sticky folder leads where that user
    // chose: the file it leads to stays as it was.
    QTest::newRow("another user's link, shared folder") << "planted" << "yes" << "Export macro failed" << false;
}

void MacroFilesTest::exportNeverReplacesOwnFilesAndAsksForOthers()
{
    QFETCH(QString, target);
    QFETCH(QString, answer);
    QFETCH(QString, toast);
    QFETCH(bool, replaced);
    Fixture f;
    const QString library = QString::fromLocal8Bit(f.libraryPath);
    QString name = QStringLiteral("Combo");
    QString folder = f.dir.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    // Each target sets folder and name so that folder/name.xml is the file under test.
    if (target == QLatin1String("library")) {
        name = QStringLiteral("quorixMacro");
        folder = f.dir.path();
    } else if (target == QLatin1String("link")) {
        QVERIFY(QFile::link(library, folder + QStringLiteral("/Combo.xml")));
    } else if (target == QLatin1String("userconfig")) {
        // An existing file in the folder returned by userConfigDir, at the model/serial path used
        // for the keyboard's profile.
        folder = DDataManager::instance()->userConfigDir() + QStringLiteral("/model/serial");
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/Combo.xml"), "profile of the user");
    } else if (target == QLatin1String("other")) {
        writeFile(folder + QStringLiteral("/Combo.xml"), "somebody's file");
    } else if (target == QLatin1String("planted")) {
        // Handing a link to another user with lchown needs root.
        if (::geteuid() != 0)
            QSKIP("needs root to give a link to another user");
        const QString chosen = f.dir.filePath(QStringLiteral("chosen.xml"));
        writeFile(chosen, "<Parameters />");
        // Mode 01777 makes the folder writable by everyone with the sticky bit set, like a shared
        // temporary folder.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        const QByteArray link = QFile::encodeName(folder + QStringLiteral("/Combo.xml"));
        QCOMPARE(::symlink(QFile::encodeName(chosen).constData(), link.constData()), 0);
        // The link's owner and group become 65534, a user other than the one running the test.
        QCOMPARE(::lchown(link.constData(), 65534, 65534), 0);
    }
    // Macro 1 is named so that its export file is the target. Macro 2 goes straight into the store
    // after the page has loaded.
    f.addMacro("1", name.toUtf8(), {makeEvent("0123456789abcdef", "0", "key", "4", "A", "down")});
    f.page->reloadMacroList();
    f.addMacro("2", "Other");
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".xml");
    // For the link targets, readFile follows the link, so before holds the content of the file the
    // link leads to.
    const QByteArray before = readFile(file);

    int asked = 0;
    QString askedAbout;
    DMacroPage::Dialogs d;
    d.chooseExportFolder = [&](QWidget*, const QString&) { return folder; };
    // Counts the questions, records the file name asked about and returns the row's answer.
    d.confirmReplace = [&](QWidget*, const QString& path) {
        ++asked;
        askedAbout = QFileInfo(path).fileName();
        return answer == QLatin1String("yes");
    };
    f.page->setDialogs(d);
    // Taken before the export, so a row that keeps the file can check that the notice did not
    // change.
    const QString previousToast = f.lastToast();
    f.page->onExportMacroChildList(QStringLiteral("1"), name);

    // Rows marked "-" must not ask at all. Every other row asks once, the planted link included,
    // even though that export then fails.
    QCOMPARE(asked, answer == QLatin1String("-") ? 0 : 1);
    if (asked)
        QCOMPARE(askedAbout, name + QStringLiteral(".xml"));
    QCOMPARE(f.lastToast(), toast.isEmpty() ? previousToast : toast);
    if (replaced) {
        // The replaced file holds exactly one macro node.
        QCOMPARE(int(f.store.SelectAllNodes(file.toLocal8Bit()).size()), 1);
        // A macro may type a password: the export is its owner's alone.
        struct stat written {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &written), 0);
        // Only the permission bits are compared; 0600 is read and write for the owner alone.
        QCOMPARE(written.st_mode & 07777, mode_t(0600));
    } else {
        // A kept file matches its content from before the export; for a link, that is the content
        // of the file it leads to.
        QCOMPARE(readFile(file), before);
    }
    // The library keeps both macros whatever happened.
    QCOMPARE(int(f.store.SelectAllNodes(f.libraryPath).size()), 2);
}

// The dialogs start in a folder that exists: the desktop, else the home
// folder (a missing one would be typed into the name field).
void MacroFilesTest::fileDialogsStartOnTheDesktopOrElseAtHome()
{
    // A temporary home folder, with no Desktop folder at first.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    Fixture f;
    f.addMacro("1", "Combo");
    f.page->reloadMacroList();
    QStringList starts;
    DMacroPage::Dialogs d;
    // Records each start folder and returns an empty path, so neither dialog goes on to export or
    // import anything.
    d.chooseExportFolder = [&](QWidget*, const QString& start) { starts << start; return QString(); };
    // The same recorder stands in for the import file dialog.
    d.chooseImportFile = d.chooseExportFolder;
    f.page->setDialogs(d);
    const auto openBoth = [&] {
        f.page->onExportMacroChildList(QStringLiteral("1"), QStringLiteral("Combo"));
        f.page->on_pushButton_Import_clicked();
    };
    // First round: there is no Desktop folder, so both dialogs start at home.
    openBoth();
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Desktop")));
    // Second round: the Desktop folder now exists, so both dialogs start there.
    openBoth();
    // HOME is restored before the comparison, because a failing QCOMPARE returns from the slot at
    // once.
    qputenv("HOME", oldHome);
    const QString desktop = home.path() + QStringLiteral("/Desktop");
    // Each round adds the export start folder first and then the import one.
    QCOMPARE(starts, (QStringList{home.path(), home.path(), desktop, desktop}));
}

void MacroFilesTest::delayFieldsHoldOnlyPlayableDelays()
{
    Fixture f;
    for (const char* name : {"lineEdit_DelayNum", "lineEdit_EnterDelayNum", "lineEdit_DefaultDelayNum"}) {
        auto* field = f.child<QLineEdit>(name);
        field->clear();
        // keyClicks types one character at a time through the field's input rules, unlike setText.
        QTest::keyClicks(field, QStringLiteral("2147483648"));
        // Whatever the field keeps of 2147483648 is at most maxDelayMs.
        QVERIFY2(field->text().toInt() <= macroLimits::maxDelayMs, name);
        field->clear();
        QTest::keyClicks(field, QStringLiteral("-500"));
        // The minus sign is not taken, so only the digits remain.
        QCOMPARE(field->text(), QStringLiteral("500"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("60000"));
        QCOMPARE(field->text(), QStringLiteral("60000"));
    }

    // A default delay that got past the field is stored within the range.
    f.addMacro("1", "Macro1");
    f.page->reloadMacroList();
    f.child<QRadioButton>("radioButton_DefaultDelay")->setChecked(true);
    // setText skips the typing rules, the way a value that got past the field would.
    f.child<QLineEdit>("lineEdit_DefaultDelayNum")->setText(QStringLiteral("-500"));
    f.toggleRecordControl();
    f.desktop->key(65, true);
    // The field changes between the press and the release, so each event has its own default delay
    // to clamp.
    f.child<QLineEdit>("lineEdit_DefaultDelayNum")->setText(QStringLiteral("99999999999"));
    f.desktop->key(65, false);
    f.toggleRecordControl();
    // Each event takes the default delay in force when it is caught: the press's -500 is stored as
    // 0 and the release's 99999999999 as 60000.
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 4 A down 0", "key 4 A up 60000"}));
}

// A delay past the range was shown as "0 MS" and "Modify successful" while
// the library kept it as typed and the play held its keys for weeks.
void MacroFilesTest::modifyStoresAndShowsTheClampedDelay()
{
    Fixture f;
    f.addMacroWithPairs("1", 1);
    f.page->reloadMacroList();
    // Row 1 is the release of the single A pair.
    f.pressRow(1);
    f.child<QLineEdit>("lineEdit_DelayNum")->setText(QStringLiteral("2147483648"));
    f.click("pushButton_ModifyMacro");
    QCOMPARE(f.lastToast(), QStringLiteral("Modify successful"));
    // Only the release changes, and 2147483648 is stored as 60000. The field shows the stored
    // value, and the total is 10 + 60000.
    QCOMPARE(f.libraryTexts("1"), (QStringList{"key 4 A down 10", "key 4 A up 60000"}));
    QCOMPARE(f.child<QLineEdit>("lineEdit_DelayNum")->text(), QStringLiteral("60000"));
    QCOMPARE(f.page->totalDelayMs(), 60010);
    f.verifyRowsMatchLibrary("1");
}

void MacroFilesTest::failedRowWritesAreSaidAndUndone_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("delete") << "delete";
    QTest::newRow("move up") << "up";
    QTest::newRow("move down") << "down";
    QTest::newRow("modify a pair's key") << "modify";
}

void MacroFilesTest::failedRowWritesAreSaidAndUndone()
{
    QFETCH(QString, action);
    Fixture f;
    // Two interleaved pairs, with delays of 0, 20, 10 and 30 in row order.
    f.addMacro("1", "Macro1",
               {makeEvent("aaaaaaaaaaaaaaaa", "0", "key", "4", "A", "down"),
                makeEvent("bbbbbbbbbbbbbbbb", "20", "key", "5", "B", "down"),
                makeEvent("aaaaaaaaaaaaaaaa", "10", "key", "4", "A", "up"),
                makeEvent("bbbbbbbbbbbbbbbb", "30", "key", "5", "B", "up")});
    // Large enough that the save writes past any buffer, so the failing
    // write is seen by the write itself.
    f.addMacroWithPairs("2", 90);
    f.addMacroWithPairs("3", 90);
    f.page->reloadMacroList();
    const QStringList before = f.libraryTexts("1");
    const QByteArray libraryBefore = readFile(QString::fromLocal8Bit(f.libraryPath));
    // Row 1 is B's press, and the caught key C is what the modify case would write onto the pair.
    f.pressRow(1);
    f.enterKey(67);
    // The spy is cleared, so only signals sent during the failing action are counted.
    f.changed->clear();
    {
        // FileSizeLimit lives only inside this block, so the checks after it read the files
        // normally.
        FileSizeLimit full(64);
        if (action == QLatin1String("modify"))
            f.click("pushButton_ModifyMacro");
        else if (action == QLatin1String("delete"))
            emit f.page->shownEventRows().at(1)->sigDeleteKeyAndMouseEvent();
        else
            f.click(action == QLatin1String("up") ? "pushButton_MoveUp" : "pushButton_MoveDown");
    }
    // All four actions show the same notice when their write fails.
    QCOMPARE(f.lastToast(), QStringLiteral("Modify failed"));
    QCOMPARE(f.changed->count(), 0);
    QCOMPARE(readFile(QString::fromLocal8Bit(f.libraryPath)), libraryBefore);
    QCOMPARE(f.libraryTexts("1"), before);
    f.verifyRowsMatchLibrary("1");
    // 0 + 20 + 10 + 30 = 60: the rows went back to their delays from before the action.
    QCOMPARE(f.page->totalDelayMs(), 60);
}

void MacroFilesTest::writesAreWholeOrNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("success");
    QTest::newRow("insert") << "insert" << "Insert successful";
    QTest::newRow("clear") << "clear" << "Clear record macro successful";
    QTest::newRow("export") << "export" << "Export macro successful";
    QTest::newRow("modify a pair's key") << "modify" << "Modify successful";
}

// An operation that took several saves left the macro deleted, an export
// file without the macro, or a press of the new key with a release of the
// old one (a key held for good when played), when a later save failed.
void MacroFilesTest::writesAreWholeOrNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, success);
    Fixture f;
    f.addMacro("1", "Combo",
               {makeEvent("aaaaaaaaaaaaaaaa", "0", "key", "4", "A", "down"),
                makeEvent("aaaaaaaaaaaaaaaa", "10", "key", "4", "A", "up")});
    f.addMacro("2", "Other");
    f.page->reloadMacroList();
    const QString library = QString::fromLocal8Bit(f.libraryPath);
    const QByteArray before = readFile(library);
    f.exportFolder = f.dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(f.exportFolder));
    const QString exported = f.exportFolder + QStringLiteral("/Combo.xml");
    // Row 0 is selected and key B is caught, so insert and modify have both a position and a key.
    f.pressRow(0);
    f.enterKey(0x42);
    {
        // Inside this block only the first save reaches its file; any later save is abandoned.
        OnlyFirstSave once;
        if (action == QLatin1String("insert"))
            f.click("pushButton_InsertMacro");
        else if (action == QLatin1String("clear"))
            f.click("pushButton_ClearMacroLst");
        else if (action == QLatin1String("modify"))
            f.click("pushButton_ModifyMacro");
        else
            f.page->onExportMacroChildList(QStringLiteral("1"), QStringLiteral("Combo"));
    }
    // On failure, the library must match its earlier bytes and no export file may exist.
    if (f.lastToast() != success) {
        QCOMPARE(readFile(library), before);
        QVERIFY(!QFileInfo::exists(exported));
        return;
    }
    // A successful export leaves the library as it was and writes a file holding macro 1 alone,
    // with both its events.
    if (action == QLatin1String("export")) {
        QCOMPARE(readFile(library), before);
        const xmlNodeMap nodes = f.store.SelectAllNodes(exported.toLocal8Bit());
        QCOMPARE(int(nodes.size()), 1);
        QList<macroEventInfo> events;
        f.store.SelectAll(exported.toLocal8Bit(), "1", QByteArray(), events);
        QCOMPARE(events.size(), 2);
        return;
    }
    // The other macro survives whichever action ran.
    QCOMPARE(int(f.store.SelectAllNodes(f.libraryPath).size()), 2);
    if (action == QLatin1String("modify"))
        QCOMPARE(f.libraryTexts("1"), (QStringList{"key 5 B down 0", "key 5 B up 10"}));
    else
        QCOMPARE(f.library("1").size(), action == QLatin1String("insert") ? 4 : 0);
    f.verifyRowsMatchLibrary("1");
}

QTEST_MAIN(MacroFilesTest)
#include "test_macropage_files.moc"
