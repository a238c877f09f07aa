#!/bin/sh
# Installs the udev rule that lets the logged-in user open the keyboards.
# Usage: scripts/install-udev-rule.sh   (as root, or a user with sudo)
# The rule is written from the keyboards' identity by the same CMake script the
# build uses, so it needs no build folder and always names the program's ids.
set -e
HERE=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
RULE="$WORK/60-quorix.rules"
cmake -DQUORIX_UDEV_RULE_OUTPUT="$RULE" -P "$HERE/../identity/udevRule.cmake"
DEST=/etc/udev/rules.d
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO mkdir -p "$DEST"
$SUDO install -m 0644 "$RULE" "$DEST/60-quorix.rules"

# Containers and chroots have no running udev; it reads the rule when it starts.
if command -v udevadm >/dev/null 2>&1 && $SUDO udevadm control --ping >/dev/null 2>&1; then
    $SUDO udevadm control --reload-rules || echo "udevadm could not reload the rules" >&2
    $SUDO udevadm trigger --subsystem-match=hidraw --action=change || echo "udevadm could not trigger hidraw devices" >&2
else
    echo "udev is not running here: $DEST/60-quorix.rules takes effect when it starts"
fi
