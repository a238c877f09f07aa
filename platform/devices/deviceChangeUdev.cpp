#include "deviceChangeUdev.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>

#include <libudev.h>

namespace {

const char kDefaultUdevControlPath[] = "/run/udev/control";

} // namespace

UdevDeviceChangeSource::UdevDeviceChangeSource(QObject* parent)
    : UdevDeviceChangeSource(QString::fromLatin1(kDefaultUdevControlPath), parent)
{
}

UdevDeviceChangeSource::UdevDeviceChangeSource(const QString& udevControlPath, QObject* parent)
    : DeviceChangeSource(parent)
    , m_udevControlPath(udevControlPath)
{
}

UdevDeviceChangeSource::~UdevDeviceChangeSource()
{
    stop();
}

bool UdevDeviceChangeSource::isStarted() const
{
    return m_notifier != nullptr;
}

bool UdevDeviceChangeSource::start()
{
    if (isStarted())
        return true;
    setErrorString(QString());

    // libudev hands out a monitor even where udev does not run (containers),
    // but that monitor never hears anything; say so instead of waiting.
    if (!QFileInfo::exists(m_udevControlPath))
        return fail(QStringLiteral("udev is not running (%1 is missing)").arg(m_udevControlPath));

    m_udev = udev_new();
    if (!m_udev)
        return fail(QStringLiteral("udev_new failed"));
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor)
        return fail(QStringLiteral("cannot create the udev monitor"));
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0)
        return fail(QStringLiteral("cannot filter the udev monitor on USB devices"));
    // The hidraw node (and its access rights) can come after the USB device's
    // event and after the wait that follows it; its own event starts another
    // enumeration, so a late node is still found.
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0)
        return fail(QStringLiteral("cannot filter the udev monitor on hidraw nodes"));
    if (udev_monitor_enable_receiving(m_monitor) < 0)
        return fail(QStringLiteral("cannot start the udev monitor"));
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0)
        return fail(QStringLiteral("the udev monitor has no socket"));

    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevDeviceChangeSource::readDevice);
    return true;
}

bool UdevDeviceChangeSource::fail(const QString& text)
{
    stop();
    setErrorString(QStringLiteral("Device notifications unavailable: %1; keyboards plugged in or "
                                  "pulled out are noticed at the next start")
                       .arg(text));
    qDebug().noquote() << errorString();
    return false;
}

void UdevDeviceChangeSource::stop()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
}

void UdevDeviceChangeSource::readDevice()
{
    struct udev_device* device = udev_monitor_receive_device(m_monitor);
    if (!device)
        return;
    const QString action = QString::fromUtf8(udev_device_get_action(device));
    const QString subsystem = QString::fromUtf8(udev_device_get_subsystem(device));
    QHash<QString, QString> properties;
    for (struct udev_list_entry* e = udev_device_get_properties_list_entry(device); e;
         e = udev_list_entry_get_next(e)) {
        properties.insert(QString::fromUtf8(udev_list_entry_get_name(e)),
                          QString::fromUtf8(udev_list_entry_get_value(e)));
    }
    udev_device_unref(device);

    bool arrived = false;
    if (!takesEvent(subsystem, action, &arrived))
        return;

    // The receiver blocks while it waits and enumerates, and may open dialogs;
    // keep the notifier quiet meanwhile so the next change waits its turn.
    const QString name = deviceNameFromProperties(properties);
    QPointer<UdevDeviceChangeSource> self(this);
    m_notifier->setEnabled(false);
    if (arrived)
        emit deviceArrived(name);
    else
        emit deviceRemoved(name);
    if (self && m_notifier)
        m_notifier->setEnabled(true);
}

bool UdevDeviceChangeSource::takesEvent(const QString& subsystem, const QString& action, bool* arrived)
{
    *arrived = action == QLatin1String("add");
    // A hidraw node's removal comes with its USB device's, which is enough.
    if (subsystem == QLatin1String("hidraw"))
        return *arrived;
    return *arrived || action == QLatin1String("remove");
}

QString UdevDeviceChangeSource::deviceNameFromProperties(const QHash<QString, QString>& properties)
{
    const QString devPath = properties.value(QStringLiteral("DEVPATH"));
    QString name = devPath.isEmpty() ? QString() : QStringLiteral("/sys") + devPath;

    // The kernel writes PRODUCT as vendor/product/release in hex without
    // leading zeros ("416/b23c/100"); pad the ids back to four digits so that
    // they read as everywhere else.
    const QStringList product = properties.value(QStringLiteral("PRODUCT")).split(QLatin1Char('/'));
    if (product.size() != 3)
        return name;
    bool vendorOk = false;
    bool productOk = false;
    const uint vendorId = product.at(0).toUInt(&vendorOk, 16);
    const uint productId = product.at(1).toUInt(&productOk, 16);
    if (!vendorOk || !productOk || vendorId > 0xFFFF || productId > 0xFFFF)
        return name;
    const auto hex4 = [](uint id) { return QString::number(id, 16).rightJustified(4, QLatin1Char('0')).toUpper(); };
    const QString ids = QStringLiteral("usb:v%1p%2").arg(hex4(vendorId), hex4(productId));
    return name.isEmpty() ? ids : name + QLatin1Char(' ') + ids;
}
