// A component may include only its own headers and those of the components
// its CMake target links. The map of components, their files and their links
// is written by the build from the targets themselves
// (quorix_write_component_map), so a page file that includes a header of the
// transport fails here when the page's target does not link the transport,
// even though the transport's folder reaches the compiler through a library
// the page does link. And the window's components link of the device side
// only what it is meant to see, so a page cannot be given the controller's
// own headers by a link added to make an include pass.
#include "includeLine.h"

#include <QDir>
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
            components.append({rest.left(split), rest.mid(split + 1), {}, {}});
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

TEST(ComponentBorders, EveryIncludeIsOfTheComponentItselfOrOfOneItsTargetLinks)
{
    const QVector<component> components = readComponentMap();
    ASSERT_GT(components.size(), 20) << "the build's component map " QUORIX_COMPONENT_MAP " is missing or short";

    // Who owns each header, by the name an include gives: the components that
    // list it, or, for a header no target lists, those whose folder holds it.
    QHash<QString, QSet<QString>> ownersOf;
    QHash<QString, QSet<QString>> listedIn;
    for (const component& c : components) {
        for (const QString& file : c.files) {
            if (file.endsWith(QLatin1String(".h")))
                listedIn[QFileInfo(file).fileName()].insert(c.name);
        }
    }
    for (const component& c : components) {
        for (const QFileInfo& header : QDir(c.folder).entryInfoList({QStringLiteral("*.h")}, QDir::Files)) {
            const QString name = header.fileName();
            ownersOf[name] |= listedIn.contains(name) ? listedIn.value(name) : QSet<QString>{c.name};
        }
    }
    for (auto it = listedIn.cbegin(); it != listedIn.cend(); ++it)
        ownersOf[it.key()] |= it.value();

    const QRegularExpression include = includeLine();
    QStringList crossings;
    for (const component& c : components) {
        for (const QString& path : c.files) {
            if (!path.endsWith(QLatin1String(".h")) && !path.endsWith(QLatin1String(".cpp")))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString name = QFileInfo(match.next().captured(1)).fileName();
                // Generated headers (forms, moc output) and the libraries'
                // own belong to no component.
                const QSet<QString> owners = ownersOf.value(name);
                if (owners.isEmpty() || owners.contains(c.name) || owners.intersects(c.links))
                    continue;
                QStringList names = owners.values();
                names.sort();
                crossings << relative(path) + QStringLiteral(" (") + c.name + QStringLiteral(") -> ") + name
                                 + QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(")");
            }
        }
    }
    crossings.sort();
    EXPECT_TRUE(crossings.isEmpty()) << crossings.join(QLatin1Char('\n')).toStdString();
}

TEST(ComponentBorders, TheWindowSeesTheDeviceSideOnlyThroughItsView)
{
    const QVector<component> components = readComponentMap();
    ASSERT_GT(components.size(), 20) << "the build's component map " QUORIX_COMPONENT_MAP " is missing or short";

    // Of control/ the window sees the device side's view alone: the profile
    // edits the pages make and the light view its key buttons implement are
    // interfaces there; the transport it never sees.
    const QSet<QString> seen{QStringLiteral("quorix_deviceview")};
    QHash<QString, QString> folderOf;
    for (const component& c : components)
        folderOf.insert(c.name, relative(c.folder));
    const auto isDeviceSide = [&](const QString& name) {
        const QString folder = folderOf.value(name);
        return (folder.startsWith(QLatin1String("control/")) && !seen.contains(name))
               || folder == QLatin1String("core/transport");
    };

    QStringList reached;
    for (const component& c : components) {
        if (!folderOf.value(c.name).startsWith(QLatin1String("ui/")))
            continue;
        for (const QString& link : c.links) {
            if (isDeviceSide(link))
                reached << c.name + QStringLiteral(" -> ") + link + QStringLiteral(" (") + folderOf.value(link)
                               + QStringLiteral(")");
        }
    }
    reached.sort();
    EXPECT_TRUE(reached.isEmpty()) << reached.join(QLatin1Char('\n')).toStdString();
}

// A header reached through another counts as included: a page that includes
// a header of its own, or of the view, that includes the engine's reaches the
// engine all the same.
TEST(ComponentBorders, NoWindowFileReachesAnEngineTheSessionOrTheRawStore)
{
    const QVector<component> components = readComponentMap();
    ASSERT_GT(components.size(), 20) << "the build's component map " QUORIX_COMPONENT_MAP " is missing or short";

    // Every header of these components, and the XML store with its library.
    const QSet<QString> closedComponents{QStringLiteral("quorix_lighting_engine"), QStringLiteral("quorix_keyengine"),
                                         QStringLiteral("quorix_profiles")};
    QSet<QString> closed{QStringLiteral("xmlInterface.h"), QStringLiteral("tinyxml.h")};
    QHash<QString, QString> pathOf;
    for (const component& c : components) {
        for (const QFileInfo& header : QDir(c.folder).entryInfoList({QStringLiteral("*.h")}, QDir::Files)) {
            pathOf.insert(header.fileName(), header.canonicalFilePath());
            if (closedComponents.contains(c.name))
                closed.insert(header.fileName());
        }
    }
    ASSERT_TRUE(closed.contains(QStringLiteral("lightDealEngine.h")) && closed.contains(QStringLiteral("profileSession.h"))
                && closed.contains(QStringLiteral("keyFunctionEngine.h")));

    const QRegularExpression include = includeLine();
    QHash<QString, QStringList> includesOf;
    const auto includes = [&](const QString& path) -> const QStringList& {
        auto it = includesOf.find(path);
        if (it == includesOf.end()) {
            QStringList names;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                for (auto match = include.globalMatch(text); match.hasNext();)
                    names << QFileInfo(match.next().captured(1)).fileName();
            }
            it = includesOf.insert(path, names);
        }
        return *it;
    };

    QStringList reached;
    for (const component& c : components) {
        if (!relative(c.folder).startsWith(QLatin1String("ui/")))
            continue;
        for (const QString& path : c.files) {
            if (!path.endsWith(QLatin1String(".h")) && !path.endsWith(QLatin1String(".cpp")))
                continue;
            // Breadth first, each header once, with the way it was reached.
            QHash<QString, QString> via{{path, relative(path)}};
            QStringList queue{path};
            while (!queue.isEmpty()) {
                const QString from = queue.takeFirst();
                for (const QString& name : includes(from)) {
                    if (closed.contains(name)) {
                        reached << via.value(from) + QStringLiteral(" -> ") + name;
                        continue;
                    }
                    const QString next = pathOf.value(name);
                    if (next.isEmpty() || via.contains(next))
                        continue;
                    via.insert(next, via.value(from) + QStringLiteral(" -> ") + name);
                    queue << next;
                }
            }
        }
    }
    reached.removeDuplicates();
    reached.sort();
    EXPECT_TRUE(reached.isEmpty()) << reached.join(QLatin1Char('\n')).toStdString();
}

} // namespace
