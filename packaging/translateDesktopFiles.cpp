// Writes the menu entry and the AppStream file with their texts translated
// from the program's catalogues (the compiled translation/*.qm), so the menu
// and software centres speak the languages the program speaks.
//   quorix_desktop_translate --desktop <in> <out> --metainfo <in> <out> <catalogue.qm>...
// The source texts stay as they are; each catalogue adds, after each
// translated key or element, its language's line: "Key[ru]=..." in the menu
// entry, <summary xml:lang="ru"> and <p xml:lang="ru"> in the AppStream file.
// A catalogue without a language, a text not listed in desktopTexts.h or a
// file that cannot be read or written stops the build, and neither file is
// written.

#include "desktopTexts.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Catalogue {
    QString language;
    std::unique_ptr<QTranslator> translator;
};

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "quorix_desktop_translate: %s\n", qPrintable(why));
    std::exit(1);
}

bool listed(const QString& text)
{
    for (const char* t : desktopTexts::texts) {
        if (text == QLatin1String(t))
            return true;
    }
    return false;
}

// Each catalogue's translation of a listed text, skipping those that give the
// source back (the English catalogue) or nothing.
QList<QPair<QString, QString>> translations(const std::vector<Catalogue>& catalogues, const QString& text)
{
    if (!listed(text))
        fail(QStringLiteral("\"%1\" is not a text of desktopTexts.h, so no catalogue translates it").arg(text));
    QList<QPair<QString, QString>> result;
    const QByteArray source = text.toUtf8();
    for (const Catalogue& c : catalogues) {
        const QString translated = c.translator->translate(desktopTexts::context, source.constData());
        if (!translated.isEmpty() && translated != text)
            result.append({c.language, translated});
    }
    return result;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void writeFile(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QStringList linesOf(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A localestring value: a line break or a backslash cannot be written as is.
QString desktopValue(const QString& text)
{
    QString v = text;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return v;
}

QStringList translateDesktop(const std::vector<Catalogue>& catalogues, const QString& in)
{
    static const QRegularExpression translatable(QStringLiteral("^(GenericName|Comment|Keywords)=(.*)$"));
    QStringList result;
    for (const QString& line : linesOf(readFile(in))) {
        result << line;
        const QRegularExpressionMatch m = translatable.match(line);
        if (!m.hasMatch())
            continue;
        for (const auto& t : translations(catalogues, m.captured(2)))
            result << QStringLiteral("%1[%2]=%3").arg(m.captured(1), t.first, desktopValue(t.second));
    }
    return result;
}

QStringList translateMetainfo(const std::vector<Catalogue>& catalogues, const QString& in)
{
    static const QRegularExpression summary(QStringLiteral("^(\\s*)<summary>([^<]*)</summary>\\s*$"));
    static const QRegularExpression paragraphStart(QStringLiteral("^(\\s*)<p>\\s*$"));
    const QStringList lines = linesOf(readFile(in));
    QStringList result;
    for (int i = 0; i < lines.size(); ++i) {
        result << lines[i];
        QString indent, element, text;
        if (const QRegularExpressionMatch m = summary.match(lines[i]); m.hasMatch()) {
            indent = m.captured(1);
            element = QStringLiteral("summary");
            text = m.captured(2).trimmed();
        } else if (const QRegularExpressionMatch p = paragraphStart.match(lines[i]); p.hasMatch()) {
            // A paragraph spread over lines, read as the one text it is.
            indent = p.captured(1);
            element = QStringLiteral("p");
            QStringList words;
            while (++i < lines.size() && lines[i].trimmed() != QLatin1String("</p>")) {
                result << lines[i];
                words << lines[i].trimmed();
            }
            if (i == lines.size())
                fail(QStringLiteral("%1: a paragraph without its </p>").arg(in));
            result << lines[i];
            text = words.join(QLatin1Char(' '));
        } else {
            continue;
        }
        for (const auto& t : translations(catalogues, text))
            result << QStringLiteral("%1<%2 xml:lang=\"%3\">%4</%2>").arg(indent, element, t.first, t.second.toHtmlEscaped());
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 6 || args[0] != QLatin1String("--desktop") || args[3] != QLatin1String("--metainfo"))
        fail(QStringLiteral("usage: quorix_desktop_translate --desktop <in> <out> --metainfo <in> <out> <catalogue.qm>..."));
    std::vector<Catalogue> catalogues;
    for (const QString& path : args.mid(6)) {
        Catalogue c{QString(), std::make_unique<QTranslator>()};
        if (!c.translator->load(path))
            fail(QStringLiteral("cannot load the catalogue %1").arg(path));
        c.language = c.translator->language();
        if (c.language.isEmpty())
            fail(QStringLiteral("the catalogue %1 names no language").arg(path));
        catalogues.push_back(std::move(c));
    }
    // Both are made before either is written: a fault in one leaves neither.
    const QStringList desktop = translateDesktop(catalogues, args[1]);
    const QStringList metainfo = translateMetainfo(catalogues, args[4]);
    writeFile(args[2], desktop);
    writeFile(args[5], metainfo);
    return 0;
}
