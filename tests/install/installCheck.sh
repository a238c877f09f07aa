#!/bin/sh
# Checks an installed copy of the program, as `cmake --install` into a DESTDIR
# ("install") or as the Debian package unpacked ("package") gives it: the
# files in their places, the menu entry and the AppStream file valid and
# translated, one version throughout, then the end-to-end program test run
# against the installed launcher with the simulated keyboard preloaded. The
# package must pass lintian without an error or a warning, but for the agreed
# tag of the placeholder maintainer address, and its changelog must parse.
# Usage: installCheck.sh install|package <build folder> <version> <e2e program test>
set -eu
MODE=$1
BUILD=$(cd "$2" && pwd -P)
VERSION=$3
E2E=$4
SOURCE=$(CDPATH='' cd -- "$(dirname -- "$0")/../.." && pwd -P)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
WORK=$(cd "$WORK" && pwd -P)
ROOT="$WORK/root"
STATUS=0
fail() { echo "FAIL: $*" >&2; STATUS=1; }
# The lintian tag agreed on: a contact address whose host is not reachable,
# which the placeholder under .invalid is until the owners give a real one.
LINTIAN_AGREED=bogus-mail-host

case "$MODE" in
install)
    DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr >"$WORK/log" 2>&1 || { cat "$WORK/log" >&2; exit 1; }
    ;;
package)
    (cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out") >"$WORK/log" 2>&1 \
        || { cat "$WORK/log" >&2; exit 1; }
    DEB=$(ls "$WORK"/out/quorix_*.deb)
    [ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "the package's version is not $VERSION"
    dpkg-deb -f "$DEB" Description | sed -n '2p' | grep -q 'Quorix configures' || fail "the package has no extended description"
    # lintian: no error and no warning. The one tag let through is the one
    # agreed on: the maintainer's address is a placeholder under the reserved
    # domain .invalid until the owners give a real one.
    if command -v lintian >/dev/null 2>&1; then
        # Its helpers leave scratch files (mldbm-elf-*) in TMPDIR: this run's own folder.
        mkdir "$WORK/lintian-tmp"
        TMPDIR="$WORK/lintian-tmp" lintian --tag-display-limit 0 "$DEB" >"$WORK/lintian" 2>&1 || true
        FOUND=$(grep -E '^[EW]: ' "$WORK/lintian" | grep -v -E "^[EW]: quorix: ($LINTIAN_AGREED)( |\$)" || true)
        [ -z "$FOUND" ] || fail "lintian: $FOUND"
        grep -E '^(I|N|P|X): ' "$WORK/lintian" >&2 || true
    else
        fail "lintian is not installed (scripts/install-deps.sh --tests installs it)"
    fi
    # The changelog parses, and names the package's maintainer and version.
    dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/quorix/changelog.gz | zcat >"$WORK/changelog"
    dpkg-parsechangelog -l "$WORK/changelog" >"$WORK/parsed" 2>"$WORK/parse-errors" || fail "dpkg-parsechangelog failed"
    [ ! -s "$WORK/parse-errors" ] || fail "dpkg-parsechangelog: $(cat "$WORK/parse-errors")"
    [ "$(sed -n 's/^Maintainer: //p' "$WORK/parsed")" = "$(dpkg-deb -f "$DEB" Maintainer)" ] \
        || fail "the changelog's maintainer is not the package's: $(sed -n 's/^Maintainer: //p' "$WORK/parsed")"
    [ "$(sed -n 's/^Version: //p' "$WORK/parsed")" = "$VERSION" ] || fail "the changelog is not of $VERSION"
    dpkg-deb -x "$DEB" "$ROOT"
    dpkg-deb -e "$DEB" "$WORK/control"
    # The dependencies come from the shared libraries the program links.
    DEPENDS=$(dpkg-deb -f "$DEB" Depends)
    for lib in libhidapi-hidraw0 libqt5widgets5 libudev1 libpulse0 libtinyxml2.6.2v5 libcjson1; do
        echo "$DEPENDS" | grep -q "$lib" || fail "the package does not depend on $lib: $DEPENDS"
    done
    # Each package once; hidapi at the version that closes its handles on exec.
    TWICE=$(echo "$DEPENDS" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | sort | uniq -d)
    [ -z "$TWICE" ] || fail "the package lists $TWICE more than once: $DEPENDS"
    echo "$DEPENDS" | grep -q 'libhidapi-hidraw0 (>= 0\.13\.1)' || fail "the package does not ask libhidapi-hidraw0 0.13.1: $DEPENDS"
    for script in postinst postrm; do
        [ -x "$WORK/control/$script" ] || fail "the package has no $script"
        grep -q "udevadm control --reload-rules" "$WORK/control/$script" || fail "$script does not reload the udev rules"
    done
    ;;
*)
    echo "usage: installCheck.sh install|package <build folder> <e2e program test>" >&2
    exit 2
    ;;
esac

P="$ROOT/usr"
APP="$P/lib/quorix"

# Nothing lands outside the program's folder and the places the desktop reads.
UNEXPECTED=$(cd "$ROOT" && find . ! -type d | grep -v -E \
    '^\./usr/(bin/quorix|lib/quorix/.*|lib/udev/rules\.d/60-quorix\.rules|share/applications/quorix\.desktop|share/metainfo/org\.example\.quorix\.metainfo\.xml|share/icons/hicolor/[0-9]+x[0-9]+/apps/quorix\.png|share/doc/quorix/(copyright|changelog\.gz)|share/man/man1/quorix\.1\.gz)$' || true)
[ -z "$UNEXPECTED" ] || fail "installed where nothing belongs: $UNEXPECTED"

# The program, and the link that starts it from the PATH. The package's is
# stripped as Debian strips a program: no symbols, no compiler .comment.
[ -x "$APP/quorix" ] && [ -f "$APP/quorix" ] || fail "no program in $APP"
if [ "$MODE" = package ]; then
    SECTIONS=$(readelf -SW "$APP/quorix")
    for section in .comment .symtab; do
        echo "$SECTIONS" | grep -q " $section " && fail "the packaged program keeps its $section section"
    done
fi
[ "$(readlink "$P/bin/quorix")" = "../lib/quorix/quorix" ] || fail "bin/quorix does not lead to ../lib/quorix/quorix"

# Beside it, every picture and translation the build has beside its own.
COMPANIONS=$(cd "$BUILD/app" && find images translation -type f | sort)
[ -n "$(echo "$COMPANIONS" | grep '^images/hidImages/Keyboard_.*\.png$')" ] || fail "the build has no keyboard pictures"
[ -n "$(echo "$COMPANIONS" | grep '^translation/.*\.qm$')" ] || fail "the build has no translations"
for f in $COMPANIONS; do
    cmp -s "$BUILD/app/$f" "$APP/$f" || fail "$f is not installed beside the program"
done

# The udev rule, as written from the keyboards' identity.
cmp -s "$BUILD/packaging/60-quorix.rules" "$P/lib/udev/rules.d/60-quorix.rules" || fail "udev rule missing or changed"

# The menu entry, its icon in every size at that size, and the AppStream file.
desktop-file-validate "$P/share/applications/quorix.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=quorix' "$P/share/applications/quorix.desktop" || fail "the menu entry does not start quorix"
grep -qx 'Icon=quorix' "$P/share/applications/quorix.desktop" || fail "the menu entry has not the quorix icon"
for n in 16 22 24 32 48 64 128 256; do
    PNG="$P/share/icons/hicolor/${n}x${n}/apps/quorix.png"
    # Width and height are the two big-endian words at byte 16 of a PNG.
    SIZE=$(od -An -tu1 -j16 -N8 "$PNG" 2>/dev/null | tr -s ' ' | sed 's/^ //')
    [ "$SIZE" = "0 0 $((n / 256)) $((n % 256)) 0 0 $((n / 256)) $((n % 256))" ] || fail "icon ${n}x${n}: size bytes '$SIZE'"
done
METAINFO="$P/share/metainfo/org.example.quorix.metainfo.xml"
appstreamcli validate --no-net --strict --pedantic "$METAINFO" || fail "appstreamcli validate"
grep -q "<release version=\"$VERSION\" " "$METAINFO" || fail "the AppStream release is not $VERSION"
# Software centres offer the program for the keyboards' USB ids.
IDS=$(sed -n 's/.*constexpr char \(vendor\|product\)IdText\[\] = "\([0-9A-Fa-f]*\)";.*/\2/p' "$SOURCE/identity/keyboardIdentity.h" | tr 'a-f' 'A-F' | tr '\n' ' ')
set -- $IDS
grep -q "<modalias>usb:v${1}p${2}d\*</modalias>" "$METAINFO" || fail "the AppStream file offers no modalias usb:v${1}p${2}d*"

# Menu entry and AppStream file speak every language the program speaks.
for lang in ar ja ko ru es zh_CN zh_TW; do
    for key in GenericName Comment Keywords; do
        grep -q "^$key\[$lang\]=." "$P/share/applications/quorix.desktop" || fail "the menu entry has no $key[$lang]"
    done
    for element in summary p; do
        grep -q "<$element xml:lang=\"$lang\">" "$METAINFO" || fail "the AppStream file has no $element in $lang"
    done
done

# The documents a distribution asks for: copyright, changelog, manual page.
DOC="$P/share/doc/quorix"
grep -q '^License: ' "$DOC/copyright" || fail "no copyright file naming a licence"
zcat "$DOC/changelog.gz" | head -n1 | grep -q "^quorix ($VERSION) " || fail "the changelog is not of $VERSION"
zcat "$P/share/man/man1/quorix.1.gz" | grep -q 'AutoUp' || fail "the manual page does not name --AutoUp"

# The installed program on the simulated keyboard, started as the menu does.
QUORIX_E2E_PROGRAM="$P/bin/quorix" QUORIX_E2E_LAUNCHER="$P/bin/quorix" "$E2E" || fail "end-to-end test of the installed program"

exit $STATUS
