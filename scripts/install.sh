#!/bin/sh
# Installs the built program (`cmake --install`, by default under /usr/local)
# and has udev apply the keyboards' rule at once, as the Debian package does;
# with --uninstall, removes every file that install put in place (as the build
# folder's install manifest lists them) and has udev take the rule back.
# Usage: scripts/install.sh [--uninstall] [build folder]   (as root, or a user with sudo)
set -e
HERE=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
ACTION=install
if [ "$1" = "--uninstall" ]; then
    ACTION=uninstall
    shift
fi
BUILD=${1:-build}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ "$ACTION" = install ]; then
    $SUDO cmake --install "$BUILD"
    $SUDO sh "$HERE/../packaging/postinst" configure
else
    $SUDO cmake -DQUORIX_INSTALL_MANIFEST="$BUILD/install_manifest.txt" -P "$HERE/../cmake/uninstall.cmake"
    $SUDO sh "$HERE/../packaging/postrm" remove
fi
