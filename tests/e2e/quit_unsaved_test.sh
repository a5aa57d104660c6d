#!/usr/bin/env bash
# Where a person sees the screen (the terminal view in tmux), Alt+Q with a
# fleet typed since the last save asks once and a second Alt+Q quits; with
# the fleet saved, Alt+Q quits at once.
#   quit_unsaved_test.sh BUILD/antifleet
set -euo pipefail
binary=$(realpath "$1")
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed" >&2; exit 77; }
export LANG=C.UTF-8

work=$(mktemp -d)
socket=quit-unsaved-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; tm capture-pane -p -t run 2>/dev/null || true; exit 1; }

wait_for() {  # TEXT
    local _
    for _ in $(seq 100); do
        tm capture-pane -p -t run | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}
keys() { tm send-keys -t run "$@"; }

tm new-session -d -s run -x 100 -y 35 -c "$work" \
    "env ANTIFLEET_DISPLAY=terminal LANG=C.UTF-8 '$binary'; echo \"ended: \$?\"; sleep 600"
wait_for "Ваши техи" || fail "the main screen never showed"

keys 5 Enter M-q
wait_for "Fleet not saved - Alt+Q again to quit" || fail "Alt+Q did not ask"
# Another key takes the question away; the next Alt+Q asks again.
keys 6 M-q
wait_for "Fleet not saved - Alt+Q again to quit" || fail "Alt+Q after another key did not ask"
keys M-q
wait_for "forecast.txt" || fail "a second Alt+Q did not quit"
keys Enter
wait_for "ended: 0" || fail "the run did not end after forecast.txt"

# Saved: Alt+Q quits at once.
tm kill-session -t run
tm new-session -d -s run -x 100 -y 35 -c "$work" \
    "env ANTIFLEET_DISPLAY=terminal LANG=C.UTF-8 '$binary'; echo \"ended: \$?\"; sleep 600"
wait_for "Ваши техи" || fail "the main screen never showed again"
keys 5 Enter M-s
wait_for "Save file as:" || fail "Alt+S did not ask for a name"
keys SAVED Enter M-q
wait_for "forecast.txt" || fail "Alt+Q after a save did not quit at once"
keys Enter
wait_for "ended: 0" || fail "the run did not end after forecast.txt"
[ -f "$work/SAVED.flt" ] || fail "SAVED.flt was not written"
echo "quit unsaved: ok"
