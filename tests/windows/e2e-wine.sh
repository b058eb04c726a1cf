#!/usr/bin/env bash
# The Windows program as a user meets it, under wine: started from the folder the zip unpacked
# to, it opens its window with its caption and creates num.mdb beside itself with table num as
# the program declares it; a code typed on the entry page and added with "新建" is in the file;
# Alt+F4 closes the window and the program ends with exit code 0.
#
#   e2e-wine.sh FOLDER ARTEFACT_DIR
#
# Needs DISPLAY (an X server without a window manager: wine's X window is then the window's
# client area, so that the layout's positions can be clicked) and a WINEPREFIX.
set -euo pipefail

folder="$(realpath "$1")"
artifacts="$(realpath -m "$2")"
mkdir -p "$artifacts"
wine=/usr/lib/wine/wine64
database="$folder/num.mdb"
caption="Orvane之数字记忆训练"
# As the store creates it, as SQLite keeps it: with its first two words in capitals.
declaration="CREATE TABLE num(数字 char(4),n1 char(8),n2 char(8),n3 char(8),n4 char(8),n5 char(8))"

fail() { echo "e2e-wine: $*" >&2; import -window root "$artifacts/failure.png" 2>/dev/null || true; exit 1; }
step() { echo "--- $*"; }

# Waits up to $1 seconds for the command to succeed.
wait_for() {
    local seconds="$1"
    shift
    for _ in $(seq $((seconds * 5))); do
        "$@" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}

[ ! -e "$database" ] || fail "num.mdb is there before the first start"
# Started from another folder: num.mdb goes beside the program, not into the current folder.
(cd "$artifacts" && exec "$wine" "$folder/numemo.exe") >"$artifacts/numemo.log" 2>&1 &
program=$!

step "the window opens with its caption"
find_window() { window="$(xdotool search --name "^$caption\$" | head -1)" && [ -n "$window" ]; }
wait_for 60 find_window || fail "no window captioned $caption within 60 s"
[ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "the caption is $(xdotool getwindowname "$window")"

step "num.mdb is created beside numemo.exe with table num as declared"
table_declared() {
    [ "$(sqlite3 "$database" "select sql from sqlite_master where type = 'table' and name = 'num'")" = "$declaration" ]
}
wait_for 30 table_declared || fail "num.mdb holds no table num as declared: $(sqlite3 "$database" .schema 2>&1)"
sleep 2
import -window "$window" "$artifacts/first-start.png"

# Positions in the window's client area, from the layout: the toolbar's "录入" button; the entry
# page's code box, first word box and "新建" button, in the page control below the toolbar.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
toolbar_entry=(74 31)
page_top=67
code_box=(114 $((page_top + 34)))
word_box=(299 $((page_top + 33)))
new_button=(279 $((page_top + 153)))

step "a code typed on the entry page and added with 新建 is in the file"
click "${toolbar_entry[@]}"
click "${code_box[@]}"
xdotool type --delay 100 "42"
click "${word_box[@]}"
xdotool type --delay 100 "apple"
import -window "$window" "$artifacts/typed.png"
click "${new_button[@]}"
row_stored() { [ "$(sqlite3 "$database" "select 数字 || '|' || n1 from num")" = "42|apple" ]; }
wait_for 10 row_stored || fail "num.mdb holds $(sqlite3 "$database" 'select * from num')"
import -window "$window" "$artifacts/added.png"

step "Alt+F4 closes the window and the program ends with exit code 0"
click "${code_box[@]}"
xdotool key alt+F4
ended() { ! kill -0 "$program"; }
wait_for 30 ended || fail "the program still runs 30 s after Alt+F4"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "e2e-wine: passed"
