#pragma once
// Whether the desktop's tray host on the session bus answers. Qt looks for a
// D-Bus tray with blocking calls on the GUI thread under D-Bus's default
// timeout of 25 s each, and then keeps its answer; a host whose name is taken
// but that does not answer all of Qt's questions (a desktop still starting
// under heavy load) would hold the window that long. Asked here first, with a short bound, such a host is
// waited for while the window runs, and Qt is let ask only once it answers.

#include <QObject>

#include <functional>

namespace trayHost {

enum class Answer {
    Answers,  // it answered, or nobody holds its name, or there is no bus: Qt's look is quick
    Silent,   // its name is held but nothing came within the time: Qt's look would wait
};

// Waits for the bus daemon (asked once per process) and then for the host's
// answers to both of Qt's questions (the introspection and the property),
// each for at most timeoutMs. A session bus whose daemon does not answer is
// not touched: every answer is Silent, unless the bus was kept from Qt
// (busProbe::keepQtOffSilentSessionBus), whose look then fails at once.
Answer ask(int timeoutMs);
// The answer goes to done on context's thread, at the latest after timeoutMs;
// not at all once context is gone.
void askLater(QObject* context, int timeoutMs, std::function<void(Answer)> done);

} // namespace trayHost
