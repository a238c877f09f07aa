#pragma once

#include <QObject>
#include <QString>

// Tells the program's device side that a device came or went, in place of the
// window messages a desktop system would send a program's window. Every arrival and removal is
// reported with the device's name; deciding whether the device is one of our
// keyboards is left to the receiver, through isKeyboardDeviceName(), so that
// the same filter serves every source.
class DeviceChangeSource : public QObject
{
    Q_OBJECT
public:
    explicit DeviceChangeSource(QObject* parent = nullptr);
    ~DeviceChangeSource() override;

    // Begins watching. False when notifications cannot be had; errorString()
    // then says why, and the program runs on without them.
    virtual bool start() = 0;
    QString errorString() const;

    // True when the name carries both the keyboards' vendor id and product id
    // as four hex digits (keyboardIdentity.h), each anywhere in the name and
    // in either case.
    static bool isKeyboardDeviceName(const QString& name);

signals:
    void deviceArrived(const QString& deviceName);
    void deviceRemoved(const QString& deviceName);

protected:
    void setErrorString(const QString& text);

private:
    QString m_errorString;
};
