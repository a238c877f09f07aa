#!/bin/sh
# scripts/install.sh, the build's uninstall target, scripts/install-udev-rule.sh
# and the package's postinst against the real system folders, each seen only
# by this run of the test: /usr/local (laid out as Debian makes it) and
# /etc/udev/rules.d are fresh tmpfs, and the build folder an overlay, in a
# private mount namespace.
# Usage: installScriptCheck.sh <build folder>
set -eu
BUILD=$(cd "$1" && pwd -P)
SOURCE=$(CDPATH='' cd -- "$(dirname -- "$0")/../.." && pwd -P)
. "$SOURCE/tests/support/privateMounts.sh"
private_mounts "$@"
RULES=/etc/udev/rules.d
[ -d "$RULES" ] || skip "no $RULES (package udev)"

WORK=$(mktemp -d)
trap 'cd / && umount "$BUILD" 2>/dev/null; rm -rf "$WORK"' EXIT

# An install writes its record and the install manifest into the build
# folder. This run sees that folder through an overlay of its own, which
# starts without either: another run of this test beside it (the test command
# beside scripts/test-under-load.sh) and an install of the user's from the
# same build never see this run's files, nor it theirs, and the build folder
# itself is left as it was.
mkdir "$WORK/changes" "$WORK/overlay-work"
why=$(mount -t overlay quorix-build -o "lowerdir=$BUILD,upperdir=$WORK/changes,workdir=$WORK/overlay-work" "$BUILD" 2>&1) \
    || skip "no overlay file system over the build folder here: $why"
cd "$BUILD"
rm -f "$BUILD/quorix-install-record.txt" "$BUILD/install_manifest.txt"
STATUS=0
fail() { echo "FAIL: $*" >&2; STATUS=1; }
# run <log name> <command...>: runs it with its output kept; sets RC.
run() {
    log=$1
    shift
    RC=0
    "$@" >"$WORK/$log" 2>&1 || RC=$?
}
tree() { find /usr/local | sort; }
# fakeDpkg <admin folder> <package> <path...>: a dpkg database in which that
# package alone is installed and owns those paths.
fakeDpkg() {
    mkdir -p "$1/info" "$1/updates"
    printf 'Package: %s\nStatus: install ok installed\nVersion: 1\nArchitecture: all\nMaintainer: None <none@example.invalid>\nDescription: test\n\n' "$2" >"$1/status"
    package=$2
    admin=$1
    shift 2
    printf '%s\n' "$@" >"$admin/info/$package.list"
    : >"$admin/available"
}

mount -t tmpfs quorix-local /usr/local
mount -t tmpfs quorix-rules "$RULES"
# /usr/local as a fresh Debian system has it (base-files).
freshLocal() {
    rm -rf /usr/local/* "$RULES"/*
    mkdir -p /usr/local/bin /usr/local/etc /usr/local/games /usr/local/include /usr/local/lib \
        /usr/local/sbin /usr/local/share/man /usr/local/src
    ln -s share/man /usr/local/man
}
freshLocal
tree >"$WORK/fresh"

# The rule the earlier install-udev-rule.sh wrote to /etc, which also granted
# the keyboard interface, and one the user wrote.
ourOldRule() {
    cat >"$RULES/60-quorix.rules" <<'EOF'
# Quorix: lets the user logged in at the seat open the keyboards' HID
# interfaces (hidraw nodes of USB vendor 1234, product abcd).
KERNEL=="hidraw*", SUBSYSTEM=="hidraw", ATTRS{idVendor}=="1234", ATTRS{idProduct}=="abcd", TAG+="uaccess"
EOF
}
usersRule() {
    echo 'KERNEL=="hidraw*", ATTRS{idVendor}=="1234", MODE="0666"' >"$RULES/60-quorix.rules"
    cp "$RULES/60-quorix.rules" "$WORK/users.rules"
}

# Install, then the package build rewriting the build folder's install
# manifest with its own /usr list, then uninstall: what install.sh put in
# place is gone, and /usr/local is as fresh again, but for another program's
# file in a folder the install made.
ourOldRule
run install sh "$SOURCE/scripts/install.sh" "$BUILD"
[ "$RC" -eq 0 ] || fail "install.sh: $(cat "$WORK/install")"
[ -x /usr/local/lib/quorix/quorix ] && [ -L /usr/local/bin/quorix ] || fail "install.sh installed no program"
[ ! -e "$RULES/60-quorix.rules" ] || fail "install.sh left the earlier rule in $RULES, which overrides the installed one"
grep -q "Removed $RULES/60-quorix.rules" "$WORK/install" || fail "install.sh did not say it removed the earlier rule: $(cat "$WORK/install")"
INSTALLED=$(find /usr/local ! -type d | sort | comm -23 - "$WORK/fresh")
DESTDIR="$WORK/package" cmake --install "$BUILD" --prefix /usr >/dev/null
grep -q '^/usr/lib/quorix/quorix$' "$BUILD/install_manifest.txt" || fail "the package's install did not rewrite the manifest"
: >/usr/local/share/applications/other.desktop
run uninstall sh "$SOURCE/scripts/install.sh" --uninstall "$BUILD"
[ "$RC" -eq 0 ] || fail "install.sh --uninstall: $(cat "$WORK/uninstall")"
for f in $INSTALLED; do
    grep -q "Removed: $f\$" "$WORK/uninstall" || fail "install.sh --uninstall did not say it removed $f"
done
tree | grep -v -x -e /usr/local/share/applications -e /usr/local/share/applications/other.desktop >"$WORK/after"
diff "$WORK/fresh" "$WORK/after" >"$WORK/diff" || fail "after uninstalling, /usr/local is not as fresh: $(cat "$WORK/diff")"
[ -f /usr/local/share/applications/other.desktop ] || fail "uninstalling removed another program's file"

# Without a record of install.sh, nothing is removed, and that is said: not
# what a plain `cmake --install` or the package listed in the manifest.
cmake --install "$BUILD" >/dev/null
for uninstall in "sh $SOURCE/scripts/install.sh --uninstall $BUILD" "cmake --build $BUILD --target uninstall"; do
    run unrecorded $uninstall
    [ "$RC" -ne 0 ] || fail "$uninstall: succeeded with nothing recorded"
    grep -q "Nothing removed" "$WORK/unrecorded" || fail "$uninstall: does not say that nothing was removed: $(cat "$WORK/unrecorded")"
    [ -x /usr/local/lib/quorix/quorix ] || fail "$uninstall: removed what install.sh did not install"
done
freshLocal

# The build's uninstall target removes what install.sh put in place; a file
# that dpkg owns stays, and that is said.
run install sh "$SOURCE/scripts/install.sh" "$BUILD"
[ "$RC" -eq 0 ] || fail "install.sh: $(cat "$WORK/install")"
run target cmake --build "$BUILD" --target uninstall
[ "$RC" -eq 0 ] || fail "the uninstall target: $(cat "$WORK/target")"
tree >"$WORK/after"
diff "$WORK/fresh" "$WORK/after" >"$WORK/diff" || fail "after the uninstall target, /usr/local is not as fresh: $(cat "$WORK/diff")"
run install sh "$SOURCE/scripts/install.sh" "$BUILD"
OWNED=/usr/local/share/man/man1/quorix.1.gz
fakeDpkg "$WORK/dpkg" other-package /usr/local/share/man/man1 "$OWNED"
run owned env DPKG_ADMINDIR="$WORK/dpkg" sh "$SOURCE/scripts/install.sh" --uninstall "$BUILD"
[ -f "$OWNED" ] || fail "uninstalling removed $OWNED, which dpkg owns"
grep -q "$OWNED" "$WORK/owned" && grep -q "other-package" "$WORK/owned" || fail "uninstalling did not say it kept $OWNED for other-package: $(cat "$WORK/owned")"
[ ! -e /usr/local/lib/quorix/quorix ] || fail "uninstalling stopped at the file dpkg owns"
freshLocal

# A file a Debian package owns (the package installed, the build's prefix
# its own) is never installed over: the script says which and whose, and
# installs nothing.
mkdir -p /usr/local/lib/quorix
echo "the package's copy" >/usr/local/lib/quorix/quorix
fakeDpkg "$WORK/owner" quorix /usr/local/lib/quorix /usr/local/lib/quorix/quorix
run over env DPKG_ADMINDIR="$WORK/owner" sh "$SOURCE/scripts/install.sh" "$BUILD"
[ "$RC" -ne 0 ] || fail "install.sh installed over /usr/local/lib/quorix/quorix, which the package quorix owns"
[ "$(cat /usr/local/lib/quorix/quorix)" = "the package's copy" ] || fail "install.sh replaced the package's /usr/local/lib/quorix/quorix"
grep -q "/usr/local/lib/quorix/quorix.*quorix" "$WORK/over" && grep -q "apt remove quorix" "$WORK/over" \
    || fail "install.sh did not name the package's file, its package and what to do: $(cat "$WORK/over")"
[ ! -e /usr/local/bin/quorix ] && [ ! -e "$BUILD/quorix-install-record.txt" ] || fail "install.sh installed a part of the program beside the package's"
freshLocal

# A copy of the rule in /etc hides the installed one: the project's own earlier
# copy is replaced (install-udev-rule.sh) or removed (postinst, the package's
# and install.sh's), and said so; the user's stays, with a warning.
# <script> <copy in /etc: ours|user|none> <after: rule|none|user> <exit: 0|1> <said>
while read -r script copy after code said; do
    rm -f "$RULES/60-quorix.rules"
    case "$copy" in
    ours) ourOldRule ;;
    user) usersRule ;;
    esac
    case "$script" in
    install-udev-rule.sh) run rule sh "$SOURCE/scripts/install-udev-rule.sh" ;;
    postinst) run rule sh "$SOURCE/packaging/postinst" configure ;;
    esac
    case "$after" in
    rule) cmp -s "$RULES/60-quorix.rules" "$BUILD/packaging/60-quorix.rules" || fail "$script, $copy copy: $RULES holds not the built rule" ;;
    none) [ ! -e "$RULES/60-quorix.rules" ] || fail "$script, $copy copy: $RULES/60-quorix.rules is still there" ;;
    user) cmp -s "$RULES/60-quorix.rules" "$WORK/users.rules" || fail "$script, $copy copy: the user's rule was changed" ;;
    esac
    [ "$RC" -eq "$code" ] || fail "$script, $copy copy: exit $RC, expected $code: $(cat "$WORK/rule")"
    grep -q "$said" "$WORK/rule" || fail "$script, $copy copy: does not say '$said': $(cat "$WORK/rule")"
done <<CASES
install-udev-rule.sh none rule 0 Wrote
install-udev-rule.sh ours rule 0 Replaced
install-udev-rule.sh user user 1 not written by Quorix
postinst ours none 0 Removed
postinst user user 0 not written by Quorix
CASES

exit $STATUS
