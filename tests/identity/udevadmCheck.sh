#!/bin/sh
# The real udev applies the built rule: `udevadm test` on hidraw nodes of a
# made-up sysfs tree mounted over /sys in a private mount namespace: the
# keyboard behind a hub with its interfaces 0, 1 and 2, and another maker's
# device. Only the keyboard's vendor interface may get the uaccess tag.
# Usage: udevadmCheck.sh <rule> <vendor id> <product id> <vendor interface> <sysfs type preload>
set -eu
RULE=$(realpath "$1")
VENDOR=$2
PRODUCT=$3
INTERFACE=$4
PRELOAD=$(realpath "$5")
. "$(dirname "$0")/../support/privateMounts.sh"
private_mounts "$@"
command -v udevadm >/dev/null 2>&1 || skip "no udevadm (package udev)"

STATUS=0
fail() { echo "FAIL: $*" >&2; STATUS=1; }

mount -t tmpfs quorix-sysfs /sys
# udevadm test keeps the devices' database in /run/udev, and tags stay there
# from one event to the next: a fresh /run forgets every earlier run.
mount -t tmpfs quorix-run /run
mount -t tmpfs quorix-rules /etc/udev/rules.d
# In /etc, the rule under test hides any installed copy of the same name.
cp "$RULE" /etc/udev/rules.d/60-quorix.rules

# sysfs as the kernel lays it out: each device a folder with its uevent file
# and a subsystem link; hidraw nodes in the folder of their HID device, under
# the USB interface, under the USB device.
node() { # <folder> <subsystem folder> <uevent text>
    mkdir -p "/sys/$1" "/sys/$2"
    printf '%b' "$3" >"/sys/$1/uevent"
    ln -s "$(realpath -m --relative-to="/sys/$1" "/sys/$2")" "/sys/$1/subsystem"
}
usbDevice() { # <folder> <vendor> <product>
    node "$1" bus/usb "DEVTYPE=usb_device\nPRODUCT=$2/$3/100\n"
    echo "$2" >"/sys/$1/idVendor"
    echo "$3" >"/sys/$1/idProduct"
}
N=0
hidraw() { # <usb device folder> <interface number>; sets NODE
    interface="$1/$(basename "$1"):1.$2"
    node "$interface" bus/usb "DEVTYPE=usb_interface\n"
    printf '%02x\n' "$2" >"/sys/$interface/bInterfaceNumber"
    hid="$interface/0003:0000:0000.000$N"
    node "$hid" bus/hid "HID_ID=0003:00000000:00000000\n"
    NODE="$hid/hidraw/hidraw$N"
    node "$NODE" class/hidraw "MAJOR=241\nMINOR=$N\nDEVNAME=hidraw$N\n"
    echo "241:$N" >"/sys/$NODE/dev"
    N=$((N + 1))
}
ROOTHUB=devices/pci0000:00/0000:00:14.0/usb1
usbDevice "$ROOTHUB" 1d6b 0002
usbDevice "$ROOTHUB/1-1" 05e3 0610
usbDevice "$ROOTHUB/1-1/1-1.2" "$VENDOR" "$PRODUCT"
usbDevice "$ROOTHUB/1-1/1-1.3" 046d c31c

# <case> <usb device> <interface> <uaccess: yes|no>
while read -r name device interface granted; do
    hidraw "$ROOTHUB/$device" "$interface"
    OUT=$(LD_PRELOAD="$PRELOAD" udevadm test --action=add "/sys/$NODE" 2>&1) || {
        fail "$name: udevadm test failed: $OUT"
        continue
    }
    echo "$OUT" | grep -q '^Reading rules file: /etc/udev/rules.d/60-quorix.rules$' || fail "$name: udev did not read the rule"
    echo "$OUT" | grep '^TAGS=' | grep -q ':uaccess:' && isGranted=yes || isGranted=no
    [ "$isGranted" = "$granted" ] || fail "$name: uaccess: $isGranted, expected $granted"
    echo "$name: uaccess $isGranted"
done <<CASES
keyboardInterface0 1-1/1-1.2 0 $([ "$INTERFACE" -eq 0 ] && echo yes || echo no)
keyboardInterface1 1-1/1-1.2 1 $([ "$INTERFACE" -eq 1 ] && echo yes || echo no)
keyboardVendorInterface 1-1/1-1.2 $INTERFACE yes
otherMakersSameInterface 1-1/1-1.3 $INTERFACE no
CASES
exit $STATUS
