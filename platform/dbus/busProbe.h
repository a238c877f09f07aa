#pragma once
// Whether a D-Bus daemon answers a new connection, asked with a bound. QtDBus
// connects without one: to a daemon that is stopped or stuck it waits for
// good, and while it waits its one bus thread and its default-bus lock are
// held, so every later bus call of the process waits with it. A daemon that
// answers the authentication and then the connection's first call (Hello)
// within the bound is taken as alive and QtDBus is let connect.

#include <QString>

namespace busProbe {

// The system bus's address as libdbus takes it: DBUS_SYSTEM_BUS_ADDRESS, else
// the well-known socket.
QString systemBusAddress();
// The session bus's address as libdbus finds it without starting a bus:
// DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus when it is a socket the
// user owns; empty when there is neither.
QString sessionBusAddress();

// False, with *why set, only when the daemon was reached and did not answer
// within timeoutMs. True for everything QtDBus finds out quickly by itself (no
// socket, nobody listening, an address that is not a local socket).
bool answers(const QString& address, int timeoutMs, QString* why);

// answers() for the session bus, asked once per process: later calls give the
// first answer without a new wait. True when there is no session bus to find.
bool sessionBusAnswers(int timeoutMs, QString* why);
// Likewise for the system bus.
bool systemBusAnswers(int timeoutMs, QString* why);

// The start asks both buses before it needs either: side by side, so that two
// silent daemons hold it for one bound, not two. Each answer is kept for the
// run, as sessionBusAnswers and systemBusAnswers give it. A quit signal ends
// the wait at once (false): a bus whose answer had not come by then counts as
// silent, the quit given as the reason, so nothing of the start that goes on
// waits for it. On the GUI thread, before the application object exists.
bool askBothBusesAtStart(int timeoutMs);

// Qt reaches the session bus by itself (accessibility at the first widget,
// the input method, the tray), with no bound. Called before the application
// object exists: when the session bus does not answer, its address is hidden
// from Qt (true) until settleQtOnSilentSessionBus, called first thing once the
// application object exists, which leaves Qt's session connection failed for
// the run, gives the environment its address back for the programs the user
// starts, and returns why the bus was kept from Qt (empty when it was not).
bool keepQtOffSilentSessionBus(int timeoutMs);
QString settleQtOnSilentSessionBus();
// True once Qt's session connection has been left failed: nothing of Qt's
// waits for the session bus any more.
bool qtKeptOffSessionBus();

} // namespace busProbe
