#pragma once
// Tells the program's device side that the computer is about to sleep or has
// woken up, in place of the power broadcasts a desktop system would send its
// windows.
// The news comes from logind's PrepareForSleep signal on the system bus
// ("org.freedesktop.login1", "/org/freedesktop/login1",
// "org.freedesktop.login1.Manager"): true before the sleep, false after it.
// Without a bus, start() says so and nothing is ever reported; the program
// runs on as before.

#include <QObject>
#include <QString>

#include <memory>

class LogindBus;

class PowerStateSource : public QObject
{
    Q_OBJECT
public:
    // busAddress: the D-Bus address to listen on; empty for the system bus.
    // Tests hand in a private bus of their own.
    explicit PowerStateSource(QObject* parent = nullptr, const QString& busAddress = QString());
    ~PowerStateSource() override;

    // Begins listening. False when the bus cannot be reached or the signal
    // not subscribed to; errorString() then says why.
    bool start();
    QString errorString() const { return m_errorString; }

signals:
    void aboutToSleep();
    void resumed();

private slots:
    void onPrepareForSleep(bool start);

private:
    std::unique_ptr<LogindBus> m_bus;
    QString m_errorString;
    bool m_started = false;
};
