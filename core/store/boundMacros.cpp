#include "boundMacros.h"

#include "DDataManager.h"
#include "keyFunctionKinds.h"
#include "profileModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QList<int> boundMacroNumbers(const QString& libraryPath)
{
    QList<int> numbers;
    const QDir configDir = QFileInfo(libraryPath).absoluteDir();
    const QDir::Filters folders = QDir::Dirs | QDir::NoDotAndDotDot;
    for (const QString& model : configDir.entryList(folders, QDir::Name)) {
        const QDir modelDir(configDir.filePath(model));
        for (const QString& serial : modelDir.entryList(folders, QDir::Name)) {
            const QString file = modelDir.filePath(serial) + QLatin1Char('/') + DDataManager::profileFileName();
            // Only a regular file is read: anything else would never answer.
            if (!QFileInfo(file).isFile())
                continue;
            // One read of each file for all its profiles; the custom lights,
            // most of a large file, play no part.
            const ProfileModel profiles =
                ProfileModel::load(QFile::encodeName(file), ProfileModel::Parts::WithoutCustomLights);
            for (const auto& node : profiles.nodes()) {
                const ProfileModel::Profile* profile = profiles.profile(node.first);
                if (!profile)
                    continue;
                for (const keyFunctionItem& item : profile->keyItems) {
                    if (item.operateType == OperateMacro)
                        numbers.append(item.value);
                }
            }
        }
    }
    return numbers;
}
