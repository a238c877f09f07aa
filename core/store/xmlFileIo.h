#pragma once
// Loading and saving of whole XML documents for the store. Paths are 8-bit
// text in the local encoding (UTF-8), as the store's callers pass them.

#include "wholeFileSave.h"
#include "xmlReadResult.h"

#include <QByteArray>
#include <QString>

#include <string_view>

class TiXmlDocument;
class TiXmlElement;

// Loads the file into doc. Only regular files are read (a directory, a FIFO or
// a device would make the parser fail or block); Qt resource paths (":/...")
// work as well. Returns the root element, or null when the file is missing,
// unreadable, too large, nested too deeply, not well-formed or without root;
// result, when given, says which. A file that is there but not loaded is said
// on the debug output.
//
// A read that never looks inside some elements may leave their content
// unbuilt (see xmlUnbuilt): the file is still checked whole, so it loads or
// fails, and says why, as when it is built whole.
struct xmlUnbuilt;
TiXmlElement* xmlLoadDocument(const QByteArray& path, TiXmlDocument& doc, xmlReadResult* result = nullptr,
                              const xmlUnbuilt* unbuilt = nullptr);

// The elements depth levels down in the root element (the root is 1) whose
// content a read does not build, save those named keptName: a profile's key items are
// a few kilobytes beside megabytes of custom lights. With onlyName set, only
// the elements of that name are left unbuilt.
struct xmlUnbuilt {
    int depth;
    std::string_view keptName;
    std::string_view onlyName = {};
    template <typename Name>
    bool leavesUnbuilt(const Name& name) const
    {
        return onlyName.empty() ? name != keptName : name == onlyName;
    }
};

// The deepest element nesting that TinyXML reaches while it parses the
// NUL-terminated text, found by following its parser step by step with its
// own scanning functions but without its recursion, so that markup it reads
// differently from XML cannot hide nesting. Counts no further than limit + 1.
// The text must go on with three more NULs, which TinyXML may read.
int xmlParseNesting(const char* text, int limit);

// Who may read a saved file (see wholeFile::Access).
using xmlFileAccess = wholeFile::Access;

// Prints doc whole and saves it through the one save layer (wholeFileSave.h),
// which replaces the target only once the new text is complete and synced
// and decides on every link in the path. Returns whether the file was
// written; a failure is said in the daily log with the file and the reason.
[[nodiscard]] bool xmlSaveDocument(const QByteArray& path, const TiXmlDocument& doc,
                     xmlFileAccess access = xmlFileAccess::AsBefore);

// Whether the text is UTF-8 throughout.
bool xmlIsUtf8(const QByteArray& text);

// The largest file the store reads back. A save that would make a file larger
// would leave it unreadable, so writers that can grow a file check first.
qint64 xmlMaxFileSize();

// The size of the file xmlSaveDocument would write for doc.
qint64 xmlPrintedSize(const TiXmlDocument& doc);

// How many documents have been saved in this run. A reader that keeps what it
// read from a store file compares it to tell whether the file may have
// changed since.
unsigned long long xmlSaveCount();

// What a reader that keeps what it read from a store file compares to tell
// whether the file may have changed since: the file as stat sees it (size,
// modification time, change time, inode, device) and the store's save count.
// The change time is there because nobody can set it: an edit of the same
// size whose modification time was put back (cp -p, an editor) still moves it.
struct xmlFileIdentity {
    QByteArray path;
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    unsigned long long saves = 0;

    // The save count is taken before the stat: a save that lands after it
    // makes the next comparison differ.
    static xmlFileIdentity of(const QByteArray& path);
    // All but the save count.
    bool sameFile(const xmlFileIdentity& other) const;
    bool operator==(const xmlFileIdentity& other) const { return sameFile(other) && saves == other.saves; }
};

// How many files the store has opened for reading in this run: what a
// profile switch costs is counted in opens.
unsigned long long xmlOpenCount();

// The save layer's test seams and the name of its side files, under the
// store's names (see wholeFileSave.h).
inline bool xmlIsSideFileOf(const QByteArray& fileName, const QByteArray& of)
{
    return wholeFile::isSideFileOf(fileName, of);
}
using xmlBeforeReplaceHook = wholeFile::BeforeReplaceHook;
inline void xmlSetBeforeReplaceHook(xmlBeforeReplaceHook hook)
{
    wholeFile::setBeforeReplaceHook(hook);
}
using xmlSaveStep = wholeFile::SaveStep;
using xmlSaveStepHook = wholeFile::SaveStepHook;
inline void xmlSetSaveStepHook(xmlSaveStepHook hook)
{
    wholeFile::setSaveStepHook(hook);
}
