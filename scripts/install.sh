#!/bin/sh
# Installs the built program (`cmake --install`, by default under /usr/local)
# and has udev apply the keyboards' rule at once, as the Debian package does.
# Usage: scripts/install.sh [build folder]   (as root, or a user with sudo)
set -e
HERE=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
BUILD=${1:-build}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO cmake --install "$BUILD"
$SUDO sh "$HERE/../packaging/postinst" configure
