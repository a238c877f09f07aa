#pragma once
// What the desktop's clipboard holds, taken only as far as it comes at once.
// Reading a clipboard that another X client owns is a request to that client,
// and one that is hung (or a remote-desktop or virtual-machine bridge)
// answers late or never; Qt's clipboard then waits 5 s for each format. This
// asks on an X connection of its own, with one bound for the whole, and leaves
// out whatever has not come by then. Any thread; it shares nothing.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace clipboardSnapshot {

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
// it over within `budgetMs` in all, or nothing without an X server.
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
