#pragma once

#include "deviceChangeSource.h"

#include <QHash>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Device changes from udev: a monitor on the USB devices themselves (not their
// interfaces or HID nodes) and on hidraw nodes, read on the owner's thread
// whenever its socket has data. A plug is reported for the USB device and
// again for each hidraw node that appears (its sysfs path carries the ids
// too), because a node or its access rights can come later than the main
// window's wait after the device's event; a pull is reported once, for the
// USB device.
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

    // Whether an event is reported, and as an arrival or a removal: USB device
    // "add" and "remove", hidraw "add" only.
    static bool takesEvent(const QString& subsystem, const QString& action, bool* arrived);

private:
    bool fail(const QString& text);
    void stop();
    void readDevice();

    QString m_udevControlPath;
    struct udev* m_udev = nullptr;
    struct udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};
