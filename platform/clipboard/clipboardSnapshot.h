#pragma once
// What the desktop's clipboard holds, taken within bounds.
// Reading a clipboard that another X client owns is a request to that client,
// and one that is hung (or a remote-desktop or virtual-machine bridge)
// answers late or never; Qt's clipboard then waits 5 s for each format. This
// asks on an X connection of its own (one for each thread, made at its first
// read and kept: a busy machine takes tens of milliseconds to make one; one
// on which a read gave up waiting for an answer goes with that read, since
// the answer would come into it later and stay) and
// leaves out whatever does not come within the bounds below. A format cut by
// a bound, or by a deletion of what the owner wrote before it was read, is
// left out whole, and nothing more is asked: an owner that stopped sending
// would only be waited on again. One whose size, as announced, is
// past what is left of transferBytes is left out without being asked for,
// and the formats after it are read. The owner's time is counted from its
// first request; before it only the X server is asked (who owns the
// clipboard), for at most answerMs. No wait, on the owner or on a busy X
// server handing data over, goes past answerMs plus transferMs from that
// request: a hung owner costs at most answerMs, one that stops later the
// time it took so far plus replyMs or idleMs, a prompt one at most both
// bounds together. The data is kept as the bytes the owner sent, and held
// as it comes, never by a size announced. When the clipboard changes hands
// during the read (told by XFixes), what was read is dropped and the new
// owner asked, within the same whole.
// Any thread; threads share nothing.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace clipboardSnapshot {

// The bounds of a read; the defaults are the program's.
struct bounds {
    // The owner's first answer (its list of formats) must come within this
    // of asking for it: one that is hung costs no more.
    int answerMs = 40;
    // From then on everything must come within transferMs: each later answer
    // (a format asked for) within replyMs of asking, and so must the first
    // piece of data too large to come at once, which comes in pieces (INCR,
    // which toolkits use above about 256 KB); each next piece within idleMs.
    // An owner is run again for each answer and for each piece: on a machine
    // busy with other work that alone takes tens of milliseconds, in the
    // middle of a transfer as at its start (a pause of 15 ms cut most of the
    // prompt owners' transfers lost there).
    int replyMs = 40;
    int idleMs = 40;
    int transferMs = 250;
    // All data taken, at once or in pieces.
    int transferBytes = 64 * 1024 * 1024;
    // Only the first `listed` entries of the owner's list of formats are
    // read; repeats are skipped, and at most `formats` are taken: the text
    // wherever it is listed, the others in the owner's order.
    int listed = 65536;
    int formats = 64;
};

struct format {
    QString target;  // the X target's name: a MIME type, or UTF8_STRING, STRING, ...
    QByteArray data;
};

struct snapshot {
    bool owned = false;     // someone held the clipboard
    bool complete = false;  // every format offered came
    std::vector<format> formats;  // text first
};

// The X clipboard (the CLIPBOARD selection) as far as its owner has handed
// it over within these bounds, or nothing without an X server.
std::optional<snapshot> take(const bounds& within);

// Brings the time that Qt claims the clipboard with up to the X server's
// present. Qt claims it with the time of the last event it saw, and the server
// ignores a claim older than the current owner's: one who copied in another
// program after that, while no event reached us, would keep the clipboard and
// the key's text would never be on it. Asks the server only; GUI thread.
void claimAtServerTime();

// Whether the X server names a window of this process as the clipboard's
// owner. Qt learns that another program took the clipboard only when its
// event loop reads the news; until then it still says it owns it, and asking
// it for the content then waits on the new owner. Asks the server only; GUI
// thread.
bool heldByThisProcess();

} // namespace clipboardSnapshot
