// The translation sources: the checker finds each kind of fault, and every
// shipped .ts file, brought up to date with the code first, has none, so a
// text added anywhere without its translations fails here.
#include "tsCheck.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeTs(const QTemporaryDir& dir, const QString& name, const QString& messages)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                           "<TS version=\"2.1\" language=\"es\">\n<context>\n    <name>Ctx</name>\n%1</context>\n</TS>\n")
                .arg(messages)
                .toUtf8());
    return path;
}

QString message(const QString& source, const QString& translation)
{
    return QStringLiteral("    <message>\n        <source>%1</source>\n        %2\n    </message>\n").arg(source, translation);
}

struct FaultCase {
    const char* name;
    const char* source;
    const char* translation;
    const char* expected; // a part of the one problem line
};

class TsFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TsFault, IsReportedOnceWithItsContextAndSource)
{
    QTemporaryDir dir;
    const FaultCase& c = GetParam();
    const QString path = writeTs(dir, QStringLiteral("Spanish.ts"),
                                 message(QStringLiteral("Fine"), QStringLiteral("<translation>Bien</translation>"))
                                     + message(QString::fromUtf8(c.source), QString::fromUtf8(c.translation)));
    const QStringList found = tsCheck::problems(path);
    ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
    EXPECT_TRUE(found.first().startsWith(QStringLiteral("Spanish.ts: Ctx: \"")));
    EXPECT_TRUE(found.first().contains(QString::fromUtf8(c.expected))) << found.first().toStdString();
}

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
                  "accelerators differ: Q / S"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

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
    EXPECT_TRUE(tsCheck::problems(path).isEmpty()) << tsCheck::problems(path).join('\n').toStdString();
}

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

// The shipped files, each first updated from the code into a copy: a text of
// the code that the file lacks comes back unfinished and fails here.
TEST(ShippedTranslations, EveryTextOfTheCodeIsTranslatedInEveryLanguage)
{
    const QDir source(QStringLiteral(QUORIX_SOURCE_DIR));
    const QStringList files = QDir(source.filePath(QStringLiteral("translation")))
                                  .entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files, QStringList({"Arabic.ts", "English.ts", "Japanese.ts", "Korean.ts", "Russian.ts", "Spanish.ts",
                                  "Zh_SM.ts", "Zh_TR.ts"}));
    QTemporaryDir dir;
    QStringList copies;
    for (const QString& f : files) {
        ASSERT_TRUE(QFile::copy(source.filePath(QStringLiteral("translation/") + f), dir.filePath(f)));
        copies << dir.filePath(f);
    }
    QProcess lupdate;
    lupdate.setWorkingDirectory(source.path());
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(QUORIX_LUPDATE),
                  QStringList{"-silent", "-no-obsolete", "-locations", "none", "app", "core", "ui", "packaging", "-ts"} + copies);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

    QStringList found;
    for (const QString& c : copies)
        found += tsCheck::problems(c);
    EXPECT_TRUE(found.isEmpty()) << found.size() << " entries to mend (list them with ts_check):\n"
                                 << found.join('\n').toStdString();
}

} // namespace
