// See startLeftovers.h.

#include "startLeftovers.h"

#include "DDataManager.h"
#include "diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <unistd.h>

namespace startLeftovers {

namespace {

// The files saved through a side file: QSettings' files and the XML store's.
const QStringList& topFiles()
{
    static const QStringList names{QStringLiteral("QuorixConfig.ini"), QStringLiteral("quorixMacro.xml")};
    return names;
}

const QStringList& keyboardFiles()
{
    static const QStringList names{QStringLiteral("ProfileConfig.ini"), DDataManager::profileFileName()};
    return names;
}

bool isSettingsFile(const QString& name)
{
    return name.endsWith(QLatin1String(".ini"));
}

// QSaveFile's side file: the target's name, a dot and six letters.
const QRegularExpression& sideFileSuffix()
{
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z]{6}$"));
    return suffix;
}

bool removeOne(const QString& path, const QString& what)
{
    // A name only: a link is removed, never followed.
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        diagnostics::logFailure(what + QStringLiteral(" not removed"), path, diagnostics::errnoText(errno));
        return false;
    }
    diagnostics::log(what + QStringLiteral(" removed: ") + path);
    return true;
}

void removeIn(const QString& folder, bool atTop, QStringList* removed)
{
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = entry.fileName();
        if (!isLeftover(name, atTop))
            continue;
        const QString what = name.endsWith(QLatin1String(".lock")) ? QStringLiteral("Stale settings lock")
                                                                      : QStringLiteral("Side file of an interrupted save");
        if (removeOne(entry.filePath(), what))
            removed->append(entry.filePath());
    }
}

} // namespace

bool isLeftover(const QString& fileName, bool atTop)
{
    for (const QString& own : atTop ? topFiles() : keyboardFiles()) {
        if (!fileName.startsWith(own) || fileName.size() == own.size())
            continue;
        const QString rest = fileName.mid(own.size());
        if (isSettingsFile(own) && rest == QLatin1String(".lock"))
            return true;
        if (sideFileSuffix().match(rest).hasMatch())
            return true;
    }
    return false;
}

QStringList removeAll(const QString& userConfigDir)
{
    QStringList removed;
    if (userConfigDir.isEmpty())
        return removed;
    removeIn(userConfigDir, true, &removed);
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    const QDir top(userConfigDir);
    for (const QString& model : top.entryList(folders, QDir::Name)) {
        const QDir modelDir(top.filePath(model));
        for (const QString& serial : modelDir.entryList(folders, QDir::Name))
            removeIn(modelDir.filePath(serial), false, &removed);
    }
    return removed;
}

} // namespace startLeftovers
