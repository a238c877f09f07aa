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
// path an include gives, and a chain is followed through every component.
#include "includeLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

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

// Every header and source file under a folder of the program, sub-folders and all.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(QUORIX_SOURCE_DIR "/") + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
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
    // that name wherever it sits in the program (no two have one name); an
    // empty path for a header of no folder here (forms, moc output, libraries).
    struct include {
        QString name;
        QString path;
    };
    const QVector<include>& includesOf(const QString& path)
    {
        auto it = m_includes.find(path);
        if (it != m_includes.end())
            return *it;
        QVector<include> found;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = m_includeLine.globalMatch(text); match.hasNext();) {
                const QString written = match.next().captured(1);
                const QFileInfo beside(QFileInfo(path).dir(), written);
                const QString target = beside.exists() && isSource(beside.filePath())
                                           ? beside.canonicalFilePath()
                                           : m_headerNamed.value(QFileInfo(written).fileName());
                found.append({QFileInfo(written).fileName(), target});
            }
        }
        return *m_includes.insert(path, found);
    }

private:
    const QVector<component>& m_components;
    QStringList m_files;
    QHash<QString, QString> m_headerNamed;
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

    const auto textOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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

// A header reached through another counts as included: a page that includes
// a header of its own, of the view or of the store, that includes one of the
// device side's reaches the device side all the same. Closed to the window:
// every header of control/ but the view's (the controller, the keyboards, the
// engines, the session and the profile store, the enumerator, wherever in
// their folders they sit), the transport's, and the file layer: the XML store
// with its library, the printing and saving of whole documents, the built-in
// device list, and the save layer.
TEST(ComponentBorders, NoWindowFileReachesTheDeviceSideButItsViewNorTheFileLayer)
{
    const QVector<component> components = readComponentMap();
    ASSERT_MAP_READ(components);
    programSources sources(components);

    const QSet<QString> fileLayer{QStringLiteral("xmlInterface.h"), QStringLiteral("tinyxml.h"),
                                  QStringLiteral("xmlFileIo.h"), QStringLiteral("builtInDeviceList.h"),
                                  QStringLiteral("wholeFileSave.h")};
    const auto closed = [&](const QString& name, const QString& path) {
        return fileLayer.contains(name) || (!path.isEmpty() && isDeviceSideFolder(relative(QFileInfo(path).path())));
    };
    for (const char* name : {"lightDealEngine.h", "profileSession.h", "profileStore.h", "keyFunctionEngine.h",
                             "deviceController.h", "lightingController.h", "MainHidInterFace.h", "xmlFileIo.h"})
        ASSERT_TRUE(closed(QLatin1String(name), sources.headerNamed(QLatin1String(name)))) << name;
    ASSERT_FALSE(closed(QStringLiteral("deviceView.h"), sources.headerNamed(QStringLiteral("deviceView.h"))));

    QStringList reached;
    for (const QString& path : sources.files()) {
        if (!isUnder(path, QStringLiteral("ui")))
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
    EXPECT_TRUE(reached.isEmpty()) << reached.size() << " ways in:\n" << reached.join(QLatin1Char('\n')).toStdString();
}

} // namespace
