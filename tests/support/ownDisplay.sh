#!/bin/sh
# Runs a command on an X server (Xvfb) of its own, which no other test, test
# run or program on the machine shares.
# Usage: ownDisplay.sh [-s "server arguments"] command [arguments...]
#
# xvfb-run -a looks for a display number without a lock file and then starts
# its server there: two runs on one machine look at the same moment, and a
# test can end up on a server another run's test uses too (its clipboard,
# its windows). Here the server picks its number itself (-displayfd), taking
# the number's lock as it does, and says which it took once it accepts
# connections. Only this run knows its cookie, good for that one server.
set -u

server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [-s \"server arguments\"] command [arguments...]" >&2; exit 2; }
  server_args="$2"
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: $0 [-s \"server arguments\"] command [arguments...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "$0: Xvfb is missing" >&2; exit 2; }

dir="$(mktemp -d "${TMPDIR:-/tmp}/quorix-display.XXXXXX")" || exit 2
server=""
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT TERM HUP

# One MIT-MAGIC-COOKIE-1 entry for any display number (family FamilyWild,
# empty address and number), in the authority file's binary form.
{
  printf '\377\377\000\000\000\000\000\022MIT-MAGIC-COOKIE-1\000\020'
  head -c 16 /dev/urandom
} >"$dir/authority" || exit 2

# The server writes its display number into the pipe once it is ready; a
# server that fails closes it without one.
mkfifo "$dir/display" || exit 2
# -noreset: by default the server resets once its last client has gone, and
# a client that connects in that moment (a test's next case, right after the
# last one closed) is cut off during its set-up or never answered.
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp -noreset -auth "$dir/authority" $server_args 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
number=""
read -r number <"$dir/display"
case "$number" in
  ''|*[!0-9]*)
    echo "$0: Xvfb did not start:" >&2
    cat "$dir/server.log" >&2
    exit 1
    ;;
esac

DISPLAY=":$number" XAUTHORITY="$dir/authority" "$@"
