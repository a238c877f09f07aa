#!/bin/sh
# What the README tells a new user agrees with the program: the macro limits
# are the editor's and the import's own numbers, and the first try says that
# it turns autostart on, for the build folder's program, and where to turn it
# off (the settings page's texts as English shows them); the package command
# runs as root and as a user.
# Usage: readmeCheck.sh <source folder>
set -eu
SOURCE=$1
README="$SOURCE/README.md"
STATUS=0
fail() { echo "FAIL: $*" >&2; STATUS=1; }
constant() { # <header> <name>
    sed -n "s/.*constexpr int $2 = \([0-9]*\);.*/\1/p" "$SOURCE/$1"
}
# The text of the README's list item or paragraph that holds <text>, on one line.
item() {
    awk -v text="$1" '
        /^(- |$)/ { if (found) exit; block = "" }
        { block = block " " $0; if (index($0, text)) found = 1 }
        END { if (found) print block }' "$README" | tr -s ' '
}
# The README's section under the heading <title>, on one line.
section() {
    awk -v title="## $1" '/^## / { inside = ($0 == title); next } inside' "$README" | tr '\n' ' ' | tr -s ' '
}

ROWS=$(constant ui/mainwidget/macroPage/macroRecorder.h maxRows)
EVENTS=$(constant core/store/storeRecords.h maxEvents)
[ -n "$ROWS" ] && [ -n "$EVENTS" ] || fail "the macro limits are not found in the code"
MACROS=$(item "a \"play multiple times\" count")
[ -n "$MACROS" ] || fail "the README has no item on the macro limits"
echo "$MACROS" | grep -q "[Rr]ecording and editing .*$ROWS rows" || fail "the README does not say recording and editing stop at $ROWS rows: $MACROS"
echo "$MACROS" | grep -q "import.* $EVENTS events" || fail "the README does not say an import takes up to $EVENTS events: $MACROS"
echo "$MACROS" | grep -q "macro holds at most $EVENTS" && fail "the README still says every macro holds $EVENTS events: $MACROS"

# What English shows for a text of the settings dialog: its translation in the
# English catalogue, which may differ from the text in the code.
english() { # <source text>
    awk -v text="$1" '
        function plain(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
            gsub(/&amp;/, "\\&", s)
            return s
        }
        /<name>/ { context = $0; sub(/.*<name>/, "", context); sub(/<\/name>.*/, "", context) }
        /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
        /<translation/ && context == "DSettingsDia" && plain(source) == text {
            shown = $0; sub(/.*<translation[^>]*>/, "", shown); sub(/<\/translation>.*/, "", shown)
            print plain(shown)
            exit
        }' "$SOURCE/translation/English.ts"
}
FORM="$SOURCE/ui/settings/DSettingsDiaForm.h"
SWITCH_SOURCE=$(sed -n 's/.*"DSettingsDia", "\(Launch applications when[^"]*\)".*/\1/p' "$FORM")
[ -n "$SWITCH_SOURCE" ] || fail "the settings' autostart switch text is not found"
SWITCH=$(english "$SWITCH_SOURCE")
[ -n "$SWITCH" ] || fail "the English catalogue has no text for the autostart switch '$SWITCH_SOURCE'"
TRY=$(section "Trying it without a keyboard")
for said in "autostart" "~/.config/autostart/quorix.desktop" "build/app/quorix" "Settings" "General" "\"$SWITCH\""; do
    case "$TRY" in
    *"$said"*) ;;
    *) fail "the first try does not say $said" ;;
    esac
done
for label in Settings General; do
    grep -q "\"DSettingsDia\", \"$label\"" "$FORM" || fail "the settings have no '$label' text"
    [ "$(english "$label")" = "$label" ] || fail "English shows the settings' '$label' as '$(english "$label")'"
done

# The package's install command works as the README says the commands do:
# as root without sudo (which a fresh machine may lack), and as a user
# through sudo. Every program it calls is a stand-in that notes its call.
PACKAGE=$(awk '/^The Debian package comes/ { found = 1 } found && /^```sh$/ { getline; print; exit }' "$README")
case "$PACKAGE" in
*"apt install ./build/quorix_"*) ;;
*) fail "the README has no package command installing the built package: $PACKAGE" ;;
esac
TRY_ROOT=$(mktemp -d)
trap 'rm -rf "$TRY_ROOT"' EXIT
for uid in 0 1000; do
    BIN="$TRY_ROOT/$uid/bin"
    mkdir -p "$BIN" "$TRY_ROOT/$uid/build"
    for program in cmake cpack apt sudo id; do
        printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$program" "$TRY_ROOT/$uid" >"$BIN/$program"
    done
    printf '#!/bin/sh\n[ "$1" = -u ] && echo %s\n' "$uid" >"$BIN/id"
    # sudo runs what it is given; as root there is none.
    if [ "$uid" -eq 0 ]; then
        rm "$BIN/sudo"
    else
        printf '#!/bin/sh\necho "sudo $*" >>"%s/calls"\nexec "$@"\n' "$TRY_ROOT/$uid" >"$BIN/sudo"
    fi
    chmod +x "$BIN"/*
    RC=0
    (cd "$TRY_ROOT/$uid" && PATH="$BIN" /bin/sh -c "$PACKAGE") >"$TRY_ROOT/$uid/output" 2>&1 || RC=$?
    [ "$RC" -eq 0 ] || fail "the package command fails for uid $uid: $(cat "$TRY_ROOT/$uid/output")"
    grep -q "^apt install ./build/quorix_" "$TRY_ROOT/$uid/calls" 2>/dev/null \
        || fail "the package command does not install the package for uid $uid: $(cat "$TRY_ROOT/$uid/calls" "$TRY_ROOT/$uid/output")"
    if [ "$uid" -ne 0 ]; then
        grep -q "^sudo apt install " "$TRY_ROOT/$uid/calls" || fail "the package command does not ask sudo as a user"
    fi
done
exit $STATUS
