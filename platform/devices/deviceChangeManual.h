#pragma once

#include "deviceChangeSource.h"

// A source driven by hand, for tests and for running without udev: whatever
// is injected is reported at once, on the calling thread.
class ManualDeviceChangeSource : public DeviceChangeSource
{
    Q_OBJECT
public:
    explicit ManualDeviceChangeSource(QObject* parent = nullptr);

    // What start() answers; a failing start leaves the given error text.
    void setStartResult(bool ok, const QString& errorText = QString());
    bool start() override;
    bool isStarted() const;

    void injectArrival(const QString& deviceName);
    void injectRemoval(const QString& deviceName);

private:
    bool m_startResult = true;
    QString m_startError;
    bool m_started = false;
};
