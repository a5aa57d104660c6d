#!/usr/bin/env bash
# A whole interactive run of the program in the terminal view inside a real
# terminal (tmux): the main screen drawn in characters, Alt+I turning the
# lamp green, the fleet typed, the dialogue answered, the anti-ship file byte
# for byte, and the terminal put back at the end.
#   terminal_view_run_test.sh BUILD/antifleet
set -euo pipefail
binary=$(realpath "$1")
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed" >&2; exit 77; }
export LANG=C.UTF-8

work=$(mktemp -d)
socket=tview-run-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; tm capture-pane -p -t run 2>/dev/null || true; exit 1; }

wait_for() {  # TEXT [capture-pane options]
    local text=$1 _
    shift
    for _ in $(seq 100); do
        tm capture-pane -p -t run "$@" | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    return 1
}
keys() { tm send-keys -t run "$@"; sleep 0.05; }

tm new-session -d -s run -x 100 -y 35 -c "$work" \
    "env ANTIFLEET_DISPLAY=terminal COLORTERM=truecolor LANG=C.UTF-8 '$binary'; echo \"ended: \$?\"; sleep 600"
wait_for "Ваши техи" || fail "the main screen never showed"
wait_for "╔" || fail "no frames"

# The lamp (●) in the exact red, then green after Alt+I.
wait_for $'\e[38;2;170;0;0m●' -e || fail "the lamp is not red"
keys M-i
wait_for $'\e[38;2;0;170;0m●' -e || fail "the lamp did not turn green"
keys M-i
wait_for $'\e[38;2;170;0;0m●' -e || fail "the lamp did not turn red again"

for tech in 5 6 4 3; do keys "$tech" Enter; done
keys R a i d e r Down G u a r d Enter
for column in '20 10' '2 1' '15 8' '30 12' '0 0' '3 1' '4 3' '5 3' '3 3' '2.5 3'; do
    set -- $column
    keys -l "$1"; keys Down; keys -l "$2"; keys Enter
done
wait_for "Raider" || fail "the name was not shown"
keys Escape
sleep 0.2  # a lone Esc is told from Alt by the pause after it
wait_for "Speed=" || fail "the dialogue did not start"
for answer in 5 90 80 100  5 90 80 164  5 90 80 37 N; do
    keys -l "$answer"; keys Enter
done
wait_for "Save file as" || fail "no request for the file name"
keys -l RESULT; keys Enter
wait_for "File not found - forecast.txt" || fail "the end of the run did not show"
keys Enter
wait_for "ended: 0" || fail "the run did not end with status 0"
# Back on the normal screen: the alternate screen's frames are gone.
tm capture-pane -p -t run | grep -qF "╔" && fail "the terminal was not put back"
cmp "$work/RESULT.anf" "$fixtures/example.anf" || fail "RESULT.anf differs"
echo "terminal view run: ok"
