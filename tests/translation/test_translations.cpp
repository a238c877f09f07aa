// The translation sources: the checker finds each kind of fault, and every
// shipped .ts file, brought up to date with the code first, has none, so a
// text added anywhere without its translations fails here.
#include "tsCheck.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a minimal TS 2.1 catalogue into the temporary directory and returns its path. The
// language goes into the TS element's language attribute, and the contexts text is pasted in
// unescaped, so callers write already-escaped XML, such as "&amp;" for an ampersand.
QString writeCatalogue(const QTemporaryDir& dir, const QString& name, const QString& language, const QString& contexts)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                           "<TS version=\"2.1\" language=\"%1\">\n%2</TS>\n")
                .arg(language, contexts)
                .toUtf8());
    return path;
}

// Wraps message elements in a context element with the given name; the checker reports this name
// as the second field of each line.
QString context(const QString& name, const QString& messages)
{
    return QStringLiteral("<context>\n    <name>%1</name>\n%2</context>\n").arg(name, messages);
}

// Every message lands in one context named "Ctx". The default language "es" is left-to-right, so
// the right-to-left rule stays off unless a caller passes another language.
QString writeTs(const QTemporaryDir& dir, const QString& name, const QString& messages,
                const QString& language = QStringLiteral("es"))
{
    return writeCatalogue(dir, name, language, context(QStringLiteral("Ctx"), messages));
}

// The translation argument is the whole translation element, not its text. A case can therefore
// give it a type attribute, or pass an empty string to leave the element out.
QString message(const QString& source, const QString& translation)
{
    return QStringLiteral("    <message>\n        <source>%1</source>\n        %2\n    </message>\n").arg(source, translation);
}

// One message with a single fault, and a piece of the line the checker must give for it.
struct FaultCase {
    const char* name;
    const char* source;
    const char* translation;
    const char* expected; // a part of the one problem line
};

class TsFault : public ::testing::TestWithParam<FaultCase> {};

// A correct "Fine" entry comes before the faulty one, so a count of exactly one shows that only
// the bad entry was flagged and that reading went on past the good one.
TEST_P(TsFault, IsReportedOnceWithItsContextAndSource)
{
    QTemporaryDir dir;
    const FaultCase& c = GetParam();
    const QString path = writeTs(dir, QStringLiteral("Spanish.ts"),
                                 message(QStringLiteral("Fine"), QStringLiteral("<translation>Bien</translation>"))
                                     + message(QString::fromUtf8(c.source), QString::fromUtf8(c.translation)));
    const QStringList found = tsCheck::problems(path);
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    // Each line begins with the file name, then the context, then the quoted source.
    EXPECT_TRUE(found.first().startsWith(QStringLiteral("Spanish.ts: Ctx: \"")));
    EXPECT_TRUE(found.first().contains(QString::fromUtf8(c.expected))) << found.first().toStdString();
}

// Traces: "vanished" is reported as "obsolete" because check() treats both types alike. An empty
// translation argument gives "none", a message with no translation element. "Export %1" against
// "Exportar" gives "%1 / " with nothing after the slash. "%1/%1.xml" reduces to the single "%1",
// so it differs from "%1,%2". "&amp;Q" is read as "&Q", giving accelerator Q. The lambda names
// each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Faults, TsFault,
    ::testing::Values(
        FaultCase{"unfinished", "Add", "<translation type=\"unfinished\"></translation>", "unfinished"},
        FaultCase{"unfinishedWithText", "Add", "<translation type=\"unfinished\">Añadir</translation>", "unfinished"},
        FaultCase{"obsolete", "Add", "<translation type=\"obsolete\">Añadir</translation>", "obsolete"},
        FaultCase{"vanished", "Add", "<translation type=\"vanished\">Añadir</translation>", "obsolete"},
        FaultCase{"empty", "Add", "<translation></translation>", "empty translation"},
        FaultCase{"none", "Add", "", "no translation element"},
        FaultCase{"lostPlaceholder", "Export %1", "<translation>Exportar</translation>", "placeholders differ: %1 / "},
        FaultCase{"wrongPlaceholder", "%1/%2.xml", "<translation>%1/%1.xml</translation>", "placeholders differ"},
        FaultCase{"lostAccelerator", "Quit(&amp;Q)", "<translation>Salir</translation>", "accelerators differ: Q / "},
        FaultCase{"otherAccelerator", "Quit(&amp;Q)", "<translation>Salir(&amp;S)</translation>",
                  "accelerators differ: Q / S"},
        FaultCase{"lostFilePatterns", "Macro files(*.xml)", "<translation>Archivos de macro</translation>",
                  "file patterns differ: *.xml / "},
        // The dialogs read the patterns only from parentheses that end the text.
        FaultCase{"filePatternsNotAtTheEnd", "Macro files(*.xml)",
                  "<translation>Archivos de macro \u2066(*.xml)\u2069</translation>", "file patterns differ: *.xml / "}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// These pass: "%2: %1" has the same sorted set of placeholders as "%1 of %2", "&&" is a literal
// ampersand rather than an accelerator, and the rich text repeats "%1", which counts once in each
// text.
TEST(TsCheck, KeptPlaceholdersAndAcceleratorsAndReorderingPass)
{
    QTemporaryDir dir;
    const QString path = writeTs(
        dir, QStringLiteral("Spanish.ts"),
        message(QStringLiteral("%1 of %2"), QStringLiteral("<translation>%2: %1</translation>"))
            + message(QStringLiteral("Quit(&amp;Q)"), QStringLiteral("<translation>Salir(&amp;Q)</translation>"))
            + message(QStringLiteral("Save &amp;&amp; close"), QStringLiteral("<translation>Guardar y cerrar</translation>"))
            + message(QStringLiteral("&lt;a href=\"x|%1|\"&gt;%1&lt;/a&gt;"),
                      QStringLiteral("<translation>&lt;a href=\"x|%1|\"&gt;%1&lt;/a&gt;</translation>")));
    // The second call only builds the failure message.
    EXPECT_TRUE(tsCheck::problems(path).isEmpty()) << tsCheck::problems(path).join('\n').toStdString();
}

// A text, and the runs unisolatedLeftToRightRuns must return for it.
struct RunCase {
    const char* name;
    const char* text;
    const char* runs; // the unisolated runs, joined by '|'
};

class LeftToRightRuns : public ::testing::TestWithParam<RunCase> {};

// Joining with '|' turns an empty result into an empty string, which the cases without faults
// expect.
TEST_P(LeftToRightRuns, AreFoundWhereNoIsolateHoldsThem)
{
    const RunCase& c = GetParam();
    EXPECT_EQ(tsCheck::unisolatedLeftToRightRuns(QString::fromUtf8(c.text)).join(QLatin1Char('|')),
              QString::fromUtf8(c.runs));
}

// Traces: in "slashLeftOutside" the slash before U+2066 is not isolated, so the whole run is
// reported with the isolate controls dropped. In "filterIsolatedToTheEnd" the unclosed U+2066
// holds up to the end. In "keyBeforeTheSentencesColon" the trailing U+2069 and ':' are trimmed
// from the run's end, so only "Win" is judged. An isolate opened with U+2067 holds nothing, and in
// "numbersAndPlaceholders" no character has direction L.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeftToRightRuns,
    ::testing::Values(
        RunCase{"barePath", "مسار التطبيق: /usr/bin/example-game", "/usr/bin/example-game"},
        RunCase{"isolatedPath", "مسار التطبيق: \u2066/usr/bin/example-game\u2069", ""},
        RunCase{"slashLeftOutside", "مسار التطبيق: /\u2066usr/bin/example-game\u2069", "/usr/bin/example-game"},
        RunCase{"bareFilter", "ملفات الماكرو(*.xml)", "(*.xml)"},
        RunCase{"filterIsolatedToTheEnd", "ملفات الماكرو \u2066(*.xml)", ""},
        RunCase{"bareAccelerator", "تصغير(&N)", "(&N)"},
        RunCase{"keyBeforeTheSentencesColon", "عند تفعيل قفل مفتاح \u2066Win\u2069:", ""},
        RunCase{"bareKeyBeforeTheSentencesColon", "عند تفعيل قفل مفتاح Win:", "Win"},
        RunCase{"oneOfTwoKeys", "تعطيل ALT+F4 و \u2066Esc\u2069", "ALT+F4"},
        RunCase{"firstStrongIsolate", "يمسح \u2068Esc\u2069 التحديد", ""},
        RunCase{"rightToLeftIsolateHoldsNone", "يمسح \u2067Esc\u2069 التحديد", "Esc"},
        RunCase{"closedIsolateEndsItsHold", "\u2066Esc\u2069 Tab يمسح", "Tab"},
        RunCase{"numbersAndPlaceholders", "الحد الأقصى %1 بايت، 1، 2، 3...", ""},
        RunCase{"noRightToLeftLetters", "Quorix RGB", ""}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The rule holds in right-to-left catalogues only, and not for keyword lists
// or rich text.
TEST(TsCheck, RightToLeftCataloguesIsolateTheirLeftToRightRuns)
{
    QTemporaryDir dir;
    // The same four messages go into an Arabic and a Spanish catalogue. In Arabic only the bare
    // path is reported: the filter is isolated up to the end, the source "keyboard;RGB;" ends with
    // ';', and the last translation decodes to text containing '<'.
    const QString messages =
        message(QStringLiteral("App path：/usr/bin/example-game"),
                QStringLiteral("<translation>مسار التطبيق: /usr/bin/example-game</translation>"))
        + message(QStringLiteral("Macro files(*.xml)"), QStringLiteral("<translation>ملفات الماكرو \u2066(*.xml)</translation>"))
        + message(QStringLiteral("keyboard;RGB;"), QStringLiteral("<translation>لوحة المفاتيح;RGB;</translation>"))
        + message(QStringLiteral("&lt;b&gt;Win&lt;/b&gt;"), QStringLiteral("<translation>&lt;b&gt;مفتاح Win&lt;/b&gt;</translation>"));
    // Language "ar" makes QLocale report right-to-left, which turns the run rule on.
    const QStringList arabic = tsCheck::problems(writeTs(dir, QStringLiteral("Arabic.ts"), messages, QStringLiteral("ar")));
    ASSERT_EQ(arabic.size(), 1) << arabic.join('\n').toStdString();
    EXPECT_EQ(arabic.first(), QStringLiteral("Arabic.ts: Ctx: \"App path：/usr/bin/example-game\": left-to-right run not "
                                             "isolated (U+2066 ... U+2069): \"/usr/bin/example-game\""));
    // The default "es" turns the rule off, and none of these messages has any other fault.
    EXPECT_TRUE(tsCheck::problems(writeTs(dir, QStringLiteral("Spanish.ts"), messages)).isEmpty());
}

// A reference catalogue (English) and a translation of it with one context
// that holds a menu's entries and one that holds another page's.
class TsWording : public ::testing::Test
{
protected:
    // The reference holds what the program shows. "key combination" is shown with a capital, the
    // "%1 MS" entry starts with an abbreviation that decides no case, and "Profile name" and
    // "Profile Name" read alike once case is folded.
    QString reference()
    {
        return writeCatalogue(
            dir, QStringLiteral("English.ts"), QStringLiteral("en"),
            context(QStringLiteral("Menu"),
                    message(QStringLiteral("key combination"), QStringLiteral("<translation>Key combination</translation>"))
                        + message(QStringLiteral("Shortcuts"), QStringLiteral("<translation>Shortcuts</translation>"))
                        + message(QStringLiteral("%1 MS"), QStringLiteral("<translation>%1 MS</translation>"))
                        + message(QStringLiteral("Profile name"), QStringLiteral("<translation>Profile name</translation>"))
                        + message(QStringLiteral("Profile Name"), QStringLiteral("<translation>Profile Name</translation>")))
                + context(QStringLiteral("Page"),
                          message(QStringLiteral("Shortcuts"), QStringLiteral("<translation>Shortcuts</translation>"))));
    }
    QString translation(const QString& combination, const QString& shortcuts)
    {
        // Only the two Menu entries under test vary. The "Page" context reuses Menu's first
        // wording so that a look-alike across contexts can be shown to pass.
        return writeCatalogue(
            dir, QStringLiteral("Russian.ts"), QStringLiteral("ru"),
            context(QStringLiteral("Menu"),
                    message(QStringLiteral("key combination"), QStringLiteral("<translation>%1</translation>").arg(combination))
                        + message(QStringLiteral("Shortcuts"), QStringLiteral("<translation>%1</translation>").arg(shortcuts))
                        + message(QStringLiteral("%1 MS"), QStringLiteral("<translation>%1 мс</translation>"))
                        + message(QStringLiteral("Profile name"), QStringLiteral("<translation>Имя профиля</translation>"))
                        + message(QStringLiteral("Profile Name"), QStringLiteral("<translation>Имя профиля</translation>"))
                        // Not in the reference: its source is what the program shows.
                        + message(QStringLiteral("Save"), QStringLiteral("<translation>сохранить</translation>"))
                        + message(QStringLiteral("Copy"), QStringLiteral("<translation>コピー</translation>")))
                + context(QStringLiteral("Page"),
                          message(QStringLiteral("Shortcuts"), QStringLiteral("<translation>сочетание клавиш</translation>"))));
    }
    // Both catalogues are written into this one directory under different names, and it lives as
    // long as the fixture.
    QTemporaryDir dir;
};

// Traces: the small first letter of "key combination" clashes with the reference's "Key
// combination". "Сочетания клавиш" loses case and each long word's last letter, which turns it
// into the same reading as Menu's "сочетание клавиш", while "Shortcuts" and "Key combination" read
// differently, so the later entry is reported. "Save" is missing from the reference and is judged
// against its own source. "%1 MS", the two profile entries and the uncased "Copy" all pass. Page's
// "Shortcuts" has a small letter but is not compared with Menu's entries.
TEST_F(TsWording, CaseAndLookAlikeEntriesOfOneContextAreFaults)
{
    const QStringList found = tsCheck::wordingProblems(translation(QStringLiteral("сочетание клавиш"),
                                                                   QStringLiteral("Сочетания клавиш")),
                                                       reference());
    EXPECT_EQ(found.join('\n').toStdString(),
              QStringLiteral("Russian.ts: Menu: \"key combination\": starts with a small letter, \"Key combination\" "
                             "with a capital one\n"
                             "Russian.ts: Menu: \"Shortcuts\": \"Сочетания клавиш\" reads like \"сочетание клавиш\" of "
                             "\"key combination\"\n"
                             "Russian.ts: Menu: \"Save\": starts with a small letter, \"Save\" with a capital one\n"
                             "Russian.ts: Page: \"Shortcuts\": starts with a small letter, \"Shortcuts\" with a capital one")
                  .toStdString());
}

TEST_F(TsWording, DistinctCapitalisedNamesPass)
{
    const QStringList found = tsCheck::wordingProblems(translation(QStringLiteral("Комбинация клавиш"),
                                                                   QStringLiteral("Горячие клавиши")),
                                                       reference());
    // Only these two entries are checked, because "Save" and Page's "Shortcuts" still give lines.
    EXPECT_EQ(found.filter(QStringLiteral("Menu: \"key")), QStringList());
    EXPECT_EQ(found.filter(QStringLiteral("Menu: \"Shortcuts")), QStringList());
}

// Each failing file gives exactly one line: a missing file cannot be opened, XML cut off inside a
// message is a parse error, and a context with no message is its own fault.
TEST(TsCheck, UnreadableOrEmptyFilesAreFaults)
{
    QTemporaryDir dir;
    EXPECT_EQ(tsCheck::problems(dir.filePath(QStringLiteral("Missing.ts"))).size(), 1);
    QFile broken(dir.filePath(QStringLiteral("Broken.ts")));
    broken.open(QIODevice::WriteOnly);
    broken.write("<TS><context><message>");
    broken.close();
    EXPECT_EQ(tsCheck::problems(broken.fileName()).size(), 1);
    EXPECT_EQ(tsCheck::problems(writeTs(dir, QStringLiteral("Empty.ts"), QString())).size(), 1);
}

// How the program's catalogue target runs lupdate (from CMake).
QStringList lupdateOptions()
{
    // CMake passes the options as one '|'-separated string, which is split back into arguments.
    return QStringLiteral(QUORIX_LUPDATE_OPTIONS).split(QLatin1Char('|'));
}

// Copies each file into the directory under its own file name. If any copy fails the list comes
// back empty, so the caller's size check fails.
QStringList copiesIn(const QTemporaryDir& dir, const QStringList& paths)
{
    QStringList copies;
    for (const QString& p : paths) {
        const QString copy = dir.filePath(QFileInfo(p).fileName());
        if (!QFile::copy(p, copy))
            return {};
        copies << copy;
    }
    return copies;
}

// ASSERT_TRUE needs a void function. On failure it marks the test failed and returns from this
// helper only.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// A tile that words a new kind through a translated() of its own, as the list
// of assigned keys does: the catalogue tool never met that name before, and a
// text given to it went into no catalogue while every check passed.
struct CodeCase {
    // Names the instance.
    const char* name;
    const char* code;     // the body of tile.cpp after its include
    const char* expected; // a part of the one line found
};

class TextsOfTheCode : public ::testing::TestWithParam<CodeCase> {};

// Builds a small tree: a Q_OBJECT class Tile and a tile.cpp made of the case body. The catalogue
// already translates "Held" in context Tile, so only the new text can give a line, either as
// lupdate's message or as an entry lupdate adds unfinished.
TEST_P(TextsOfTheCode, ATextNoCatalogueHoldsIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("src")));
    writeFile(dir.filePath(QStringLiteral("src/tile.h")),
              QStringLiteral("#include <QWidget>\nclass Tile : public QWidget {\n    Q_OBJECT\npublic:\n"
                             "    static QString describe(int kind);\n};\n"));
    writeFile(dir.filePath(QStringLiteral("src/tile.cpp")),
              QStringLiteral("#include \"tile.h\"\n") + QString::fromUtf8(GetParam().code));
    const QString catalogue = writeCatalogue(
        dir, QStringLiteral("Spanish.ts"), QStringLiteral("es"),
        context(QStringLiteral("Tile"), message(QStringLiteral("Held"), QStringLiteral("<translation>Guardado</translation>"))));

    // Runs the lupdate from CMake in the temporary directory, on its relative "src" folder, and
    // updates the catalogue in place.
    QStringList found = tsCheck::updateFromCode(QStringLiteral(QUORIX_LUPDATE), dir.path(), lupdateOptions(),
                                                {QStringLiteral("src")}, {catalogue});
    // lupdate's output and the catalogue's faults together must come to exactly one line.
    found += tsCheck::problems(catalogue);
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found.first().contains(QString::fromUtf8(GetParam().expected))) << found.first().toStdString();
}

// Inside a Tile member the new text is placed in context Tile and comes back unfinished. In
// "outsideAClass" lupdate names tile.cpp:4, the fourth line of the generated file after the
// include, the namespace opener and translated().
INSTANTIATE_TEST_SUITE_P(
    Calls, TextsOfTheCode,
    ::testing::Values(
        CodeCase{"inTheClass",
                 "namespace { QString translated(const char* t) { return QCoreApplication::translate(\"Tile\", t); } }\n"
                 "QString Tile::describe(int kind) { return kind ? translated(\"Held\") : translated(\"A new kind\"); }\n",
                 "Spanish.ts: Tile: \"A new kind\": unfinished"},
        // Outside a class the tool cannot tell the context: it says so.
        CodeCase{"outsideAClass",
                 "namespace {\nQString translated(const char* t) { return QCoreApplication::translate(\"Tile\", t); }\n"
                 "QString loose() { return translated(\"A new kind\"); }\n}\n"
                 "QString Tile::describe(int kind) { return kind ? translated(\"Held\") : loose(); }\n",
                 "tile.cpp:4"}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// The shipped files, each first updated from the code into a copy: a text of
// the code that the file lacks comes back unfinished and fails here.
TEST(ShippedTranslations, EveryTextOfTheCodeIsTranslatedInEveryLanguage)
{
    // The source tree's root comes from CMake.
    const QDir source(QStringLiteral(QUORIX_SOURCE_DIR));
    const QDir folder(source.filePath(QStringLiteral("translation")));
    // The list is sorted by name and compared exactly, so adding or removing a shipped .ts fails
    // until this list is changed to match.
    const QStringList files = folder.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, QStringList({"Arabic.ts", "English.ts", "Japanese.ts", "Korean.ts", "Russian.ts", "Spanish.ts",
                                  "Zh_SM.ts", "Zh_TR.ts"}));
    QTemporaryDir dir;
    QStringList shipped;
    for (const QString& f : files)
        shipped << folder.filePath(f);
    // Updating copies leaves the shipped files untouched; the size check catches a failed copy.
    const QStringList copies = copiesIn(dir, shipped);
    ASSERT_EQ(copies.size(), files.size());

    // The folders lupdate scans come from CMake as one '|'-separated string, the same way the
    // options do.
    QStringList found = tsCheck::updateFromCode(QStringLiteral(QUORIX_LUPDATE), source.path(), lupdateOptions(),
                                                QStringLiteral(QUORIX_LUPDATE_FOLDERS).split(QLatin1Char('|')), copies);
    // Wording is compared with the updated English copy, not the shipped one. For English.ts
    // itself, each entry's shown text is its own translation.
    for (const QString& c : copies)
        found += tsCheck::problems(c) + tsCheck::wordingProblems(c, dir.filePath(QStringLiteral("English.ts")));
    // The count comes first, then every line.
    EXPECT_TRUE(found.isEmpty()) << found.size() << " entries to mend (list them with ts_check):\n"
                                 << found.join('\n').toStdString();
}

} // namespace
