#!/bin/sh
# Installs the udev rule that lets the logged-in user open the keyboards, for
# running the program from the build folder (an installed copy has its own).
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

# udev reads the rule again and applies it to the keyboards already plugged in.
$SUDO sh "$HERE/../packaging/postinst" configure
