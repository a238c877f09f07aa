#pragma once
// The one way the program replaces a file of its own data: the XML store's
// documents and the settings files alike. Paths are 8-bit text in the local
// encoding (UTF-8).
//
// The text goes into a side file in the same folder that replaces the target
// only once it is complete and synced, so a crash or a full disk leaves the
// previous file as it was.
//
// Links are decided here, on descriptors from the start of the path down,
// one folder at a time: a link the user made is followed (to a folder, or to
// the file it leads to, which is replaced while the link stays), and so is
// one of the owner of the folder it stands in (root's link in root's /tmp),
// as the kernel follows them in a sticky folder; a link of another user in a
// folder others can write (a sticky /tmp, a shared folder) is refused
// wherever it stands in the path, whatever it leads to. The kernel's own
// links in /proc (a descriptor held open) lead where the kernel says. The file
// found is the one replaced: the side file is made new (unnamed, else O_EXCL
// and O_NOFOLLOW) in the folder held open, and renamed over the name, which
// replaces whatever stands there by then and never writes through it.

#include <QByteArray>
#include <QString>

namespace wholeFile {

// Who may read a saved file: what the file it replaces allowed (a new file:
// what the umask leaves), or its owner alone, for files that leave the data
// folder and may hold a text key's password.
enum class Access { AsBefore, OwnerOnly };

struct SaveResult {
    bool saved = false;
    // Why it was not saved; empty only when the test seam below abandoned it.
    QString reason;
};

// Replaces the file at path with text. A file the user may not write (or
// whose every write bit the user took away) is not replaced. Where the file
// system will not set the mode, the text is still saved, and the mode that
// could not be kept is said in the daily log.
[[nodiscard]] SaveResult save(const QByteArray& path, const QByteArray& text, Access access = Access::AsBefore);

// Why the folder at path must not be used for the user's data, or a null
// string when it may: it is reached through another user's link in a folder
// others can write, as a save would refuse it, or it belongs to another user.
// A folder not there yet may be used (it is made by whoever needs it).
QString folderRefusal(const QByteArray& path);

// The data folder as the start found it.
struct HeldFolder {
    // As folderRefusal says.
    QString refused;
    // The folder, open (O_PATH, close-on-exec) for the caller to keep; -1
    // when refused, or when it could not be made or opened.
    int fd = -1;
};

// Looks at the folder at path as folderRefusal does and, when it may be
// used, makes what of the path is not there yet (the folder itself for the
// user alone) and hands over the folder found, held open: what is opened
// through it later is below that folder, whatever stands at its path by then.
HeldFolder holdFolder(const QByteArray& path);

// Whether fileName is the side file of a save of the file named of (a name in
// the same folder, not a path): ".<of>.quorix-save-" and six letters or
// digits. What a kill in the middle of a save leaves.
bool isSideFileOf(const QByteArray& fileName, const QByteArray& of);

// A new name for a side file of the file named of, as isSideFileOf() knows
// it; a name only, which whoever makes the side file must make with O_EXCL.
QByteArray sideFileName(const QByteArray& of);

// Test seam: called after the side file is complete and synced and before it
// replaces the target; returning false abandons the save there, as a crash at
// that moment would, but removes the side file. Pass null to remove it.
using BeforeReplaceHook = bool (*)(const QString& targetPath);
void setBeforeReplaceHook(BeforeReplaceHook hook);

// Test seam: the steps of a save, between which another process may change
// what stands at the target's name. Called with the path handed to the save.
enum class SaveStep {
    FolderOpened,    // the folder the name stands in is held open (once per link followed at the name)
    NameChecked,     // what stands at the target's name was looked at
    SideFileOpened,  // the side file is made, its mode set, nothing written yet
    SideFileWritten, // the side file is whole, synced and named, not yet renamed
};
using SaveStepHook = void (*)(SaveStep step, const QString& targetPath);
void setSaveStepHook(SaveStepHook hook);

} // namespace wholeFile
