#!/bin/sh
# Runs the tests of the README's test command N times (default 3) while
# stress-ng keeps the machine as busy as a desktop with other work, then lists
# every test that failed in any run. A test that passes only on a quiet
# machine fails here, before it fails someone's submission at random.
# Usage: scripts/test-under-load.sh [N] (after a build in build/)
set -u
cd "$(dirname "$0")/.."
runs="${1:-3}"
case "$runs" in
  ''|*[!0-9]*|0) echo "usage: $0 [N>0]" >&2; exit 2 ;;
esac
[ -f build/CTestTestfile.cmake ] || { echo "$0: no build in build/; build first" >&2; exit 2; }
command -v stress-ng >/dev/null || { echo "$0: stress-ng is missing (scripts/install-deps.sh --tests)" >&2; exit 2; }

logs="$(mktemp -d)"
stress_pid=""
stop_load() {
  if [ -n "$stress_pid" ]; then
    # stress-ng stops its own workers when its parent is told to stop.
    kill -TERM "$stress_pid" 2>/dev/null
    wait "$stress_pid" 2>/dev/null
    stress_pid=""
  fi
}
trap 'stop_load; rm -rf "$logs"' EXIT
trap 'exit 130' INT TERM HUP

# The hdd workers write in the current folder: a temporary one, never the tree.
(cd "$logs" && exec stress-ng --cpu 8 --vm 4 --vm-bytes 512M --io 2 --hdd 2 --hdd-bytes 256M --quiet) &
stress_pid=$!

i=1
while [ "$i" -le "$runs" ]; do
  echo "== run $i of $runs under load"
  ctest --test-dir build -j"$(nproc)" --output-on-failure >"$logs/run$i.log" 2>&1
  grep -E '^[[:space:]]*[0-9]+% tests passed|^Total Test time' "$logs/run$i.log"
  # ctest's summary: "  12 - test_name (Failed)" and the like.
  sed -n '/^The following tests FAILED:/,$p' "$logs/run$i.log" |
    sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (\(.*\))$/\1 (\2)/p' >"$logs/failed$i"
  i=$((i + 1))
done
stop_load

failed=0
echo "== tests that failed in any run"
i=1
while [ "$i" -le "$runs" ]; do
  while read -r line; do
    echo "run $i: $line"
    failed=1
  done <"$logs/failed$i"
  i=$((i + 1))
done
if [ "$failed" -eq 0 ]; then
  echo "none"
else
  # The full output of the failing runs, for finding out why.
  kept="build/test-under-load"
  rm -rf "$kept" && mkdir -p "$kept" && cp "$logs"/run*.log "$kept"/
  echo "ctest output of every run: $kept/"
fi
exit "$failed"
