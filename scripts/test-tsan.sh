#!/bin/sh
# A build with ThreadSanitizer in build-tsan, then the tests of the areas where
# threads meet: the transport (its writing and reading threads, the 1 ms
# timer), the key-function engine (answers on the reading thread, macro plays)
# and the device control objects. Any report, a data race or a lock-order
# inversion, fails the run.
set -e
cd "$(dirname "$0")/.."
# QUORIX_JOBS caps the parallel build and test jobs on a shared machine.
jobs="${QUORIX_JOBS:-$(nproc)}"
areas="tests/transport tests/keyengine tests/devicecontrol"
# -O1: the speed ThreadSanitizer is meant to run at; the reports are the same.
flags="-fsanitize=thread -fno-omit-frame-pointer -O1 -g"
launcher=""
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# Debug: asserts (ours, the thread checks among them, and Qt's) are on. Only
# the unit tests are registered and only the three areas' programs are built.
# shellcheck disable=SC2086
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORIX_BENCHMARKS=OFF \
  -DQUORIX_TEST_LABELS=unit $launcher \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=""
for area in $areas; do
  targets="$targets $area/all"
done
# shellcheck disable=SC2086
cmake --build build-tsan -j"$jobs" --target $targets
# Qt itself is not built with ThreadSanitizer: what it suppresses is listed,
# with the reason, in scripts/tsan-system.supp.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan-system.supp:second_deadlock_stack=1:history_size=4"
# Every area runs, then any failure fails the whole.
failed=""
for area in $areas; do
  ctest --test-dir "build-tsan/$area" --output-on-failure -j"$jobs" || failed="$failed $area"
done
if [ -n "$failed" ]; then
  echo "ThreadSanitizer run failed in:$failed" >&2
  exit 1
fi
