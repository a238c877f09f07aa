#pragma once
// What a read of a store file found: a record, apart from the loader and the
// save layer, so that a model of a file read can say it without bringing
// either to its readers.

#include <QString>

// What a read found at its path. Callers that would write defaults must tell
// a file that is not there from one that is there but cannot be used: only the
// first may be created afresh, the second is the user's and stays as it is.
enum class xmlFileStatus {
    Loaded,     // parsed, with a root element
    Missing,    // nothing at the path (or an empty path)
    Unreadable, // something is there but cannot be read: not a regular file, no access, too large
    Unparsable, // read, but empty, not well-formed, nested too deeply or without root
};

struct xmlReadResult {
    xmlFileStatus status = xmlFileStatus::Missing;
    QString reason; // why a file that is there was not loaded; empty otherwise
    bool latin1Repaired = false; // bytes that were not UTF-8 were read as Latin-1
};
