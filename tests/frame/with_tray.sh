#!/bin/sh
# Runs a test under its own X server with a system tray host (trayer).
exec "$(dirname "$0")/../support/ownDisplay.sh" -s "-screen 0 1920x1080x24" sh -c '
  trayer --edge top --align right --widthtype request --height 24 --transparent false >/dev/null 2>&1 &
  tray=$!
  export QT_QPA_PLATFORM=xcb
  "$@"
  rc=$?
  kill $tray 2>/dev/null
  exit $rc' sh "$@"
