// Number, name and file rules of the macro library. See macroLibraryNaming.h.

#include "macroLibraryNaming.h"

#include "macroLibraryView.h"
#include "storeRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace macroLibraryNaming {

namespace {

QList<int> sortedNumbers(QList<int> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

std::optional<int> firstFreeIndex(const QList<int>& indices)
{
    int candidate = 1;
    for (int n : sortedNumbers(indices)) {
        if (n > candidate)
            break;
        if (n < candidate)
            continue;
        if (candidate == std::numeric_limits<int>::max())
            return std::nullopt;
        ++candidate;
    }
    return candidate;
}

std::optional<int> nextIndex(const QList<int>& indices)
{
    const QList<int> numbers = sortedNumbers(indices);
    if (numbers.isEmpty() || numbers.last() < 1)
        return 1;
    // The top number is in use: a number taken again would replace its
    // macro, or the copies keys play under it.
    if (numbers.last() == std::numeric_limits<int>::max())
        return firstFreeIndex(indices);
    return numbers.last() + 1;
}

QString boundedUtf8(const QString& text, int bytes)
{
    QString out = text;
    while (out.toUtf8().size() > bytes) {
        int cut = out.size() - 1;
        if (cut > 0 && out.at(cut).isLowSurrogate())
            --cut;
        out.truncate(cut);
    }
    return out;
}

QString importName(const QString& filePath, int index)
{
    const QString fileName = QFileInfo(filePath).fileName();
    QString name = fileName.section(QLatin1Char('.'), 0, 0);
    name.remove(QChar(0));
    name = boundedUtf8(name, macroLibraryView::maxNameBytes);
    if (name.isEmpty())
        name = QStringLiteral("Macro") + QString::number(index);
    return name;
}

QString exportFilePath(const QString& folder, const QString& macroName, const QString& macroIndex)
{
    // A name of blanks only gets the fallback too.
    const QString name = plainFileName(macroName.trimmed().isEmpty() ? QString() : macroName,
                                       QStringLiteral("Macro") + macroIndex);
    return QStringLiteral("%1/%2.xml").arg(folder, name);
}

namespace {

// The ways a path names a file: as given, through its links, and with its
// folder's links resolved (the file itself may not exist yet).
QStringList pathForms(const QString& path)
{
    const QFileInfo info(path);
    QStringList forms{QDir::cleanPath(info.absoluteFilePath())};
    if (info.isSymLink())
        forms << QDir::cleanPath(info.symLinkTarget());
    if (!info.canonicalFilePath().isEmpty())
        forms << info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        forms << folder + QLatin1Char('/') + info.fileName();
    return forms;
}

} // namespace

bool isOwnFile(const QString& filePath, const QString& libraryPath, const QString& settingsFolder)
{
    const QStringList targets = pathForms(filePath);
    const QStringList library = pathForms(libraryPath);
    QStringList folders;
    if (!settingsFolder.isEmpty()) {
        folders << QDir::cleanPath(QFileInfo(settingsFolder).absoluteFilePath());
        const QString canonical = QFileInfo(settingsFolder).canonicalFilePath();
        if (!canonical.isEmpty())
            folders << canonical;
    }
    for (const QString& target : targets) {
        if (library.contains(target))
            return true;
        for (const QString& folder : qAsConst(folders)) {
            if (target.startsWith(folder + QLatin1Char('/')))
                return true;
        }
    }
    return false;
}

} // namespace macroLibraryNaming
