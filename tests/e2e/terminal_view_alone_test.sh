#!/usr/bin/env bash
# The terminal view as the only display a run can have: antifleet shows it
# itself, no second program started, and F12 starts antifleet-png for its
# screenshot, the same file as the headless screen's. A copy of antifleet
# alone still shows the view; only its screenshot fails.
#   terminal_view_alone_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
command -v strace >/dev/null || skip "strace is not installed"
strace -qq -o /dev/null true 2>/dev/null || skip "strace cannot trace here"
use_tmux
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE
filter=$(dirname "$bin")/antifleet-png

# The programs the run started, one per line.
started() { sed -n 's/^\([0-9]* *\)\{0,1\}execve("\([^"]*\)".* = 0$/\2/p' "$1"; }

# Starts antifleet (file $2) in the terminal view in folder $1, traced, in
# tmux session $3.
start_view() {
    local folder=$1 program=$2
    pane=$3
    tm new-session -d -s "$pane" -x 100 -y 35 -c "$folder" \
        "env ANTIFLEET_DISPLAY=terminal ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=execve -o '$folder/exec.log' '$program'; sleep 600"
    wait_for "Ваши техи" || fail "the main screen never showed"
}

start_view "$work" "$bin" view
[ "$(started exec.log)" = "$bin" ] || fail "the view started $(started exec.log | tr '\n' ' ')"
tm send-keys -t "$pane" F12
wait_for "antifleet-001.png" || fail "F12 told of no screenshot"
[ "$(started exec.log | tr '\n' ' ')" = "$bin $filter " ] ||
    fail "F12 started $(started exec.log | tr '\n' ' ')"
mv antifleet-001.png view.png
printf '\x1b[24~' >f12
ANTIFLEET_DISPLAY=none run headless.log <f12
expect_status 1 headless.log
cmp -s view.png antifleet-001.png || fail "the view's screenshot differs from the headless one's"

mkdir alone
cp "$bin" alone/antifleet
start_view "$work/alone" "$work/alone/antifleet" alone
tm send-keys -t "$pane" F12
wait_for "cannot encode the screenshot" || fail "F12 without antifleet-png told no failure"
[ ! -e alone/antifleet-001.png ] || fail "a screenshot without antifleet-png"
echo "terminal view alone: ok"
