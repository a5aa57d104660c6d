#!/usr/bin/env bash
# A whole interactive run of the program in its SDL2 window on a private X
# server: the lamp turning green with Alt+I, the caret where typing goes, the
# fleet typed with real key events, the design dialogue answered, and the
# anti-ship file byte for byte; on the way an X error about a window that is
# gone, which the run outlives, and after it a run that the display's end
# ends.
#   window_run_test.sh BUILD/antifleet
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
# shellcheck source=tests/e2e/xvfb.sh
source "$here/xvfb.sh"

program=
cleanups+=(xvfb_stop '[ -z "$program" ] || kill "$program" 2>/dev/null')
shown_on_failure+=("cat '$work/err'")
xvfb_start 1600x1200x24

(cd "$work" && ANTIFLEET_DISPLAY=window exec "$bin" 2>err) &
program=$!
window=$(window_of "$program") || fail "no window"
# The menu entry knows the window by its class.
class=$(sed -n 's/^StartupWMClass=//p' "$here/../../packaging/antifleet.desktop")
command -v xprop >/dev/null || { echo "SKIP: xprop is not installed (scripts/deps installs it)"; exit 77; }
xprop -id "$window" WM_CLASS | grep -qF "\"$class\"" ||
    fail "the window's class is not the menu entry's $class: $(xprop -id "$window" WM_CLASS)"

pixel_is() {  # WHAT X Y RRGGBB, at scale 2
    local i
    for i in $(seq 50); do
        window_shot "$window" "$work/shot.png" || fail "no picture of the window"
        [ "$(pixel "$work/shot.png" "$2" "$3")" = "$4" ] && return 0
        sleep 0.1
    done
    fail "$1 is $(pixel "$work/shot.png" "$2" "$3"), not $4"
}
lamp_is() {  # RRGGBB: the lamp's centre (65, 180)
    pixel_is "the lamp" 130 360 "$1"
}
# The caret: the two bottom pixel rows of the cell at ROW, COLUMN, white.
caret_at() {  # ROW COLUMN
    pixel_is "the caret's place at row $1, column $2" $((($2 - 1) * 16 + 4)) $(($1 * 32 - 3)) FFFFFF
}
# Real key events go to the focused window (events sent to a window are
# marked as synthetic and SDL does not take them).
timeout 10 xdotool windowfocus --sync "$window" || fail "the window took no focus"
keys() { xdotool key --delay 15 "$@"; }
type_text() { xdotool type --delay 15 "$1"; }

# A drag source that quits before the window answers it: the X server
# refuses the answer, and the run goes on with the error told on stderr.
"$(dirname "$bin")/gone_drag_source" "$window" || fail "gone_drag_source failed"

lamp_is AA0000
keys alt+i
lamp_is 00AA00
keys alt+i
lamp_is AA0000

# In own D's cell (row 8, column 6), after the typed text; the screen's own
# picture has black there.
caret_at 8 6
type_text 5
caret_at 8 7
keys Return
for tech in 6 4 3; do type_text "$tech"; keys Return; done
type_text Raider; keys Down; type_text Guard; keys Return
for column in '20 10' '2 1' '15 8' '30 12' '0 0' '3 1' '4 3' '5 3' '3 3' '2.5 3'; do
    set -- $column
    type_text "$1"; keys Down; type_text "$2"; keys Return
done
keys Escape
for answer in 5 90 80 100  5 90 80 164  5 90 80 37 N RESULT; do
    type_text "$answer"; keys Return
done
keys Return  # the key after forecast.txt

status=0
timeout 10 tail --pid="$program" -f /dev/null || fail "the run did not end"
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "exit status $status"
cmp "$work/RESULT.anf" "$here/fixtures/example.anf" || fail "RESULT.anf differs"
grep -q '^antifleet: X error ignored: BadWindow .* in X_SendEvent, resource ' "$work/err" ||
    fail "the refused answer to the drag source was not told"
echo "window run: ok"

# The display going away is no error to carry on from: the run ends with
# status 1 and says why.
(cd "$work" && ANTIFLEET_DISPLAY=window exec "$bin" 2>err) &
program=$!
window_of "$program" >/dev/null || fail "no window"
kill "$xvfb_pid"
status=0
timeout 10 tail --pid="$program" -f /dev/null || fail "the run did not end with its display"
wait "$program" || status=$?
program=
[ "$status" -eq 1 ] || fail "exit status $status when the display went away"
grep -q 'X connection' "$work/err" || fail "the lost display was not told"
echo "display gone: ok"
