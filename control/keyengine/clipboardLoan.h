#pragma once
// The clipboard lent to a text key for its paste. The key's text may be a
// password, so it is marked secret for clipboard managers
// ("x-kde-passwordManagerHint: secret"), and once the paste is over (the
// Ctrl+V's release written, then a short settle for the window to fetch it)
// what the clipboard held before is put back, as the bytes it came as, if
// the clipboard still holds the key's text; an empty clipboard is emptied
// again. Someone else's copy made meanwhile is left alone, and one made while
// the clipboard was being read is what is put back.
//
// Nothing here waits long on the program that owns the clipboard: what it
// held is taken within the snapshot's bounds (clipboardSnapshot.h), text
// first: the owner must answer within before.answerMs, and large data, which
// comes in pieces, is followed only while the owner keeps sending, for
// before.transferMs at most. What has not come whole by then is not put
// back; when nothing came, the key's text is taken away all the same. The
// Ctrl+V waits for this: once the key's text is on the clipboard, the owner
// hands nothing over any more. A quit within the settle puts the previous
// content back before the program ends.
//
// GUI thread only, like the clipboard itself.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QMimeData;

namespace clipboardSnapshot {
struct bounds;
}

class clipboardLoan
{
public:
    // How long after the release the window has to fetch the text.
    static int settleMs;

    // The bounds of reading what the clipboard held (clipboardSnapshot.h):
    // the program's unless a test loosens them.
    static clipboardSnapshot::bounds before;

    clipboardLoan();
    ~clipboardLoan();

    // The press: puts `text` on the clipboard, keeping what was there before
    // (a second press before the first one's text is taken back keeps the
    // first's "before").
    void lend(const QString& text);
    // The release has been written: the text is taken back after settleMs.
    void pasteReleased();

private:
    void takeBack();

    QPointer<QMimeData> m_lent;            // ours, while the clipboard holds it
    std::unique_ptr<QMimeData> m_before;   // a copy of what it held; null: nothing
    QTimer m_timer;
};
