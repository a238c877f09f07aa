#!/bin/sh
# The one list of Debian 12 packages that Quorix builds, runs and tests with.
# Usage: scripts/install-deps.sh [--tests]
set -e
BUILD="cmake ninja-build pkg-config g++ qtbase5-dev qtmultimedia5-dev libqt5multimedia5-plugins \
 qttools5-dev qttools5-dev-tools libqt5svg5-dev libqt5x11extras5-dev libhidapi-dev libcjson-dev \
 libtinyxml-dev libkissfft-dev libudev-dev libxtst-dev libx11-dev libxcb1-dev libxcb-xfixes0-dev libpulse-dev libgtest-dev \
 libgmock-dev libbenchmark-dev fonts-font-awesome udev qttranslations5-l10n"
TESTS="xvfb xauth dbus-daemon x11-utils xdotool xclip trayer pulseaudio pulseaudio-utils sox fonts-wqy-zenhei fonts-dejavu-core desktop-file-utils appstream dpkg-dev file lintian stress-ng libfuse3-dev"
PKGS="$BUILD"
[ "$1" = "--tests" ] && PKGS="$BUILD $TESTS"
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $PKGS
