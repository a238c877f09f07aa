#pragma once
// What every key-function page keeps of what the device page hands it before
// the page is shown: the key being edited, the current keyboard's transport,
// the store, the profile number and the two file paths. The key-function pages
// hold it in their shared base; the game-mode page holds it on its own.

#include <QByteArray>
#include <QString>

class MainHidInterFace;
class ProfileModel;
class profileModelSource;
class xmlInterface;

struct keyFunctionPageState {
    int keyDec = -1;
    QString keyCharacter;
    MainHidInterFace* hid = nullptr;     // borrowed; kept, never used by a page
    xmlInterface* xml = nullptr;         // borrowed
    // The profile file as last read, which the pages read rather than the
    // file; borrowed, may be null.
    const profileModelSource* models = nullptr;
    int profileIndex = 1;
    // Paths in the local 8-bit encoding, as the store takes them; any length.
    QByteArray macroXmlPath;
    QByteArray profileXmlPath;

    void setHidAndXmlInterface(MainHidInterFace* transport, xmlInterface* store)
    {
        hid = transport;
        xml = store;
    }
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
