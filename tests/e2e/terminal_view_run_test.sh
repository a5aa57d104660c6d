#!/usr/bin/env bash
# A whole interactive run of the program in the terminal view inside a real
# terminal (tmux): the main screen drawn in characters, Alt+I turning the
# lamp green (also as xterm's 8-bit meta sends it), the fleet typed and a
# name pasted, the terminal's cursor where typing goes, the dialogue
# answered, the anti-ship file byte for byte, and the terminal put back at
# the end.
#   terminal_view_run_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
use_tmux
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE  # the terminal view follows the locale: UTF-8 here

pane=run
keys() { tm send-keys -t "$pane" "$@"; sleep 0.05; }
# Whether the terminal's cursor is shown at x,y ("1 X,Y") or hidden (-).
cursor_is() {
    local now
    now=$(tm display -p -t "$pane" '#{cursor_flag} #{cursor_x},#{cursor_y}')
    [[ $1 == - && $now == 0* || $now == "$1" ]]
}
# Waits until the terminal's cursor is shown at screen ROW, COLUMN of the
# picture (centred: rows from 3, columns from 11 in 100x35), or hidden (-).
cursor_at() {  # ROW COLUMN, or -
    local want=-
    [[ $1 == - ]] || want="1 $(($2 + 9)),$(($1 + 1))"
    wait_until cursor_is "$want"
}

tm new-session -d -s "$pane" -x 100 -y 35 -c "$work" \
    "env ANTIFLEET_DISPLAY=terminal COLORTERM=truecolor LANG=C.UTF-8 '$bin'; echo \"ended: \$?\"; sleep 600"
wait_for "Ваши техи" || fail "the main screen never showed"
wait_for "╔" || fail "no frames"

# The lamp (●) in the exact red, then green after Alt+I, which xterm's
# 8-bit meta sends as "é"; then red again after ESC i.
wait_for $'\e[38;2;170;0;0m●' -e || fail "the lamp is not red"
keys -l é
wait_for $'\e[38;2;0;170;0m●' -e || fail "the lamp did not turn green on é (8-bit meta Alt+I)"
keys M-i
wait_for $'\e[38;2;170;0;0m●' -e || fail "the lamp did not turn red again"

# The cursor stands in the cell typed into, after its text.
cursor_at 8 6 || fail "the cursor is not in the first own tech's cell"
keys 5
cursor_at 8 7 || fail "the cursor did not follow the typed digit"
keys Enter
for tech in 6 4 3; do keys "$tech" Enter; done
cursor_at 8 19 || fail "the cursor is not in the first name's cell"
# A pasted name: typed as it stands, its ESC no Alt+R and no mark in a cell.
tm set-buffer $'\eRaider'
tm paste-buffer -p -t "$pane"
wait_for "Raider" || fail "the pasted name was not typed"
cursor_at 8 25 || fail "the cursor is not after the pasted name"
keys Down G u a r d Enter
for column in '20 10' '2 1' '15 8' '30 12' '0 0' '3 1' '4 3' '5 3' '3 3' '2.5 3'; do
    set -- $column
    keys -l "$1"; keys Down; keys -l "$2"; keys Enter
done
wait_for "Raider" || fail "the name was not shown"
keys Escape
sleep 0.2  # a lone Esc is told from Alt by the pause after it
wait_for "Speed=" || fail "the dialogue did not start"
cursor_at 2 7 || fail "the cursor is not after 'Speed='"
for answer in 5 90 80 100  5 90 80 164  5 90 80 37 N; do
    keys -l "$answer"; keys Enter
done
wait_for "Save file as" || fail "no request for the file name"
keys -l RESULT; keys Enter
wait_for "File not found - forecast.txt" || fail "the end of the run did not show"
cursor_at - || fail "the cursor shows where nothing is typed"
keys Enter
wait_for "ended: 0" || fail "the run did not end with status 0"
# Back on the normal screen: the alternate screen's frames are gone.
pane_shows "╔" && fail "the terminal was not put back"
cmp "$work/RESULT.anf" "$fixtures/example.anf" || fail "RESULT.anf differs"
echo "terminal view run: ok"
