/*
 * Checks the sources that report plugged and pulled devices. Udev properties become a device name
 * through UdevDeviceChangeSource::deviceNameFromProperties, takesEvent decides which subsystem and
 * action pairs are reported and in which direction, and every name then meets the one filter
 * DeviceChangeSource::isKeyboardDeviceName. The udev source's start() is tried three ways: as the
 * machine offers it, against a missing control path, and against an existing control path with a
 * real netlink socket. ManualDeviceChangeSource is driven by hand through the same interface,
 * delivering injected events and a chosen start result.
 */
#include "deviceChangeManual.h"
#include "deviceChangeUdev.h"
#include "keyboardIdentity.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One device name and whether the filter must take it as the keyboard.
struct NameCase
{
    const char* name;
    bool isKeyboard;
};

// Names as the desktop's USB notification gives them and as our udev source
// builds them, plus other devices that must be ignored.
const NameCase kNameCases[] = {
    {R"(\\?\USB#VID_0416&PID_B23C#6&1a2b3c4d&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed})", true},
    {R"(\\?\usb#vid_0416&pid_b23c#6&1a2b3c4d&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed})", true},
    {"\\\\?\\USB#Vid_0416&Pid_b23C#x", true},
    {"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2 usb:v0416pB23C", true},
    {"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.2/0003:0416:B23C.0003/hidraw/hidraw2", true},
    {"b23c then 0416", true},
    {R"(\\?\USB#VID_0416&PID_5020#x)", false},
    {R"(\\?\USB#VID_046D&PID_B23C#x)", false},
    {R"(\\?\USB#VID_046D&PID_C52B#x)", false},
    {"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3 usb:v046DpC52B", false},
    {R"(\\?\STORAGE#Disk#{53f56307-b6bf-11d0-94f2-00a0c91efb8b})", false},
    {"416/b23c/100", false},
    {"04 16 B2 3C", false},
    {"", false},
};

// Each name goes through the filter on its own, and a mismatch prints that name. From the cases,
// the ids match in upper or lower case and in either order, but only when both appear, each
// written as four digits: the unpadded 416 and the split 04 16 both fail.
TEST(DeviceChangeFilter, KeyboardIdsInEitherCaseAndOnlyBoth)
{
    for (const NameCase& c : kNameCases)
        EXPECT_EQ(DeviceChangeSource::isKeyboardDeviceName(QString::fromUtf8(c.name)), c.isKeyboard)
            << c.name;
}

// Builds the property set of a USB device event as udev delivers it, with a fixed DEVPATH. PRODUCT
// is left out when product is null, so the case of absent ids can be tested.
QHash<QString, QString> usbDeviceProperties(const char* action, const char* product)
{
    QHash<QString, QString> p{
        {"ACTION", action},
        {"DEVPATH", "/devices/pci0000:00/0000:00:14.0/usb1/1-2"},
        {"SUBSYSTEM", "usb"},
        {"DEVTYPE", "usb_device"},
        {"DEVNAME", "/dev/bus/usb/001/007"},
        {"TYPE", "0/0/0"},
        {"BUSNUM", "001"},
        {"DEVNUM", "007"},
    };
    if (product)
        p.insert("PRODUCT", product);
    return p;
}

TEST(DeviceChangeUdevName, ReadsTheKernelsUnpaddedProductIds)
{
    // expected is the suffix the name gets after the sysfs path, and isKeyboard is the filter's
    // verdict on the whole name.
    struct Case
    {
        const char* product;
        const char* expected;
        bool isKeyboard;
    };
    const QString path = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
    // Example: PRODUCT 416/b23c/100 has its vendor padded to four digits and both ids upper-cased,
    // so the name is /sys/devices/.../1-2 usb:v0416pB23C. Two fields, a non-hex vendor, a
    // five-digit vendor or a fourth field each leave the name as the bare path.
    const Case cases[] = {
        // The kernel drops the leading zero of 0416; the filter must still see it.
        {"416/b23c/100", " usb:v0416pB23C", true},
        {"416/B23C/100", " usb:v0416pB23C", true},
        {"46d/c52b/1201", " usb:v046DpC52B", false},
        {"416/5020/1", " usb:v0416p5020", false},
        {"1/2/0", " usb:v0001p0002", false},
        // Missing or unusable ids leave the sysfs path alone.
        {nullptr, "", false},
        {"", "", false},
        {"416/b23c", "", false},
        {"zz/b23c/100", "", false},
        {"10416/b23c/100", "", false},
        {"416/b23c/100/7", "", false},
    };
    for (const Case& c : cases) {
        // The action must not change the name, so each case is run both as an arrival and as a
        // removal.
        for (const char* action : {"add", "remove"}) {
            const QString name =
                UdevDeviceChangeSource::deviceNameFromProperties(usbDeviceProperties(action, c.product));
            EXPECT_EQ(name, path + c.expected) << (c.product ? c.product : "(none)") << " " << action;
            EXPECT_EQ(DeviceChangeSource::isKeyboardDeviceName(name), c.isKeyboard) << name.toStdString();
        }
    }
}

TEST(DeviceChangeUdevName, WithoutDevPathTheIdsAloneAreTheName)
{
    const QHash<QString, QString> p{{"PRODUCT", "416/b23c/100"}};
    // Without DEVPATH the ids alone make the name, with no leading space, and with no properties
    // at all the name is empty.
    EXPECT_EQ(UdevDeviceChangeSource::deviceNameFromProperties(p), "usb:v0416pB23C");
    EXPECT_EQ(UdevDeviceChangeSource::deviceNameFromProperties({}), QString());
}

// Whatever this machine offers, start() either watches or says why not.
TEST(DeviceChangeUdevMonitor, StartsOrFailsWithAReason)
{
    // Which branch runs depends on the machine, and each branch checks that its result also holds
    // on a second start.
    UdevDeviceChangeSource source;
    if (source.start()) {
        EXPECT_TRUE(source.isStarted());
        EXPECT_TRUE(source.errorString().isEmpty());
        EXPECT_TRUE(source.start()) << "a second start keeps the running monitor";
        EXPECT_TRUE(source.isStarted());
    } else {
        EXPECT_FALSE(source.isStarted());
        EXPECT_TRUE(source.errorString().contains("udev")) << source.errorString().toStdString();
        // A source whose start failed fails again on a retry and stays stopped.
        EXPECT_FALSE(source.start());
        EXPECT_FALSE(source.isStarted());
    }
}

TEST(DeviceChangeUdevMonitor, WithoutUdevRunningStartFailsPlainly)
{
    // The control path names a file that is never created in the fresh folder, so start() cannot
    // reach udev and must name that path in its error.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString control = dir.filePath("control");
    UdevDeviceChangeSource source(control, nullptr);
    EXPECT_FALSE(source.start());
    EXPECT_FALSE(source.isStarted());
    EXPECT_TRUE(source.errorString().contains(control)) << source.errorString().toStdString();
}

// Runs the whole creation of the libudev monitor even where no udev runs: the
// monitor is made, filtered, bound and watched, and released by the destructor.
TEST(DeviceChangeUdevMonitor, CreatesTheMonitorWhenUdevIsThere)
{
    // The monitor needs a uevent netlink socket. Where the machine refuses one, the test is
    // skipped, and the probe socket is closed at once.
    const int probe = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (probe < 0)
        GTEST_SKIP() << "this machine offers no uevent netlink socket";
    close(probe);

    // An existing temporary file as the control path passes the check that the previous test
    // fails, so start() goes on to build the monitor.
    QTemporaryFile control;
    ASSERT_TRUE(control.open());
    auto* source = new UdevDeviceChangeSource(control.fileName(), nullptr);
    ASSERT_TRUE(source->start()) << source->errorString().toStdString();
    EXPECT_TRUE(source->isStarted());
    EXPECT_TRUE(source->start());
    // The source is deleted by hand, so its destruction runs inside this test's body.
    delete source;
}

TEST(DeviceChangeManualSource, DeliversArrivalsAndRemovalsInOrder)
{
    ManualDeviceChangeSource manual;
    // start() is called through the base class, the interface the rest of the program sees.
    DeviceChangeSource* source = &manual;
    ASSERT_TRUE(source->start());
    EXPECT_TRUE(manual.isStarted());

    // receiver serves only as the context object of the connections. seen is checked right after
    // the injections with no event loop run, so delivery happens during the inject calls.
    QObject receiver;
    QStringList seen;
    QObject::connect(source, &DeviceChangeSource::deviceArrived, &receiver,
                     [&](const QString& name) { seen << "arrived " + name; });
    QObject::connect(source, &DeviceChangeSource::deviceRemoved, &receiver,
                     [&](const QString& name) { seen << "removed " + name; });

    // The sequence repeats a name and removes a name the keyboard filter would refuse. The manual
    // source passes everything on in order, without filtering or dropping repeats.
    manual.injectArrival("kbd-a");
    manual.injectArrival("kbd-b");
    manual.injectRemoval("kbd-a");
    manual.injectArrival("kbd-a");
    manual.injectRemoval("disk");
    EXPECT_EQ(seen, QStringList({"arrived kbd-a", "arrived kbd-b", "removed kbd-a", "arrived kbd-a",
                                 "removed disk"}));
}

TEST(DeviceChangeManualSource, CanBeToldToFailItsStart)
{
    ManualDeviceChangeSource source;
    // The failing result carries its message into errorString(). The later setStartResult(true),
    // given no message, leaves errorString() empty again.
    source.setStartResult(false, "no notifications here");
    EXPECT_FALSE(source.start());
    EXPECT_FALSE(source.isStarted());
    EXPECT_EQ(source.errorString(), "no notifications here");
    source.setStartResult(true);
    EXPECT_TRUE(source.start());
    EXPECT_TRUE(source.errorString().isEmpty());
}

} // namespace

namespace {

// The USB device's plug and pull are reported, and a hidraw node's arrival
// too (a late node or late access rights must start another enumeration);
// the node's removal would only repeat the device's.
TEST(DeviceChangeUdevEvents, UsbDevicesBothWaysHidrawNodesOnArrival)
{
    // taken is what takesEvent returns, and arrival is the direction it must report through its
    // out-parameter.
    struct Case {
        const char* subsystem;
        const char* action;
        bool taken;
        bool arrival;
    };
    const Case cases[] = {
        {"usb", "add", true, true},        {"usb", "remove", true, false},   {"usb", "change", false, false},
        {"usb", "bind", false, false},     {"hidraw", "add", true, true},    {"hidraw", "remove", false, false},
        {"hidraw", "change", false, false},
    };
    for (const Case& c : cases) {
        // arrival starts at the opposite of the expected value, so a takesEvent that never writes
        // it fails the check.
        bool arrival = !c.arrival;
        EXPECT_EQ(c.taken, UdevDeviceChangeSource::takesEvent(c.subsystem, c.action, &arrival))
            << c.subsystem << " " << c.action;
        // The direction is only defined for taken events, so it is not checked for the others.
        if (c.taken) {
            EXPECT_EQ(c.arrival, arrival) << c.subsystem << " " << c.action;
        }
    }
}

// A hidraw node's name is its sysfs path, which carries the keyboard's ids in
// the HID device's name, so the one name filter takes it.
TEST(DeviceChangeUdevEvents, HidrawNodeNamePassesTheKeyboardFilter)
{
    // Builds a hidraw node's DEVPATH with the keyboard's vendor and product ids, upper-cased, in
    // the HID device's folder name.
    const QString devPath = QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.2/0003:%1:%2.0007/hidraw/hidraw3")
                                .arg(QString::fromLatin1(keyboardIdentity::vendorIdText).toUpper(),
                                     QString::fromLatin1(keyboardIdentity::productIdText).toUpper());
    const QString name = UdevDeviceChangeSource::deviceNameFromProperties({{QStringLiteral("DEVPATH"), devPath}});
    // The name is the sysfs path itself: /sys in front of DEVPATH, with no ids appended.
    EXPECT_EQ(QStringLiteral("/sys") + devPath, name);
    EXPECT_TRUE(DeviceChangeSource::isKeyboardDeviceName(name));
    // A hidraw node of another device, with other ids in the same place, is refused.
    EXPECT_FALSE(DeviceChangeSource::isKeyboardDeviceName(
        QStringLiteral("/sys/devices/pci0000:00/usb1/1-3/1-3:1.0/0003:1234:5678.0001/hidraw/hidraw0")));
}

} // namespace
