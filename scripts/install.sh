#!/bin/sh
# Installs the built program (`cmake --install`, by default under /usr/local)
# and has udev apply the keyboards' rule at once, as the Debian package does;
# with --uninstall, removes what this script put in place and has udev take
# the rule back. It installs nothing over a file a Debian package owns.
# What an install put in place, its files and the folders it had to create,
# is recorded in the build folder's quorix-install-record.txt, and that record
# alone says what --uninstall (and the build's uninstall target) removes: the
# install_manifest.txt beside it is rewritten by every install from the build
# folder, the Debian package's and the tests' included.
# Usage: scripts/install.sh [--uninstall] [build folder]   (as root, or a user with sudo)
set -e
HERE=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
ACTION=install
if [ "$1" = "--uninstall" ]; then
    ACTION=uninstall
    shift
fi
BUILD=$(CDPATH='' cd -- "${1:-build}" && pwd)
RECORD="$BUILD/quorix-install-record.txt"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ "$ACTION" = uninstall ]; then
    $SUDO cmake -DQUORIX_INSTALL_RECORD="$RECORD" -P "$HERE/../cmake/uninstall.cmake"
    $SUDO sh "$HERE/../packaging/postrm" remove
    exit 0
fi

# The install into a scratch folder first tells what the real one will put
# in place, and so which folders it will create.
STAGE=$(mktemp -d)
trap '$SUDO rm -rf "$STAGE"' EXIT
$SUDO env DESTDIR="$STAGE/root" cmake --install "$BUILD" >/dev/null

# A file a Debian package owns is the package's (with the build's prefix
# /usr, the quorix package's own): installed over, dpkg would find it changed
# and the uninstall would leave the changed copy. dpkg-query -S answers
# "<packages>: <path>" for each path owned, and a diversion line besides.
(cd "$STAGE/root" && find . ! -type d) | sed 's|^\.||' >"$STAGE/files"
OWNED=$(xargs -d '\n' dpkg-query -S <"$STAGE/files" 2>/dev/null | grep -v '^diversion by ' || true)
if [ -n "$OWNED" ]; then
    echo "$OWNED" | while IFS= read -r line; do
        echo "install.sh: ${line##*: } belongs to the Debian package ${line%: *}" >&2
    done
    PACKAGES=$(echo "$OWNED" | sed 's/: [^:]*$//; s/, /\n/g' | LC_ALL=C sort -u | tr '\n' ' ')
    echo "install.sh: nothing installed. Remove the package first (apt remove ${PACKAGES% }), or build for another prefix (-DCMAKE_INSTALL_PREFIX=/usr/local)." >&2
    exit 1
fi
{
    echo "# Put in place by scripts/install.sh; removed by scripts/install.sh --uninstall."
    (cd "$STAGE/root" && find . ! -type d) | sed 's|^\.|f |'
    (cd "$STAGE/root" && find . -mindepth 1 -type d) | sed 's|^\.||' | while read -r folder; do
        [ -d "$folder" ] || echo "d $folder"
    done
    # An earlier install's files and folders stay recorded: they are as much
    # this script's.
    [ -f "$RECORD" ] && grep '^[fd] ' "$RECORD"
} | LC_ALL=C sort -u >"$STAGE/record"
$SUDO cmake --install "$BUILD"
$SUDO install -m 0644 "$STAGE/record" "$RECORD"
$SUDO sh "$HERE/../packaging/postinst" configure
