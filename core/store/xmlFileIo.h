#pragma once
// Loading and saving of whole XML documents for the store. Paths are 8-bit
// text in the local encoding (UTF-8), as the store's callers pass them.

#include <QByteArray>
#include <QString>

class TiXmlDocument;
class TiXmlElement;

// Loads the file into doc. Only regular files are read (a directory, a FIFO or
// a device would make the parser fail or block); Qt resource paths (":/...")
// work as well. Returns the root element, or null when the file is missing,
// unreadable, too large, nested too deeply, not well-formed or without root.
TiXmlElement* xmlLoadDocument(const QByteArray& path, TiXmlDocument& doc);

// The deepest element nesting that TinyXML reaches while it parses the
// NUL-terminated text, found by following its parser step by step with its
// own scanning functions but without its recursion, so that markup it reads
// differently from XML cannot hide nesting. Counts no further than limit + 1.
// The text must go on with three more NULs, which TinyXML may read.
int xmlParseNesting(const char* text, int limit);

// Prints doc whole and writes it through a temporary file in the same folder
// that replaces the target only once it is complete and synced, so a crash or
// a full disk leaves the previous file as it was. Returns whether the file was
// written.
bool xmlSaveDocument(const QByteArray& path, const TiXmlDocument& doc);

// Test seam: called after the temporary file is complete and before it
// replaces the target; returning false abandons the save there, as a crash at
// that moment would. Pass null to remove it.
using xmlBeforeReplaceHook = bool (*)(const QString& targetPath);
void xmlSetBeforeReplaceHook(xmlBeforeReplaceHook hook);
