#!/usr/bin/env bash
# Runs the end-to-end scenario against the real executable, in an X server, a session bus and
# an accessibility bus of its own, so that it neither needs nor disturbs a desktop.
#
#   run_e2e.sh NUMEMO [ARTEFACT_DIR]
#
# NUMEMO is the built executable; it is copied into a fresh folder so that its "num.mdb" is
# made there. Screenshots go to ARTEFACT_DIR (default: ./e2e-artifacts).
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 NUMEMO [ARTEFACT_DIR]" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
exe="$(realpath "$1")"
artifacts="$(realpath -m "${2:-$PWD/e2e-artifacts}")"
mkdir -p "$artifacts"

# Debian's interpreter, which is the one python3-pyatspi installs into; a python3 earlier on
# PATH (a version manager's) would not find it.
python=/usr/bin/python3
for tool in Xvfb xdotool xclip import sqlite3 dbus-run-session "$python"; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e: '$tool' is missing (scripts/packages.sh TEST_PACKAGES)" >&2
        exit 1
    fi
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "e2e: python3-pyatspi is missing" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/numemo-e2e.XXXXXX")"
xvfb_pid=""
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display by itself and writes its number to fd 3 once it accepts clients.
# The screen is large enough for the window at twice its size.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        cat "$work/xvfb.log" >&2
        echo "e2e: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.1
done
[ -s "$work/display" ] || { echo "e2e: Xvfb gave no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export LC_ALL=C.UTF-8
# The scenario runs from the source tree, which must stay clean.
export PYTHONDONTWRITEBYTECODE=1
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Keys must reach the program as typed, not through an input method of the machine's.
unset QT_IM_MODULE XMODIFIERS GTK_IM_MODULE AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS \
      QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
# In a sanitizer build: Debian's libxkbcommon-x11, which the X platform loads, copies X atom
# names, which carry no terminating zero, with strndup and their exact length. That is sound,
# but strict string checks want the terminator and stop the program at start-up. Every other
# check, leaks included, stays on.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

# The session bus starts the accessibility bus on demand; both end with dbus-run-session.
dbus-run-session -- "$python" -u "$here/e2e.py" \
    --exe "$exe" --work "$work" --artifacts "$artifacts"
