#!/usr/bin/env bash
# Runs the Windows build under wine, in an X server and a wine prefix of its own, so that it
# neither needs nor disturbs a desktop or the user's wine:
#   1. the unit tests built for Windows (ctest runs them through wine), on the windows platform;
#   2. the program from the unpacked zip, driven with the X keyboard and mouse.
#
#   run-under-wine.sh BUILD_DIR ZIP QT_PREFIX
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 BUILD_DIR ZIP QT_PREFIX" >&2
    exit 2
fi
build="$(realpath "$1")"
zip="$(realpath "$2")"
qt_prefix="$(realpath "$3")"
here="$(cd "$(dirname "$0")" && pwd)"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
for tool in "$wine" Xvfb xdotool sqlite3 unzip import; do
    command -v "$tool" >/dev/null || { echo "wine tests: '$tool' is missing" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/numemo-wine.XXXXXX")"
artifacts="$build/wine-artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"
xvfb_pid=""
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A prefix of its own, made without the dialogs that offer to download Mono and Gecko.
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINELOADER="$wine"
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
unset QT_IM_MODULE XMODIFIERS QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# Xvfb picks a free display by itself and writes its number to fd 3 once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "wine tests: Xvfb gave no display within 10 s" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

echo "--- a wine prefix of its own"
# One wine server for every test, instead of one started and stopped per test; started before
# the prefix is made, as it will not start beside the server that wineboot would leave running.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

echo "--- the unit tests for Windows"
# The tests find Qt and the mingw run-time on the wine PATH; the program's zip carries its own.
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
export WINEPATH="$(windows_path "$qt_prefix/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH="$(windows_path "$qt_prefix/plugins")"
if ! ctest --test-dir "$build" --output-on-failure --timeout 300 -j2; then
    # The failed tests' own logs, which ctest cannot show.
    sed -n 's/^[0-9]*://p' "$build/Testing/Temporary/LastTestsFailed.log" | while read -r test; do
        echo "--- $test"
        cat "$build/tests/$test.log" 2>/dev/null || echo "(no log)"
    done
    exit 1
fi
unset WINEPATH QT_PLUGIN_PATH

echo "--- the program from the unpacked zip"
unzip -q "$zip" -d "$work/unpacked"
"$here/e2e-wine.sh" "$work/unpacked/numemo-windows" "$artifacts"
