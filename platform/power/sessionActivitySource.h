#pragma once
// Tells the program's device side whether the user's session is the one in
// front. When another user takes over the seat (a user switch), udev takes the
// keyboards away from this user, but a handle already open stays open and
// would go on reading every key the other user types; so the device side
// closes the keyboards while the session is inactive and opens them again when
// it comes back.
//
// The news comes from logind on the system bus: the program's own session
// (GetSessionByPID of this process, else XDG_SESSION_ID) and the "Active"
// property of its "org.freedesktop.login1.Session" object, followed through
// PropertiesChanged. Without logind, or without a session, start() or
// unavailable() says why and nothing is ever reported: the program runs on
// as before. A read of "Active" that fails is tried again, sooner at first,
// then every few seconds, until one answers.

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <QStringList>
#include <QVariantMap>

class LogindBus;

class SessionActivitySource : public QObject
{
    Q_OBJECT
public:
    // busAddress: the D-Bus address to ask; empty for the system bus. Tests
    // hand in a private bus of their own.
    explicit SessionActivitySource(QObject* parent = nullptr, const QString& busAddress = QString());
    ~SessionActivitySource() override;

    // Begins asking. False when the bus cannot be reached; errorString() then
    // says why. The session is looked up without blocking: activeChanged or
    // unavailable follow later.
    bool start();
    QString errorString() const { return m_errorString; }
    // The last state logind reported; active until it says otherwise.
    bool isActive() const { return m_active; }

signals:
    void activeChanged(bool active);
    // The session could not be found or followed; nothing will be reported.
    void unavailable(const QString& reason);
    // A read of the session's state failed, the first of a run of failures:
    // it is read again, and the state stays as last reported meanwhile.
    void stateUnreadable(const QString& reason);

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void askSession(bool byProcess);
    void follow(const QString& sessionPath);
    void readActive();
    void setActive(bool active);

    std::unique_ptr<LogindBus> m_bus;
    QString m_errorString;
    QString m_sessionPath;
    bool m_started = false;
    bool m_active = true;
    // The wait before the next read after a failed one; 0 while reads answer.
    int m_retryMs = 0;
    QTimer m_retry;
};
