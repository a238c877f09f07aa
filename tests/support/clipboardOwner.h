#pragma once
// Another X client that owns the CLIPBOARD, on an xcb connection and a thread
// of its own, for the clipboard tests and benchmark: it offers formats,
// answers each request at once, late or never, hands data longer than a
// piece over in pieces (INCR) as toolkits do, at once or slowly, may stop
// sending in the middle of such a transfer, delete the requestor's property
// before it is read, or hold the X server there or as it answers (so that
// the requestor's read of the answer comes late), may announce any size for
// it, may list any targets, repeats and all, and may take the clipboard only
// once a condition holds (a copy made while another owner is being read). It
// counts what it was asked, and from which windows and connections.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clipboardtest {

struct Offered {
    QByteArray target;  // the X target: a MIME type, UTF8_STRING, ...
    QByteArray data;
    // A transfer of it in pieces stops after this many pieces; -1: never.
    int stopAfterPieces = -1;
    // Set, it goes in pieces whatever its size, announced as this many
    // bytes (what any client may say); -1: as its own size.
    int announcedBytes = -1;
    // The piece of this number (from 0; data given at once is piece 0) is
    // written to the requestor's property and deleted again before the
    // requestor can read it (the X server held between the two), as any
    // client may delete it, and nothing more of it is sent; -1: never.
    int deletedAtPiece = -1;
};

struct OwnerSettings {
    std::vector<Offered> formats;
    // Each request is answered this long after it came; -1: never.
    int answerAfterMs = 0;
    // Data longer than this goes in pieces of this size.
    int pieceBytes = 256 * 1024;
    // Each piece is sent this long after it was asked for; the first one
    // firstPieceAfterMs after, when that is not -1.
    int pieceAfterMs = 0;
    int firstPieceAfterMs = -1;
    // Once a transfer has sent this many pieces, the X server serves no one
    // else (a grab, as a busy server would) for holdServerMs, or until the
    // owner goes; -1: never.
    int holdServerAfterPieces = -1;
    // -1: until the owner goes, which the test decides (the read it holds
    // back has given up).
    int holdServerMs = 0;
    // A format asked for (TARGETS aside) is answered at once with the X
    // server held: the answer is sent first, its data written after it
    // within the hold, for holdServerMs or until the owner goes. The
    // requestor learns at once that the data is there, however long the
    // data takes to write, and gets it only once the hold ends, however late
    // that is.
    bool holdServerWithAnswer = false;
    // What TARGETS answers, by name, repeats and all; empty: TARGETS and the
    // formats' targets.
    std::vector<QByteArray> listed;
};

class ClipboardOwner
{
public:
    // It takes the clipboard once `claimWhen` holds (asked every
    // millisecond on its thread), at once without one.
    explicit ClipboardOwner(OwnerSettings settings, std::function<bool()> claimWhen = nullptr);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Whether it has taken the clipboard; false, with why(), when it could
    // not. Waits until its thread has tried, however long that takes.
    bool waitOwning() const;
    std::string why() const;

    std::atomic<int> requests{0};  // requests for a target, TARGETS included
    std::atomic<int> answered{0};
    std::atomic<int> pieces{0};    // pieces sent, the empty last one left out
    // The requestors' windows the requests came from, and the X connections
    // they belong to (told by the windows' resource bases).
    std::atomic<int> requestorWindows{0};
    std::atomic<int> requestorConnections{0};

private:
    void run();
    void settle(int state, std::string why);

    const OwnerSettings m_settings;
    const std::function<bool()> m_claimWhen;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_settled;
    int m_state = 0;  // 1 owns the clipboard, 2 could not take it; guarded by m_mutex
    std::string m_why;
    std::thread m_thread;
};

// `bytes` bytes that no simple rule repeats, so a piece lost, doubled or
// shifted shows.
QByteArray patternBytes(int bytes, unsigned seed);
// The same as valid UTF-8 text of `bytes` bytes.
QByteArray patternText(int bytes, unsigned seed);

} // namespace clipboardtest
