# Sourced by the tests that need to change system folders (/sys, /usr/local,
# /etc/udev/rules.d): `private_mounts "$@"` runs the calling script again as
# root in a mount namespace of its own, where what it mounts is seen by no
# other process and is gone when it ends. Without root, or where the namespace
# cannot be made, the test is skipped (exit 77) with the reason; under CI
# (CI set), where it runs as root, that is a failure instead.

skip() {
    if [ -n "${CI:-}" ]; then
        echo "FAIL: cannot run under CI: $*" >&2
        exit 1
    fi
    echo "SKIP: $*"
    exit 77
}

private_mounts() {
    [ -n "${QUORIX_PRIVATE_MOUNTS:-}" ] && return 0
    [ "$(id -u)" -eq 0 ] || skip "needs root to mount over system folders"
    command -v unshare >/dev/null 2>&1 || skip "no unshare (package util-linux)"
    why=$(unshare --mount --propagation private true 2>&1) || skip "no private mount namespace here: $why"
    QUORIX_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private sh "$0" "$@"
}
