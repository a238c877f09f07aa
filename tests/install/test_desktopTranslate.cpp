// The build's translator of the menu entry and the AppStream file: what a
// catalogue translates is added for its language, read back unchanged even
// where it holds XML's own characters; a text the catalogues do not list, a
// catalogue without a language or a broken file stops the build and writes
// nothing.

#include "testSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

const char* const kSummary = "Configure the keys and lighting of RGB gaming keyboards";

// Each test gets its own temporary folder, removed with the fixture; the inputs, the compiled
// catalogues and the translator's two outputs are all written there under fixed names.
class DesktopTranslate : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A short write fails here as well as a failed open. The failure ends only this helper, so
        // the calling test goes on.
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // A catalogue compiled from a .ts with these DesktopEntry messages.
    QString catalogue(const QString& name, const QString& language, const QList<QPair<QString, QString>>& messages)
    {
        // With an empty language the attribute is left out entirely, which gives the catalogue
        // without a language that one refusal case needs.
        QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\"%1>\n"
                                    "<context>\n<name>DesktopEntry</name>\n")
                         .arg(language.isEmpty() ? QString() : QStringLiteral(" language=\"%1\"").arg(language));
        // Both texts are escaped for the .ts, so "&" is stored as "&amp;". lrelease then keeps the
        // plain character, and the translator must escape it again itself.
        for (const auto& m : messages)
            ts += QStringLiteral("<message><source>%1</source><translation>%2</translation></message>\n")
                      .arg(m.first.toHtmlEscaped(), m.second.toHtmlEscaped());
        ts += QStringLiteral("</context>\n</TS>\n");
        write(name + QStringLiteral(".ts"), ts.toUtf8());
        QProcess lrelease;
        lrelease.start(QStringLiteral(QUORIX_LRELEASE),
                       {QStringLiteral("-silent"), path(name + QStringLiteral(".ts")), QStringLiteral("-qm"),
                        path(name + QStringLiteral(".qm"))});
        // This is an EXPECT because the helper returns a value. The .qm path is returned even if
        // lrelease failed, and the translator's run then shows the fault.
        EXPECT_TRUE(lrelease.waitForFinished(60000) && lrelease.exitCode() == 0);
        return path(name + QStringLiteral(".qm"));
    }

    // Runs the translator on desktop.in and metainfo.in; its exit code.
    int translate(const QStringList& catalogues)
    {
        QProcess tool;
        // Standard error is merged into m_output, so a refusal's message is caught by the check
        // that a reason was given.
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(QUORIX_DESKTOP_TRANSLATE),
                   QStringList{QStringLiteral("--desktop"), path(QStringLiteral("desktop.in")), path(QStringLiteral("out.desktop")),
                               QStringLiteral("--metainfo"), path(QStringLiteral("metainfo.in")), path(QStringLiteral("out.xml"))}
                       + catalogues);
        // A run that does not finish within the minute returns -1. The refusal test counts that as
        // a nonzero exit like any other.
        if (!tool.waitForFinished(60000))
            return -1;
        m_output = tool.readAll();
        return tool.exitCode();
    }

    QTemporaryDir m_dir;
    QByteArray m_output;
};

// The comment is pasted in unescaped, so a caller can append whole lines after it. The expected
// output uses this to add its Comment[fr] line.
QByteArray desktopWith(const char* comment)
{
    return QByteArray("[Desktop Entry]\nType=Application\nName=Quorix\nComment=") + comment + "\nExec=quorix\n";
}

QByteArray metainfoWith(const char* summary, const char* paragraph)
{
    // The summary and the paragraph go in raw, which lets a case pass a fragment that breaks the
    // XML.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<component>\n  <summary>") + summary
           + "</summary>\n  <description>\n    <p>\n" + paragraph + "\n    </p>\n  </description>\n</component>\n";
}

// The paragraph of the shipped file, spread over lines as it is there.
const char* const kParagraph =
    "      Quorix configures a family of USB RGB gaming keyboards and runs their key\n"
    "      functions and lighting from the tray: remaps, key combinations, macros,\n"
    "      media and mouse keys, typed text, profile switching and program launch,\n"
    "      thirteen keyboard and five side-light effects, and per-keyboard profiles.";

// Each element of the AppStream file with its language: "summary[fr]" -> text.
QMap<QString, QString> elements(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> found;
    QXmlStreamReader xml(&f);
    // readNextStartElement returns false at an end element. The atEnd test keeps the walk going,
    // so nested elements such as each p inside description are still reached.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && (xml.name() == QLatin1String("summary") || xml.name() == QLatin1String("p"))) {
            // An element without xml:lang gives an empty bracket, so the untranslated summary is
            // keyed "summary[]".
            const QString key = xml.name() + QLatin1Char('[') + xml.attributes().value(QStringLiteral("xml:lang")) + QLatin1Char(']');
            // simplified collapses the paragraph's line breaks and indentation, so it compares
            // with kParagraph simplified.
            found.insert(key, xml.readElementText().simplified());
        }
        if (xml.hasError())
            return {{QStringLiteral("error"), xml.errorString()}};
    }
    return found;
}

TEST_F(DesktopTranslate, EachCatalogueAddsItsLanguageAndTheSourcesStay)
{
    write(QStringLiteral("desktop.in"), desktopWith("Configure the keys and lighting of Quorix RGB gaming keyboards"));
    write(QStringLiteral("metainfo.in"), metainfoWith(kSummary, kParagraph));
    // The catalogue's source is the whitespace-collapsed paragraph, so the translator must match
    // the paragraph by that form and not by its spread-out lines.
    const QString paragraph = QString::fromLatin1(kParagraph).simplified();
    // The translations carry a backslash, &, <, > and a quote, to check that each one is escaped
    // on the way out and read back unchanged.
    const QString fr = catalogue(QStringLiteral("fr"), QStringLiteral("fr"),
        {{QStringLiteral("Configure the keys and lighting of Quorix RGB gaming keyboards"), QStringLiteral("Touches \\ & <lumière>")},
         {QString::fromLatin1(kSummary), QStringLiteral("Claviers \"RGB\" & <jeux>")},
         {paragraph, QStringLiteral("Paragraphe & <suite>")}});
    // The English catalogue gives the sources back: it adds nothing.
    const QString en = catalogue(QStringLiteral("en"), QStringLiteral("en"), {{QString::fromLatin1(kSummary), QString::fromLatin1(kSummary)}});
    ASSERT_EQ(translate({fr, en}), 0) << m_output.constData();

    QFile desktop(path(QStringLiteral("out.desktop")));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    // The desktop file gets Comment[fr] after the source Comment. Only the backslash is doubled
    // ("\" becomes "\\"), while & and < stay as they are. The English catalogue adds no line
    // because its translation equals its source.
    EXPECT_EQ(desktop.readAll(), desktopWith("Configure the keys and lighting of Quorix RGB gaming keyboards\n"
                                             "Comment[fr]=Touches \\\\ & <lumière>"));
    const QMap<QString, QString> xml = elements(path(QStringLiteral("out.xml")));
    // Exactly four entries are expected. Any element in English, or an element dropped, breaks the
    // equality.
    EXPECT_EQ(xml, (QMap<QString, QString>{{QStringLiteral("summary[]"), QString::fromLatin1(kSummary)},
                                           {QStringLiteral("summary[fr]"), QStringLiteral("Claviers \"RGB\" & <jeux>")},
                                           {QStringLiteral("p[]"), paragraph},
                                           {QStringLiteral("p[fr]"), QStringLiteral("Paragraphe & <suite>")}}));
}

struct RefusalCase {
    const char* name;
    QByteArray desktop;
    QByteArray metainfo;
    bool languageless; // the catalogue names no language
};

// This class reuses the fixture's folder, writer and runner while each case comes in as a
// parameter.
class DesktopTranslateRefuses : public DesktopTranslate, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DesktopTranslateRefuses, AndWritesNothing)
{
    const RefusalCase& c = GetParam();
    write(QStringLiteral("desktop.in"), c.desktop);
    write(QStringLiteral("metainfo.in"), c.metainfo);
    // The catalogue translates the summary only, and it names French unless the case wants no
    // language.
    const QString qm = catalogue(QStringLiteral("xx"), c.languageless ? QString() : QStringLiteral("fr"),
                                 {{QString::fromLatin1(kSummary), QStringLiteral("Claviers")}});
    // A refusal must fail the run, leave neither output file behind and print why.
    EXPECT_NE(translate({qm}), 0);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.desktop"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.xml"))));
    EXPECT_FALSE(m_output.isEmpty()) << "no reason given";
}

// These are defined above the instantiation because namespace-scope objects of one file are
// initialized in the order they appear.
const QByteArray kGoodDesktop = desktopWith("Configure the keys and lighting of Quorix RGB gaming keyboards");
const QByteArray kGoodMetainfo = metainfoWith(kSummary, kParagraph);

INSTANTIATE_TEST_SUITE_P(
    Faults, DesktopTranslateRefuses,
    ::testing::Values(RefusalCase{"menuTextNotInTheCatalogues", desktopWith("Configure the keys of keyboards"), kGoodMetainfo, false},
                      RefusalCase{"summaryNotInTheCatalogues", kGoodDesktop, metainfoWith("Another summary", kParagraph), false},
                      RefusalCase{"paragraphChanged", kGoodDesktop, metainfoWith(kSummary, "      Quorix does things."), false},
                      RefusalCase{"paragraphNeverClosed", kGoodDesktop,
                                  "<component>\n  <description>\n    <p>\n      Quorix\n  </description>\n</component>\n", false},
                      RefusalCase{"catalogueWithoutLanguage", kGoodDesktop, kGoodMetainfo, true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
