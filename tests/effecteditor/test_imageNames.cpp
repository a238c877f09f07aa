// Every ":/images/..." file named in the program's sources and forms exists
// among the compiled-in resources, so no button or frame draws nothing.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

// Only names written out whole in a source are found; one built from pieces at run time escapes
// the pattern.
TEST(ImageNames, EveryNamedImageIsCompiledIn)
{
    const QRegularExpression name(QStringLiteral(R"(:/images/[A-Za-z0-9_./ -]+\.(png|ico|jpg|svg|gif))"));
    QSet<QString> names;
    // Only these folders of the source tree are searched, with their subfolders, and in them only
    // .cpp, .h and .ui files.
    for (const char* folder : {"app", "core", "control", "ui", "platform"}) {
        QDirIterator it(QStringLiteral(QUORIX_SOURCE_DIR "/") + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QString text = QString::fromUtf8(file.readAll());
            // The set drops duplicates, so an image named in many files is checked once.
            for (auto m = name.globalMatch(text); m.hasNext();)
                names.insert(m.next().captured(0));
        }
    }
    // The floor makes a search that finds nothing, such as a wrong folder or pattern, fail instead
    // of passing with nothing to check.
    ASSERT_GT(names.size(), 20);
    for (const QString& image : names)
        EXPECT_TRUE(QFile::exists(image)) << image.toStdString();
}
