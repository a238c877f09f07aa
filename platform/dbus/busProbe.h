#pragma once
// Whether a D-Bus daemon answers a new connection, asked with a bound. QtDBus
// connects without one: to a daemon that is stopped or stuck it waits for
// good, and while it waits its one bus thread and its default-bus lock are
// held, so every later bus call of the process waits with it. A daemon that
// answers the first line of the authentication within the bound is taken as
// alive and QtDBus is let connect.

#include <QString>

namespace busProbe {

// The system bus's address as libdbus takes it: DBUS_SYSTEM_BUS_ADDRESS, else
// the well-known socket.
QString systemBusAddress();
// The session bus's address as libdbus finds it without starting a bus:
// DBUS_SESSION_BUS_ADDRESS, else the user's bus socket where there is one;
// empty when there is neither.
QString sessionBusAddress();

// False, with *why set, only when the daemon was reached and did not answer
// within timeoutMs. True for everything QtDBus finds out quickly by itself (no
// socket, nobody listening, an address that is not a local socket).
bool answers(const QString& address, int timeoutMs, QString* why);

} // namespace busProbe
