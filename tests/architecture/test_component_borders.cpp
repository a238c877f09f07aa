// A component may include only its own headers and those of the components
// its CMake target links. The map of components, their files and their links
// is written by the build from the targets themselves
// (quorix_write_component_map), so a page file that includes a header of the
// transport fails here when the page's target does not link the transport,
// even though the transport's folder reaches the compiler through a library
// the page does link. And the window sees of the device side only its view:
// no window component links, even by way of another, a component of control/
// but the view or the transport, and no window file reaches, even through a
// chain of headers, one of their headers or the file layer.
//
// Headers are found wherever they sit: in a component's folder, in a sub-folder
// no CMakeLists.txt names (which belongs to the component above it), or by the
// path an include gives, and a chain is followed through every component. A
// form counts as the header uic makes of it: its `<include>` and custom
// widgets' `<header>` elements are that header's includes.
#include "includeLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct component {
    QString name;
    QString folder;
    QStringList files;
    QSet<QString> links;
};

// The program's folders; the tests and benchmarks are not the program.
const char* const kProgramFolders[] = {"identity", "platform", "core", "control", "tools", "resources", "ui", "app"};

QVector<component> readComponentMap()
{
    QVector<component> components;
    QFile file(QStringLiteral(QUORIX_COMPONENT_MAP));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return components;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int space = line.indexOf(QLatin1Char(' '));
        const QString kind = line.left(space);
        const QString rest = line.mid(space + 1);
        if (kind == QLatin1String("component")) {
            const int split = rest.indexOf(QLatin1Char(' '));
            components.append({rest.left(split), QFileInfo(rest.mid(split + 1)).canonicalFilePath(), {}, {}});
        } else if (kind == QLatin1String("file") && !components.isEmpty()) {
            components.last().files << QFileInfo(rest).canonicalFilePath();
        } else if (kind == QLatin1String("link") && !components.isEmpty()) {
            components.last().links.insert(rest);
        }
    }
    return components;
}

QString relative(const QString& path)
{
    return QDir(QStringLiteral(QUORIX_SOURCE_DIR)).relativeFilePath(path);
}

bool isSource(const QString& path)
{
    return path.endsWith(QLatin1String(".h")) || path.endsWith(QLatin1String(".cpp"));
}

bool isForm(const QString& path)
{
    return path.endsWith(QLatin1String(".ui"));
}

// The headers a form puts into the header uic makes of it: those its
// `<includes>` name and those of its custom widgets.
QStringList formIncludes(const QString& path)
{
    QStringList names;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return names;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement
            && (xml.name() == QLatin1String("include") || xml.name() == QLatin1String("header")))
            names << xml.readElementText().trimmed();
    }
    return names;
}

// Every header, source file and form under a folder of the program,
// sub-folders and all.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(QUORIX_SOURCE_DIR "/") + folder,
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QFileInfo(it.next()).canonicalFilePath();
    return files;
}

bool isUnder(const QString& path, const QString& folder)
{
    return path.startsWith(QStringLiteral(QUORIX_SOURCE_DIR "/") + folder + QLatin1Char('/'));
}

// The program's sources as the border tests read them: who owns each file,
// and where each include leads.
class programSources
{
public:
    explicit programSources(const QVector<component>& components)
        : m_components(components)
    {
        for (const char* folder : kProgramFolders)
            m_files << filesUnder(QLatin1String(folder));
        for (const QString& path : m_files) {
            if (isForm(path))
                m_formNamed.insert(QStringLiteral("ui_") + QFileInfo(path).completeBaseName() + QStringLiteral(".h"),
                                   path);
            if (!path.endsWith(QLatin1String(".h")))
                continue;
            const QString name = QFileInfo(path).fileName();
            if (m_headerNamed.contains(name))
                m_sameNamed << relative(m_headerNamed.value(name)) + QStringLiteral(", ") + relative(path);
            m_headerNamed.insert(name, path);
        }
        for (const component& c : m_components) {
            for (const QString& file : c.files)
                m_listedIn[file].insert(c.name);
        }
    }

    const QStringList& files() const { return m_files; }
    int headerCount() const { return m_headerNamed.size(); }
    // Headers that share a name, which an include by name could not tell apart.
    const QStringList& sameNamedHeaders() const { return m_sameNamed; }
    QString headerNamed(const QString& name) const { return m_headerNamed.value(name); }

    // The components a file belongs to: those whose target lists it, else,
    // for a header, those of the nearest folder above it that holds a
    // component (a header in a sub-folder of no component is its component's
    // all the same). A source file no library lists is a program's own
    // (main.cpp, a generator's) or built by nothing.
    QSet<QString> ownersOf(const QString& path) const
    {
        if (m_listedIn.contains(path))
            return m_listedIn.value(path);
        QSet<QString> owners;
        if (!path.endsWith(QLatin1String(".h")))
            return owners;
        int nearest = -1;
        for (const component& c : m_components) {
            if (!path.startsWith(c.folder + QLatin1Char('/')) || c.folder.size() < nearest)
                continue;
            if (c.folder.size() > nearest)
                owners.clear();
            nearest = c.folder.size();
            owners.insert(c.name);
        }
        return owners;
    }

    // The headers a file includes, with the name each include gives: the file
    // the include's path names from the file's own folder, else the header of
    // that name wherever it sits in the program (no two have one name), else
    // the form uic makes that header of; an empty path for a header of no
    // folder here (moc output, libraries).
    struct include {
        QString name;
        QString path;
    };
    const QVector<include>& includesOf(const QString& path)
    {
        auto it = m_includes.find(path);
        if (it != m_includes.end())
            return *it;
        QStringList written;
        if (isForm(path)) {
            written = formIncludes(path);
        } else {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                for (auto match = m_includeLine.globalMatch(text); match.hasNext();)
                    written << match.next().captured(1);
            }
        }
        QVector<include> found;
        for (const QString& include : written) {
            const QString name = QFileInfo(include).fileName();
            const QFileInfo beside(QFileInfo(path).dir(), include);
            const QString target = beside.exists() && isSource(beside.filePath()) ? beside.canonicalFilePath()
                                   : m_headerNamed.contains(name)                 ? m_headerNamed.value(name)
                                                                                  : m_formNamed.value(name);
            found.append({name, target});
        }
        return *m_includes.insert(path, found);
    }

private:
    const QVector<component>& m_components;
    QStringList m_files;
    QHash<QString, QString> m_headerNamed;
    // The forms by the name of the header uic makes of each (ui_<form>.h).
    QHash<QString, QString> m_formNamed;
    QStringList m_sameNamed;
    QHash<QString, QSet<QString>> m_listedIn;
    QHash<QString, QVector<include>> m_includes;
    const QRegularExpression m_includeLine = includeLine();
};

#define ASSERT_MAP_READ(components)                                                                                    \
    ASSERT_GT((components).size(), 20) << "the build's component map " QUORIX_COMPONENT_MAP " is missing or short"

TEST(ComponentBorders, EveryIncludeIsOfTheComponentItselfOrOfOneItsTargetLinks)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    programSources sources(components);
    ASSERT_GT(sources.headerCount(), 100);
    EXPECT_TRUE(sources.sameNamedHeaders().isEmpty()) << sources.sameNamedHeaders().join(QLatin1Char('\n')).toStdString();

    QHash<QString, QSet<QString>> linksOf;
    for (const component& c : components)
        linksOf.insert(c.name, c.links);

    // Every file of the program is checked, the ones no target lists too: a
    // header in a sub-folder of no component is its component's.
    QStringList crossings;
    for (const QString& path : sources.files()) {
        const QSet<QString> owners = sources.ownersOf(path);
        if (owners.isEmpty())
            continue;
        for (const auto& included : sources.includesOf(path)) {
            if (included.path.isEmpty())
                continue;
            const QSet<QString> headerOwners = sources.ownersOf(included.path);
            // A file of a folder that holds several components may use what
            // any of them may.
            bool allowed = headerOwners.isEmpty() || headerOwners.intersects(owners);
            for (const QString& owner : owners)
                allowed = allowed || headerOwners.intersects(linksOf.value(owner));
            if (allowed)
                continue;
            QStringList from = owners.values();
            QStringList to = headerOwners.values();
            from.sort();
            to.sort();
            crossings << relative(path) + QStringLiteral(" (") + from.join(QStringLiteral(", ")) + QStringLiteral(") -> ")
                             + included.name + QStringLiteral(" (") + to.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
    }
    crossings.sort();
    EXPECT_TRUE(crossings.isEmpty()) << crossings.join(QLatin1Char('\n')).toStdString();
}

// Of control/ the window sees the device side's view alone, and the transport
// never: the profile edits the pages make and the light view its key buttons
// implement are interfaces there.
const char kView[] = "control/deviceview";

// A folder of the device side (relative to the source tree): control/ but the
// view, sub-folders and all, and the transport.
bool isDeviceSideFolder(const QString& folder)
{
    const auto within = [&](const QString& top) { return folder == top || folder.startsWith(top + QLatin1Char('/')); };
    return (within(QStringLiteral("control")) && !within(QLatin1String(kView))) || within(QStringLiteral("core/transport"));
}

// What a window component links reaches the window: a link of the view, or of
// any component a page links, gives its headers to every file above it. So
// neither the view nor a window component links, by way of any other, a
// component of the device side.
TEST(ComponentBorders, TheWindowAndTheViewLinkNothingOfTheDeviceSideButTheView)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    QHash<QString, const component*> named;
    for (const component& c : components)
        named.insert(c.name, &c);

    QStringList reached;
    int windowComponents = 0;
    for (const component& c : components) {
        const QString folder = relative(c.folder);
        if (!folder.startsWith(QLatin1String("ui/")) && folder != QLatin1String(kView))
            continue;
        ++windowComponents;
        // Breadth first through the links, with the way each was reached.
        QHash<QString, QString> via{{c.name, c.name}};
        QStringList queue{c.name};
        while (!queue.isEmpty()) {
            const QString from = queue.takeFirst();
            for (const QString& link : named.value(from)->links) {
                const component* next = named.value(link);
                if (!next || via.contains(link))
                    continue;
                via.insert(link, via.value(from) + QStringLiteral(" -> ") + link);
                if (isDeviceSideFolder(relative(next->folder)))
                    reached << via.value(link) + QStringLiteral(" (") + relative(next->folder) + QStringLiteral(")");
                else
                    queue << link;
            }
        }
    }
    ASSERT_GT(windowComponents, 8);
    reached.sort();
    EXPECT_TRUE(reached.isEmpty()) << reached.join(QLatin1Char('\n')).toStdString();
}

// What the window reads of the profile file are records: no window file
// reaches, even through a chain of headers, the typed model's loader
// (profileModel.h, which reads a file by its path and builds from a TinyXML
// document), nor a header that names a TinyXML type. The key-function pages,
// handed only the read-only profile view and the key writes, reach no other
// part of the device view. The supported models come through the view, not
// the data object's tables. And the profile view itself declares reads only.
TEST(ComponentBorders, TheWindowReadsTheProfileFileAsRecordsAndWritesItOnlyThroughTheView)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    programSources sources(components);
    ASSERT_FALSE(sources.headerNamed(QStringLiteral("profileModel.h")).isEmpty());
    ASSERT_FALSE(sources.headerNamed(QStringLiteral("profileView.h")).isEmpty());

    // Each header is met once per window file that reaches it: read once.
    QHash<QString, QString> texts;
    const auto textOf = [&texts](const QString& path) {
        auto it = texts.constFind(path);
        if (it == texts.constEnd()) {
            QFile file(path);
            it = texts.insert(path, file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        }
        return *it;
    };
    const QRegularExpression modelTables(QStringLiteral("\\b(likeNameMap|keyNumMap|hidNameList)\\b"));
    QStringList found;
    for (const QString& path : sources.files()) {
        if (!isUnder(path, QStringLiteral("ui")))
            continue;
        const bool keyPage = isUnder(path, QStringLiteral("ui/mainwidget/devicePage/keyFunction"));
        if (modelTables.match(textOf(path)).hasMatch())
            found << relative(path) + QStringLiteral(" reads the data object's model list");
        QHash<QString, QString> via{{path, relative(path)}};
        QStringList queue{path};
        while (!queue.isEmpty()) {
            const QString from = queue.takeFirst();
            if (textOf(from).contains(QLatin1String("TiXml")))
                found << via.value(from) + QStringLiteral(" names a TinyXML type");
            for (const auto& included : sources.includesOf(from)) {
                if (included.name == QLatin1String("profileModel.h")
                    || (keyPage && included.name == QLatin1String("deviceView.h"))) {
                    found << via.value(from) + QStringLiteral(" -> ") + included.name;
                    continue;
                }
                if (included.path.isEmpty() || via.contains(included.path))
                    continue;
                via.insert(included.path, via.value(from) + QStringLiteral(" -> ") + included.name);
                queue << included.path;
            }
        }
    }
    found.removeDuplicates();
    found.sort();
    EXPECT_TRUE(found.isEmpty()) << found.size() << " found:\n" << found.join(QLatin1Char('\n')).toStdString();

    // Every function of the profile view is a const read.
    const QString view = textOf(sources.headerNamed(QStringLiteral("profileView.h")));
    const QRegularExpression declared(QStringLiteral("virtual[^;{]*\\)([^;)]*)=\\s*0\\s*;"));
    int functions = 0;
    for (auto match = declared.globalMatch(view); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        ++functions;
        EXPECT_TRUE(m.captured(1).contains(QLatin1String("const"))) << m.captured(0).simplified().toStdString();
    }
    EXPECT_GT(functions, 5);
}

// Closed to the window: every header of control/ but the view's (the
// controller, the keyboards, the engines, the session and the profile store,
// the enumerator, wherever in their folders they sit), the transport's, and
// the file layer: the XML store with its element edits and its library, the
// printing and saving of whole documents, the built-in device list, and the
// save layer.
bool closed(const QString& name, const QString& path)
{
    static const QSet<QString> fileLayer{
        QStringLiteral("xmlInterface.h"), QStringLiteral("xmlElements.h"),       QStringLiteral("macroXml.h"),
        QStringLiteral("profileXml.h"),   QStringLiteral("tinyxml.h"),           QStringLiteral("xmlFileIo.h"),
        QStringLiteral("builtInDeviceList.h"), QStringLiteral("wholeFileSave.h")};
    return fileLayer.contains(name) || (!path.isEmpty() && isDeviceSideFolder(relative(QFileInfo(path).path())));
}

// The files under `folder` that reach, through any chain of headers, a
// header `closed` names (by its name and where it sits): each as the way it
// was reached.
QStringList reachedFrom(programSources& sources, const QString& folder,
                        const std::function<bool(const QString& name, const QString& path)>& closed)
{
    QStringList reached;
    for (const QString& path : sources.files()) {
        if (!isUnder(path, folder))
            continue;
        // Breadth first, each header once, with the way it was reached.
        QHash<QString, QString> via{{path, relative(path)}};
        QStringList queue{path};
        while (!queue.isEmpty()) {
            const QString from = queue.takeFirst();
            for (const auto& included : sources.includesOf(from)) {
                if (closed(included.name, included.path)) {
                    reached << via.value(from) + QStringLiteral(" -> ") + included.name;
                    continue;
                }
                if (included.path.isEmpty() || via.contains(included.path))
                    continue;
                via.insert(included.path, via.value(from) + QStringLiteral(" -> ") + included.name);
                queue << included.path;
            }
        }
    }
    reached.removeDuplicates();
    reached.sort();
    return reached;
}

// A header reached through another counts as included: a page that includes
// a header of its own, of the view or of the store, that includes one of the
// device side's reaches the device side all the same.
TEST(ComponentBorders, NoWindowFileReachesTheDeviceSideButItsViewNorTheFileLayer)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    programSources sources(components);

    for (const char* name : {"lightDealEngine.h", "profileSession.h", "profileStore.h", "keyFunctionEngine.h",
                             "deviceController.h", "lightingController.h", "MainHidInterFace.h", "xmlFileIo.h"})
        ASSERT_TRUE(closed(QLatin1String(name), sources.headerNamed(QLatin1String(name)))) << name;
    ASSERT_FALSE(closed(QStringLiteral("deviceView.h"), sources.headerNamed(QStringLiteral("deviceView.h"))));

    const QStringList reached = reachedFrom(sources, QStringLiteral("ui"), closed);
    EXPECT_TRUE(reached.isEmpty()) << reached.size() << " ways in:\n" << reached.join(QLatin1Char('\n')).toStdString();
}

// A C++ text without its comments and its string and character literals, so
// a word found in it is one the code names.
QString codeOf(const QString& text)
{
    static const QRegularExpression noise(
        QStringLiteral(R"re(//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')re"),
        QRegularExpression::DotMatchesEverythingOption);
    QString code = text;
    return code.replace(noise, QStringLiteral(" "));
}

QString codeOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? codeOf(QString::fromUtf8(file.readAll())) : QString();
}

// The types a header defines outside every class and named namespace
// (classes, structs, unions, enums, aliases): a nested one is named through
// its class or namespace.
QStringList typesDefinedIn(const QString& code)
{
    static const QRegularExpression token(QStringLiteral(
        R"re(\bnamespace\s*\{|\bnamespace\b[\w\s:]*\{|\b(?:class|struct|union|enum(?:\s+(?:class|struct))?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?=[:{])|\busing\s+(\w+)\s*=|\btypedef\b[^;{]*?(\w+)\s*;|[{}])re"));
    QStringList types;
    // Per open brace, whether it opens an anonymous namespace.
    QVector<bool> open;
    for (auto it = token.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString text = m.captured(0);
        if (text.startsWith(QLatin1String("namespace"))) {
            open << !text.contains(QRegularExpression(QStringLiteral("namespace\\s*\\w")));
            continue;
        }
        if (text == QLatin1String("{")) {
            open << false;
            continue;
        }
        if (text == QLatin1String("}")) {
            if (!open.isEmpty())
                open.removeLast();
            continue;
        }
        if (!open.contains(false)) {
            for (int group = 1; group <= 3; ++group) {
                if (!m.captured(group).isEmpty())
                    types << m.captured(group);
            }
        }
    }
    return types;
}

// A window file that never includes a header of the device side may still
// name one of its types: a page that declares `class ProfileStore;` and keeps
// the one it is handed, a view that hands out the controller through an alias
// or a template argument. So no file of the window or of the view names a
// type that a closed header defines, nor one of a header that reaches a
// closed one (the macro library's store, which keeps its document).
TEST(ComponentBorders, NoWindowFileNamesATypeOfTheDeviceSideNorOfTheFileLayer)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    programSources sources(components);

    const auto reachesClosed = [&](const QString& header) {
        QSet<QString> seen{header};
        QStringList queue{header};
        while (!queue.isEmpty()) {
            for (const auto& included : sources.includesOf(queue.takeFirst())) {
                if (closed(included.name, included.path))
                    return true;
                if (!included.path.isEmpty() && !seen.contains(included.path)) {
                    seen.insert(included.path);
                    queue << included.path;
                }
            }
        }
        return false;
    };
    QHash<QString, QString> closedTypes;
    for (const QString& path : sources.files()) {
        if (!path.endsWith(QLatin1String(".h")))
            continue;
        if (!closed(QFileInfo(path).fileName(), path) && !reachesClosed(path))
            continue;
        for (const QString& type : typesDefinedIn(codeOfFile(path)))
            closedTypes.insert(type, relative(path));
    }
    for (const char* type : {"ProfileStore", "MacroLibraryStore", "ProfileSession", "deviceController",
                             "LightingController", "keyFunctionEngine", "MainHidInterFace", "xmlInterface"})
        ASSERT_TRUE(closedTypes.contains(QLatin1String(type))) << type;
    for (const char* type : {"deviceView", "profileView", "keyEdits", "macroLibraryView", "lightView"})
        ASSERT_FALSE(closedTypes.contains(QLatin1String(type))) << type;

    // A word followed by what follows a value (a member, an index, a call, an
    // assignment) is a variable or function of the file's own that shares
    // the type's name.
    QStringList named;
    const QRegularExpression word(QStringLiteral("\\b[A-Za-z_]\\w*\\b(?!\\s*(?:\\.|->|\\[|\\(|=(?!=)))"));
    for (const QString& path : sources.files()) {
        if (!isSource(path) || (!isUnder(path, QStringLiteral("ui")) && !isUnder(path, QLatin1String(kView))))
            continue;
        QSet<QString> found;
        for (auto it = word.globalMatch(codeOfFile(path)); it.hasNext();) {
            const QString w = it.next().captured(0);
            if (closedTypes.contains(w) && !found.contains(w)) {
                found.insert(w);
                named << relative(path) + QStringLiteral(" names ") + w + QStringLiteral(" (")
                             + closedTypes.value(w) + QStringLiteral(")");
            }
        }
    }
    named.sort();
    EXPECT_TRUE(named.isEmpty()) << named.join(QLatin1Char('\n')).toStdString();
}

// The key engine asks the device side for what it reads of the profile file
// (the macro a key plays, game mode's switches) and writes no file: no file
// of control/keyengine reaches, even through another header, the XML store,
// TinyXML, the printing and saving of whole documents, or the save layer.
TEST(ComponentBorders, TheKeyEngineReachesNoFileOfTheStore)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    programSources sources(components);
    const QSet<QString> fileLayer{QStringLiteral("xmlInterface.h"), QStringLiteral("xmlElements.h"),
                                  QStringLiteral("macroXml.h"),     QStringLiteral("profileXml.h"),
                                  QStringLiteral("tinyxml.h"),      QStringLiteral("xmlFileIo.h"),
                                  QStringLiteral("wholeFileSave.h")};
    for (const char* name : {"xmlInterface.h", "xmlFileIo.h", "wholeFileSave.h"})
        ASSERT_FALSE(sources.headerNamed(QLatin1String(name)).isEmpty()) << name;

    const QString engine = QStringLiteral("control/keyengine");
    const QStringList reached =
        reachedFrom(sources, engine, [&](const QString& name, const QString&) { return fileLayer.contains(name); });
    EXPECT_TRUE(reached.isEmpty()) << reached.size() << " ways in:\n" << reached.join(QLatin1Char('\n')).toStdString();
    // What the walk follows: the engine does reach the store's records.
    const auto records = [](const QString& name, const QString&) { return name == QLatin1String("storeRecords.h"); };
    EXPECT_FALSE(reachedFrom(sources, engine, records).isEmpty());
}

} // namespace
