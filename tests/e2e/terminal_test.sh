# The dialogue in a real terminal (tmux): texts at their screen positions,
# keys typed one by one, the result as with piped answers; in a large
# terminal and in one of the 80x25 the text screen is made for, where the
# verdict lines must find their rows too.
set -euo pipefail
source "$(dirname "$0")/common.sh"

use_tmux

cp "$fixtures/example.flt" .

# The text of screen row $1 from column $2, as long as $3 (capture-pane drops
# trailing blanks, so $3 must not end with one).
cell_text() { local line; line=$(pane_text | sed -n "${1}p"); printf '%s' "${line:$(($2 - 1)):${#3}}"; }
stands_at() { [ "$(cell_text "$1" "$2" "$3")" = "$3" ]; }
# Waits until $3 stands at row $1, column $2.
wait_at() { wait_until stands_at "$@" || fail "\"$3\" not at row $1, column $2"; }
answer() { tm send-keys -t "$pane" -l "$1"; tm send-keys -t "$pane" Enter; }

for size in 100x35 80x25; do
    # The shell of the pane records the exit status and stays, so that the
    # screen can still be read after the program ends.
    pane=dialogue$size
    rm -f status RESULT.anf
    tm new-session -d -s "$pane" -x "${size%x*}" -y "${size#*x}" -c "$work" \
        "'$bin' EXAMPLE.FLT RESULT; echo \$? >'$work/status'; sleep 60"

    wait_at 1 30 "Ship #1 - Raider"
    wait_at 1 1 "To exit this ship enter -1"
    wait_at 2 1 "Speed="
    for a in 5 90 80 100; do answer "$a"; done
    wait_at 19 15 "Unable to create this ship - change mass, speed or ver"
    wait_at 7 1 "Ship mass= 162.7701"
    wait_at 8 1 "Enemy #1 Raider: D 20  A 2  W 15  S 30  C 0"
    wait_at 16 1 "Least M=162.78; within M=100, the other answers as typed:"
    wait_at 17 1 "  not reachable at any speed, Ver_def up to 58.44 %, no Ver_at fits"
    # The next request is typed over rows 1 to 5 with the verdict still below.
    wait_at 2 1 "Speed="
    for a in 5 90 80 164; do answer "$a"; done
    wait_at 19 35 "OK!"
    wait_at 1 30 "Ship #2 - Guard"
    for a in 5 90 80 37; do answer "$a"; done
    wait_at 19 1 "OK!, but if you want, you can add some modules - there is free mass on the ship"
    wait_at 20 30 "Do you want?"
    wait_at 15 1 "Free mass: 2.3"
    # The OK screen that follows gives way to endRun at once: forecast.txt is
    # missing here, and a key ends the run.
    answer N
    wait_at 1 1 "File not found - forecast.txt"
    tm send-keys -t "$pane" Enter
    wait_until test -s status || fail "the program did not end"
    [ "$(cat status)" = 0 ] || fail "exit status $(cat status)"
    cmp RESULT.anf "$fixtures/example.anf" || fail "RESULT.anf differs from the fixture ($size)"
done
