#!/usr/bin/env bash
# Where a person sees the screen (the terminal view in tmux), Alt+Q with a
# fleet typed since the last save asks once and a second Alt+Q quits; with
# the fleet saved, Alt+Q quits at once.
set -euo pipefail
source "$(dirname "$0")/common.sh"

use_tmux
export LANG=C.UTF-8

# A new run in the terminal view; the shell of the pane tells how it ended.
start() {
    pane=$1
    tm new-session -d -s "$pane" -x 100 -y 35 -c "$work" \
        "env ANTIFLEET_DISPLAY=terminal LANG=C.UTF-8 '$bin'; echo \"ended: \$?\"; sleep 600"
    wait_for "Ваши техи" || fail "the main screen never showed"
}
keys() { tm send-keys -t "$pane" "$@"; }
question="Fleet not saved - Alt+Q again to quit"

start unsaved
keys 5 Enter M-q
wait_for "$question" || fail "Alt+Q did not ask"
# Another key takes the question away; the next Alt+Q asks again.
keys 6
wait_until eval '! pane_shows "$question"' || fail "the question stayed after another key"
keys M-q
wait_for "$question" || fail "Alt+Q after another key did not ask"
keys M-q
wait_for "forecast.txt" || fail "a second Alt+Q did not quit"
keys Enter
wait_for "ended: 0" || fail "the run did not end after forecast.txt"

start saved
keys 5 Enter M-s
wait_for "Save file as:" || fail "Alt+S did not ask for a name"
keys SAVED Enter M-q
wait_for "forecast.txt" || fail "Alt+Q after a save did not quit at once"
keys Enter
wait_for "ended: 0" || fail "the run did not end after forecast.txt"
[ -f SAVED.flt ] || fail "SAVED.flt was not written"
echo "quit unsaved: ok"
