#pragma once
// What the device page does after the enumeration that follows a plug or an
// unplug, decided from that enumeration and the open keyboards alone: which
// keyboards to close, which to open, and which to make current. The page
// carries the actions out in that order.

#include <QString>
#include <QStringList>
#include <QVector>

namespace hotPlugPolicy {

struct OpenKeyboard {
    QString path;
    bool failed = false;   // its handle failed (pulled out and back in before the removal was handled)
};

struct Situation {
    bool inserted = false;        // the notice was an arrival
    QStringList enumerated;       // what the enumeration found, in its order
    QVector<OpenKeyboard> open;   // the open keyboards, in the order they were opened
    QString currentPath;          // empty while no keyboard is current
};

struct Actions {
    QStringList close;            // in this order, before anything is opened
    QStringList open;             // in the enumeration's order
    QString makeCurrent;          // empty: the current keyboard stays
    // No keyboard is left: the page forgets the enumeration and shows its tip.
    bool showNoKeyboard = false;
};

Actions decide(const Situation& situation);

} // namespace hotPlugPolicy
