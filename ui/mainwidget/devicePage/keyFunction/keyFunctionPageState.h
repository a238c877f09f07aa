#pragma once
// What every key-function page keeps of what the device page hands it before
// the page is shown: the key being edited, the store, the profile number and
// the two file paths. The key-function pages
// hold it in their shared base; the game-mode page holds it on its own.

#include <QByteArray>
#include <QString>

class profileEdits;
class macroLibrarySource;

struct keyFunctionPageState {
    int keyDec = -1;
    QString keyCharacter;
    // Every read and write of the profile file; borrowed, may be null (then
    // a page reads nothing and every save fails).
    profileEdits* store = nullptr;
    // The macro library, as the macro page lists it; borrowed, may be null.
    const macroLibrarySource* macros = nullptr;
    int profileIndex = 1;
    // Paths in the local 8-bit encoding, as the store takes them; any length.
    QByteArray macroXmlPath;
    QByteArray profileXmlPath;

    void setCurrentKey(int key, const QString& caption)
    {
        keyDec = key;
        keyCharacter = caption;
    }
    void setXmlPaths(const QByteArray& macroPath, const QByteArray& profilePath)
    {
        macroXmlPath = macroPath;
        profileXmlPath = profilePath;
    }
    QByteArray profileKey() const { return QByteArray::number(profileIndex); }
};
