#pragma once
// What the desktop's clipboard holds, taken within bounds.
// Reading a clipboard that another X client owns is a request to that client,
// and one that is hung (or a remote-desktop or virtual-machine bridge)
// answers late or never; Qt's clipboard then waits 5 s for each format. This
// asks on an X connection of its own and leaves out whatever does not come
// within these bounds:
// - the owner's answers (the list of formats, then each format) must all come
//   within `budgetMs` of the start, not counting the time spent receiving data
//   that comes in pieces;
// - data too large to come at once comes in pieces (INCR, which toolkits use
//   above about 256 KB); each piece must come within kIdleMs of asking for it,
//   and all pieces of all formats within kTransferMs;
// - all data taken, at once or in pieces, is at most kTransferBytes;
// - of the formats offered, only the first kListed entries of the owner's
//   list are read, repeats are skipped, and at most kFormats are taken: the
//   text wherever it is listed, the others in the owner's order.
// A format cut by a bound is left out whole, and nothing more is asked: an
// owner that stopped sending would only be waited on again. A hung owner so
// costs at most `budgetMs`, or the time it took to start sending plus kIdleMs;
// a prompt one at most `budgetMs` plus kTransferMs.
// Any thread; it shares nothing.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace clipboardSnapshot {

// The longest wait for the next piece of data that comes in pieces.
constexpr int kIdleMs = 15;
// The time all such data may take, in all.
constexpr int kTransferMs = 250;
// The size of all data taken.
constexpr int kTransferBytes = 64 * 1024 * 1024;
// The most entries of the owner's list of formats read, and the most formats
// taken.
constexpr int kListed = 65536;
constexpr int kFormats = 64;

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
// it over within the bounds above, or nothing without an X server.
std::optional<snapshot> take(int budgetMs);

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
