#pragma once

#include "deviceChangeSource.h"

#include <QHash>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Device changes from udev: a monitor on the USB devices themselves (not their
// interfaces, HID nodes or hidraw nodes), read on the owner's thread whenever
// its socket has data. One physical plug or pull is therefore reported once,
// as the desktop's USB device notification would be, however many interfaces
// and hidraw nodes the keyboard brings; the main window's wait before it
// enumerates again covers the hidraw nodes that appear just after.
class UdevDeviceChangeSource : public DeviceChangeSource
{
    Q_OBJECT
public:
    explicit UdevDeviceChangeSource(QObject* parent = nullptr);
    // udevControlPath: the socket whose presence tells that udev runs.
    UdevDeviceChangeSource(const QString& udevControlPath, QObject* parent);
    ~UdevDeviceChangeSource() override;

    bool start() override;
    bool isStarted() const;

    // The name reported for a udev device, from its properties: its sysfs
    // path followed by its USB ids in the kernel's modalias form, for example
    // "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2 usb:v0416pB23C".
    // Without a usable PRODUCT property the name is the sysfs path alone.
    static QString deviceNameFromProperties(const QHash<QString, QString>& properties);

private:
    bool fail(const QString& text);
    void stop();
    void readDevice();

    QString m_udevControlPath;
    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};
