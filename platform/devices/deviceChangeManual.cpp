/*
 * Stands in for a real watcher: start() reports what setStartResult last set (success by default),
 * and each injected name is emitted at once as an arrival or a removal.
 */
#include "deviceChangeManual.h"

ManualDeviceChangeSource::ManualDeviceChangeSource(QObject* parent)
    : DeviceChangeSource(parent)
{
}

void ManualDeviceChangeSource::setStartResult(bool ok, const QString& errorText)
{
    m_startResult = ok;
    m_startError = errorText;
}

bool ManualDeviceChangeSource::start()
{
    // A successful start clears any error text left by an earlier failed one.
    setErrorString(m_startResult ? QString() : m_startError);
    m_started = m_startResult;
    return m_startResult;
}

bool ManualDeviceChangeSource::isStarted() const
{
    return m_started;
}

void ManualDeviceChangeSource::injectArrival(const QString& deviceName)
{
    emit deviceArrived(deviceName);
}

void ManualDeviceChangeSource::injectRemoval(const QString& deviceName)
{
    emit deviceRemoved(deviceName);
}
