#pragma once
// logind as a test wants it, on a private bus (the test runs under
// dbus-run-session): a manager that names one session for any process, and
// that session's "Active" property, which the test flips; each flip is
// announced by PropertiesChanged as logind announces it.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

class FakeLogindSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool Active READ active)
public:
    bool active() const
    {
        ++reads;
        return m_active;
    }
    bool m_active = true;
    mutable int reads = 0;
};

class FakeLogind : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    static QString sessionPath() { return QStringLiteral("/org/freedesktop/login1/session/_31"); }

    // Connects to the private bus under a name of its own; serve() then owns
    // logind's name.
    FakeLogind();
    ~FakeLogind() override;
    bool serve();
    // Sets "Active" and announces it.
    bool setActive(bool active);
    // false: the session's object is gone from the bus, so every read of
    // "Active" fails (as while logind restarts); true brings it back.
    bool setSessionReadable(bool readable);
    // false: GetSessionByPID answers that the process has no session.
    bool knowsProcess = true;
    int sessionLookups = 0;
    // Reads of "Active". A source reads it once it is subscribed to its
    // changes, so from then on no change is missed.
    int activeReads() const { return m_session.reads; }

public slots:
    QDBusObjectPath GetSessionByPID(uint pid);

private:
    QString m_connectionName;
    QDBusConnection m_bus;
    FakeLogindSession m_session;
    bool m_served = false;
};
