#!/bin/sh
# Installs the udev rule that lets the logged-in user open the keyboards, for
# running the program from the build folder (an installed copy has its own).
# Usage: scripts/install-udev-rule.sh   (as root, or a user with sudo)
# The rule is written from the keyboards' identity by the same CMake script the
# build uses, so it needs no build folder and always names the program's ids.
# A copy this project wrote earlier (it begins with the rule's own first line)
# is replaced; a file of that name the user wrote is left as it is.
set -e
HERE=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
RULE="$WORK/60-quorix.rules"
cmake -DQUORIX_UDEV_RULE_OUTPUT="$RULE" -P "$HERE/../identity/udevRule.cmake"
DEST=/etc/udev/rules.d
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
OUR_MARK="# Quorix: lets the user logged in at the seat open the keyboards'"
ourCopy() {
    [ -f "$DEST/60-quorix.rules" ] && [ ! -L "$DEST/60-quorix.rules" ] || return 1
    case "$(head -n 1 "$DEST/60-quorix.rules")" in
    "$OUR_MARK"*) return 0 ;;
    esac
    return 1
}
if [ -e "$DEST/60-quorix.rules" ] || [ -L "$DEST/60-quorix.rules" ]; then
    if ourCopy; then
        DONE="Replaced the rule this project wrote earlier in $DEST/60-quorix.rules"
    else
        echo "Warning: $DEST/60-quorix.rules was not written by Quorix: it stays as it is, and the keyboards' rule was not installed. Move it away and run this script again." >&2
        exit 1
    fi
else
    DONE="Wrote $DEST/60-quorix.rules"
fi
$SUDO mkdir -p "$DEST"
$SUDO install -m 0644 "$RULE" "$DEST/60-quorix.rules"
echo "$DONE"

# udev reads the rule again and applies it to the keyboards already plugged in.
$SUDO sh "$HERE/../packaging/postinst" reload-rules
