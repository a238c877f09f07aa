#include "hotPlugPolicy.h"

namespace hotPlugPolicy {

Actions decide(const Situation& s)
{
    Actions actions;
    bool currentClosed = s.currentPath.isEmpty();
    QStringList stillOpen;

    // A keyboard listed again under its old path but with a dead handle is
    // closed and opened afresh with the others.
    for (const OpenKeyboard& keyboard : s.open) {
        if (s.enumerated.contains(keyboard.path) && keyboard.failed) {
            actions.close.append(keyboard.path);
            if (keyboard.path == s.currentPath)
                currentClosed = true;
        } else {
            stillOpen.append(keyboard.path);
        }
    }
    // Every listed keyboard not open yet is opened, whatever the notice: one
    // plugged in while another went, or one whose node came late, is found
    // by the next enumeration whichever it is.
    for (const QString& path : s.enumerated) {
        if (!stillOpen.contains(path))
            actions.open.append(path);
    }

    if (s.inserted) {
        if (s.enumerated.size() == 1 || (currentClosed && !s.enumerated.isEmpty()))
            actions.makeCurrent = s.enumerated.first();
    } else {
        for (const QString& path : stillOpen) {
            if (s.enumerated.contains(path))
                continue;
            actions.close.append(path);
            if (path == s.currentPath)
                currentClosed = true;
        }
        if (currentClosed) {
            if (!s.enumerated.isEmpty())
                actions.makeCurrent = s.enumerated.first();
            else
                actions.showNoKeyboard = true;
        }
    }
    // Making the keyboard current that already is changes nothing.
    if (actions.makeCurrent == s.currentPath && !actions.close.contains(s.currentPath))
        actions.makeCurrent.clear();
    return actions;
}

} // namespace hotPlugPolicy
