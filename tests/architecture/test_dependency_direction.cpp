// Dependencies point one way: app -> ui -> control -> core -> platform, with
// identity/ and the generators' shared formats in tools/ below them all. This
// reads every source file of the program's folders and fails for an include
// of a header that only a folder above it has: the platform layer naming a
// Quorix type, a generator including a header of the window.
#include "includeLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The folders' ranks: a file may include a header of its own rank or below.
const struct {
    const char* folder;
    int rank;
} kLayers[] = {
    {"identity", 0}, {"tools", 0}, {"platform", 1}, {"core", 2}, {"control", 3}, {"ui", 4}, {"app", 5},
};

QStringList sourcesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(QUORIX_SOURCE_DIR "/") + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

TEST(DependencyDirection, NoFileIncludesAHeaderOfAFolderAboveIt)
{
    // Each header's name, with the lowest rank a folder gives it (the
    // include path picks the one a component may use).
    QHash<QString, int> rankOf;
    QHash<QString, int> rankOfFile;
    for (const auto& layer : kLayers) {
        for (const QString& file : sourcesIn(QLatin1String(layer.folder))) {
            rankOfFile.insert(file, layer.rank);
            if (!file.endsWith(QLatin1String(".h")))
                continue;
            const QString name = QFileInfo(file).fileName();
            rankOf.insert(name, qMin(rankOf.value(name, layer.rank), layer.rank));
        }
    }
    ASSERT_GT(rankOf.size(), 100);
    const QRegularExpression include = includeLine();
    QStringList upward;
    for (auto it = rankOfFile.cbegin(); it != rankOfFile.cend(); ++it) {
        QFile file(it.key());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << it.key().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString name = QFileInfo(match.next().captured(1)).fileName();
            // Generated headers (forms, moc output) belong to no folder here.
            if (rankOf.contains(name) && rankOf.value(name) > it.value())
                upward << QDir(QStringLiteral(QUORIX_SOURCE_DIR)).relativeFilePath(it.key()) + QStringLiteral(" -> ")
                              + name;
        }
    }
    upward.sort();
    EXPECT_TRUE(upward.isEmpty()) << upward.join(QLatin1Char('\n')).toStdString();
}

} // namespace
