#!/bin/sh
# Runs a test command inside a private D-Bus session whose Secret Service is a keyring of its own, unlocked
# with a throw-away password, under a scratch HOME: the desktop's keyring is never touched.
set -u
for tool in dbus-run-session gnome-keyring-daemon; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        if [ -n "${WUMPETS_REQUIRE_KEYRING:-}" ]; then
            echo "FAIL: $tool is not installed (WUMPETS_REQUIRE_KEYRING is set)"
            exit 1
        fi
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/home" "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/home/.local/share"
export WUMPETS_SECRET_SERVICE_TEST=1
unset DISPLAY WAYLAND_DISPLAY
# The keyring daemon leaves with the session bus when dbus-run-session ends.
dbus-run-session -- sh -c 'printf %s throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null
exec "$@"' sh "$@"
