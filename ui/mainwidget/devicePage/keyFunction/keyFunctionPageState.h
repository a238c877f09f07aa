#pragma once
// What every key-function page keeps of what the device page hands it before
// the page is shown: the key being edited, the profile file it reads, where it
// saves the key and the profile number. The key-function pages
// hold it in their shared base; the game-mode page holds it on its own.

#include <QByteArray>
#include <QString>

class keyEdits;
class profileView;
class macroLibrarySource;

struct keyFunctionPageState {
    int keyDec = -1;
    QString keyCharacter;
    // Every read of the profile file; borrowed, may be null (then a page
    // reads nothing).
    const profileView* store = nullptr;
    // The key's saves, each followed by the device side's key table, and the
    // game-mode page's writes; borrowed, may be null (then every save fails).
    keyEdits* keys = nullptr;
    // The macro library, as the macro page lists it; borrowed, may be null.
    const macroLibrarySource* macros = nullptr;
    int profileIndex = 1;

    void setCurrentKey(int key, const QString& caption)
    {
        keyDec = key;
        keyCharacter = caption;
    }
    QByteArray profileKey() const { return QByteArray::number(profileIndex); }
};
