// The copyright file shipped with the program must name every file of another
// project that is compiled into the program (its Qt resources) or installed
// beside it, with the file's copyright and licence, and the licence's full
// text; and it must name nothing that is no longer built in or shipped.
// A file is another project's when it comes from neither the source tree nor
// the build tree (the build writes only what our own generators draw).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// The key layouts' resources are a static library, registered on demand.
static void registerKeyLayoutResources()
{
    Q_INIT_RESOURCE(keyboardLayouts);
}

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One paragraph of a machine-readable copyright file: its fields, the
// continuation lines of a field joined to it by newlines.
using Paragraph = QMap<QString, QString>;

QVector<Paragraph> paragraphs(const QByteArray& text)
{
    QVector<Paragraph> result;
    Paragraph current;
    QString field;
    for (const QString& line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            if (!current.isEmpty())
                result.append(current);
            current.clear();
            field.clear();
        } else if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) {
            if (!field.isEmpty())
                current[field] += QLatin1Char('\n') + line.trimmed();
        } else {
            const int colon = line.indexOf(QLatin1Char(':'));
            field = line.left(colon);
            current.insert(field, line.mid(colon + 1).trimmed());
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

struct Copyright {
    QVector<Paragraph> files;          // the Files paragraphs but the one for "*"
    QMap<QString, QString> licenceTexts; // stand-alone License paragraphs: name -> text
};

Copyright readCopyright(const QByteArray& text)
{
    Copyright c;
    for (const Paragraph& p : paragraphs(text)) {
        if (p.contains(QStringLiteral("Files"))) {
            if (p.value(QStringLiteral("Files")) != QLatin1String("*"))
                c.files.append(p);
        } else if (p.contains(QStringLiteral("License")) && !p.contains(QStringLiteral("Format"))) {
            const QString licence = p.value(QStringLiteral("License"));
            c.licenceTexts.insert(licence.section(QLatin1Char('\n'), 0, 0), licence.section(QLatin1Char('\n'), 1));
        }
    }
    return c;
}

// The Files paragraph whose patterns name `name`, or null.
const Paragraph* filesParagraph(const Copyright& c, const QString& name)
{
    for (const Paragraph& p : c.files) {
        for (const QString& pattern : p.value(QStringLiteral("Files")).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            const QRegularExpression re(QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(pattern)));
            if (re.match(name).hasMatch())
                return &p;
        }
    }
    return nullptr;
}

bool inside(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return path.startsWith(canonicalFolder + QLatin1Char('/'));
}

bool ours(const QString& canonicalPath)
{
    return inside(canonicalPath, QStringLiteral(QUORIX_SOURCE_DIR)) || inside(canonicalPath, QStringLiteral(QUORIX_BINARY_DIR));
}

// Resource path (":/images/x") -> the file compiled in under it, from the
// resource files the program compiles.
QMap<QString, QString> compiledResources()
{
    QMap<QString, QString> result;
    for (const QString& qrc : QStringLiteral(QUORIX_COMPILED_RESOURCES).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QXmlStreamReader xml(readAll(qrc));
        EXPECT_FALSE(xml.atEnd()) << "cannot read " << qrc.toStdString();
        QString prefix;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                prefix = xml.attributes().value(QStringLiteral("prefix")).toString();
                if (!prefix.endsWith(QLatin1Char('/')))
                    prefix += QLatin1Char('/');
            } else if (xml.name() == QLatin1String("file")) {
                const QString alias = xml.attributes().value(QStringLiteral("alias")).toString();
                const QString path = xml.readElementText();
                const QString source = QFileInfo(QFileInfo(qrc).dir(), path).canonicalFilePath();
                EXPECT_FALSE(source.isEmpty()) << qrc.toStdString() << " names a missing file " << path.toStdString();
                result.insert(QLatin1Char(':') + prefix + (alias.isEmpty() ? path : alias), source);
            }
        }
        EXPECT_FALSE(xml.hasError()) << qrc.toStdString() << ": " << xml.errorString().toStdString();
    }
    return result;
}

// Installed name (below the prefix) -> the file installed under it, from the
// build's install scripts.
QMap<QString, QString> installedFiles()
{
    QMap<QString, QString> result;
    const QRegularExpression rule(QStringLiteral("file\\(INSTALL DESTINATION \"\\$\\{CMAKE_INSTALL_PREFIX\\}/([^\"]*)\" TYPE \\w+ FILES((?:\\s+\"[^\"]*\")+)\\s*\\)"));
    const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    QDirIterator scripts(QStringLiteral(QUORIX_BINARY_DIR), {QStringLiteral("cmake_install.cmake")}, QDir::Files, QDirIterator::Subdirectories);
    while (scripts.hasNext()) {
        const QString text = QString::fromUtf8(readAll(scripts.next()));
        for (auto r = rule.globalMatch(text); r.hasNext();) {
            const QRegularExpressionMatch m = r.next();
            for (auto q = quoted.globalMatch(m.captured(2)); q.hasNext();) {
                const QString source = q.next().captured(1);
                const QFileInfo info(source);
                if (info.isDir()) {
                    QDirIterator inFolder(source, QDir::Files, QDirIterator::Subdirectories);
                    while (inFolder.hasNext()) {
                        const QString file = inFolder.next();
                        result.insert(m.captured(1) + QLatin1Char('/') + info.fileName() + QLatin1Char('/') + QDir(source).relativeFilePath(file),
                                      QFileInfo(file).canonicalFilePath());
                    }
                } else {
                    // A link is installed as a link: where it stands says whose it is.
                    const QString where = info.isSymLink() ? QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName()
                                                           : info.canonicalFilePath();
                    result.insert(m.captured(1) + QLatin1Char('/') + info.fileName(), where);
                }
            }
        }
    }
    return result;
}

// What the program carries of other projects: name in the copyright file ->
// the file it comes from.
QMap<QString, QString> thirdParty()
{
    QMap<QString, QString> result;
    const QMap<QString, QString> compiled = compiledResources();
    const QMap<QString, QString> installed = installedFiles();
    for (const QMap<QString, QString>* files : {&compiled, &installed}) {
        for (auto it = files->cbegin(); it != files->cend(); ++it) {
            if (!ours(it.value()))
                result.insert(it.key(), it.value());
        }
    }
    return result;
}

TEST(Copyright, TheResourceListIsWhatTheProgramCompilesIn)
{
    registerKeyLayoutResources();
    const QMap<QString, QString> listed = compiledResources();
    QStringList compiled;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own, registered by its core library (the only one this test
        // links: the others register more of their own).
        if (!path.startsWith(QLatin1String(":/qt-project.org/")))
            compiled << path;
    }
    ASSERT_FALSE(compiled.isEmpty());
    for (const QString& path : compiled)
        EXPECT_TRUE(listed.contains(path)) << path.toStdString() << " is compiled in from a resource file this test does not read";
    // Built in from outside the trees today: the soft keyboard's icon font.
    ASSERT_TRUE(listed.contains(QStringLiteral(":/images/fontawesome-webfont.ttf")));
    EXPECT_FALSE(ours(listed.value(QStringLiteral(":/images/fontawesome-webfont.ttf"))));
}

TEST(Copyright, NamesEveryFileOfAnotherProjectWithItsLicence)
{
    const Copyright copyright = readCopyright(readAll(QStringLiteral(QUORIX_COPYRIGHT)));
    const QMap<QString, QString> others = thirdParty();
    ASSERT_FALSE(others.isEmpty());
    for (auto it = others.cbegin(); it != others.cend(); ++it) {
        const Paragraph* p = filesParagraph(copyright, it.key());
        if (!p) {
            ADD_FAILURE() << "the copyright file does not name " << it.key().toStdString() << " (from " << it.value().toStdString() << ")";
            continue;
        }
        EXPECT_FALSE(p->value(QStringLiteral("Copyright")).isEmpty()) << it.key().toStdString() << " has no copyright holder";
        const QString licence = p->value(QStringLiteral("License"));
        EXPECT_FALSE(licence.isEmpty()) << it.key().toStdString() << " has no licence";
        EXPECT_TRUE(licence.contains(QLatin1Char('\n')) || !copyright.licenceTexts.value(licence).isEmpty())
            << "the copyright file has not the text of " << licence.toStdString();
    }
}

TEST(Copyright, NamesNothingThatIsNotBuiltInOrShipped)
{
    const Copyright copyright = readCopyright(readAll(QStringLiteral(QUORIX_COPYRIGHT)));
    const QMap<QString, QString> others = thirdParty();
    for (const Paragraph& p : copyright.files) {
        bool named = false;
        for (const QString& name : others.keys())
            named = named || filesParagraph(Copyright{{p}, {}}, name);
        EXPECT_TRUE(named) << "the copyright file names what is not built in or shipped: " << p.value(QStringLiteral("Files")).toStdString();
    }
}

}  // namespace
