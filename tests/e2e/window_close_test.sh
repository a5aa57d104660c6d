#!/usr/bin/env bash
# Closing the window is Alt+Q: with a fleet typed since the last save it asks
# once (the editor goes on, and the fleet can still be saved); with the fleet
# saved it quits at once.
#   window_close_test.sh BUILD/antifleet
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
# shellcheck source=tests/e2e/xvfb.sh
source "$here/xvfb.sh"
build=$(dirname "$bin")
[ -x "$build/close_window" ] || skip "close_window is not built (no X11 development files)"

program=
cleanups+=(xvfb_stop '[ -z "$program" ] || kill "$program" 2>/dev/null')
shown_on_failure+=("cat '$work/err'")
xvfb_start 1600x1200x24

(cd "$work" && ANTIFLEET_DISPLAY=window exec "$bin" 2>err) &
program=$!
window=$(window_of "$program") || fail "no window"
xdotool windowfocus --sync "$window"
keys() { xdotool key --delay 15 "$@"; }

# Own D stored, then the window closed: the editor asks and goes on, so
# Alt+S still saves.
keys 5 Return
"$build/close_window" "$window"
keys alt+s
xdotool type --delay 15 SAVED
keys Return
for _ in $(seq 100); do
    [ -s "$work/SAVED.flt" ] && break
    sleep 0.1
done
[ -s "$work/SAVED.flt" ] || fail "the editor did not go on after the first close"

# Saved: the next close quits, and the key after forecast.txt ends the run.
"$build/close_window" "$window"
keys Return
status=0
timeout 10 tail --pid="$program" -f /dev/null || fail "the run did not end after a close with the fleet saved"
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "exit status $status"

# In the help, the options and the save prompt a close loses no fleet
# either: it is passed over there, as Alt+Q is, and the editor saves after.
for opener in "alt+h Escape" "alt+a Return" "alt+s BACK Return"; do
    read -r open leave rest <<<"$opener"
    rm -f "$work"/*.flt
    (cd "$work" && ANTIFLEET_DISPLAY=window exec "$bin" 2>err) &
    program=$!
    window=$(window_of "$program") || fail "no window"
    xdotool windowfocus --sync "$window"
    keys 5 Return "$open"
    "$build/close_window" "$window"
    if [ "$leave" = BACK ]; then
        # The save prompt takes a name and saves.
        xdotool type --delay 15 BACK
        keys Return
        name=BACK
    else
        keys "$leave" alt+s
        xdotool type --delay 15 AFTER
        keys Return
        name=AFTER
    fi
    for _ in $(seq 100); do
        [ -s "$work/$name.flt" ] && break
        sleep 0.1
    done
    [ -s "$work/$name.flt" ] || fail "after a close in $open the editor did not save the fleet"
    grep -q '^5 ' "$work/$name.flt" || fail "the fleet saved after a close in $open lost its own D"
    kill "$program"
    status=0
    wait "$program" 2>/dev/null || status=$?
    [ "$status" -eq 143 ] || fail "the run after a close in $open ended with $status before it was stopped"
    program=
done
echo "window close: ok"
