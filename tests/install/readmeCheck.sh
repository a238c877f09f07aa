#!/bin/sh
# What the README tells a new user agrees with the program: the macro limits
# are the editor's and the import's own numbers, and the first try says that
# it turns autostart on, for the build folder's program, and where to turn it
# off (the settings page's own texts).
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

FORM="$SOURCE/ui/settings/DSettingsDiaForm.h"
SWITCH=$(sed -n 's/.*"DSettingsDia", "\(Launch applications when[^"]*\)".*/\1/p' "$FORM")
[ -n "$SWITCH" ] || fail "the settings' autostart switch text is not found"
TRY=$(section "Trying it without a keyboard")
for said in "autostart" "~/.config/autostart/quorix.desktop" "build/app/quorix" "Settings" "General" "\"$SWITCH\""; do
    case "$TRY" in
    *"$said"*) ;;
    *) fail "the first try does not say $said" ;;
    esac
done
for label in Settings General; do
    grep -q "\"DSettingsDia\", \"$label\"" "$FORM" || fail "the settings have no '$label' text"
done
exit $STATUS
