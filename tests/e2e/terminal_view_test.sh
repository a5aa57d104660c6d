#!/usr/bin/env bash
# The terminal view in a real terminal (tmux): the main screen as text and
# box drawing, the lamp's colour on Alt+I, a too small terminal, and the
# terminal put back on Esc.
#
# $1: the program; $2: the program that shows the main screen in the
# terminal view (default: terminal_view_probe beside the program).
set -euo pipefail
probe=$(realpath -m -- "${2:-$(dirname "$1")/terminal_view_probe}")
source "$(dirname "$0")/common.sh"
[[ -x $probe ]] || fail "no probe at $probe"
use_tmux
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE  # the terminal view follows the locale: UTF-8 here

# Every check runs: a failed one is counted, and the script fails at the end.
failures=0
count_failure() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Session $1 runs the probe with COLORTERM=$2, then reports how it ended.
start() {
    pane=$1
    tm new-session -d -s "$pane" -x 100 -y 35 \
        "env COLORTERM='$2' LANG=C.UTF-8 '$probe'; echo \"probe ended: \$?\"; sleep 600"
    wait_for "Программа расчёта антифлота" || count_failure "$pane: the main screen never showed"
}

# The lamp's colour sequence as tmux holds it, from the line holding ●.
lamp_colour() {
    local found
    found=$(pane_text -e | grep -o $'\e\\[[0-9;]*m●' | head -n 1)
    found=${found#$'\e'}
    echo "${found%●}"
}
lamp_is() { [[ $(lamp_colour) == "$1" ]]; }

start plain ""
screen=$(pane_text)
for text in "Программа расчёта антифлота" "Версия 1.50" "Enter - to save a value" \
    "╔╩Ваши техи╣" "╔╩═Имя═════D════A════W════S════C════Кол-во═D════W════S════C╩═╗" \
    "╚╦═════════╦═══╦═" "═Esc - OK═" "║D    S    ║" "╚══════════╝" "●" "Alt+Intelligent"; do
    grep -qF -- "$text" <<<"$screen" || count_failure "the screen lacks '$text'"
done
# Three frames, each corner drawn once (the own box's top right carries a
# joint: ╣).
count() { grep -o -- "$1" <<<"$screen" | wc -l; }
corners="$(count ╔) $(count ╗) $(count ╚) $(count ╝) $(count ╣)"
[[ $corners == "3 2 3 3 1" ]] || count_failure "corners ╔ ╗ ╚ ╝ ╣ counted $corners, not 3 2 3 3 1"
pane_reads '#{alternate_on}' 1 || count_failure "not on the alternate screen"
pane_reads '#{cursor_flag}' 0 || count_failure "the cursor shows"

lamp_is "[31m" || count_failure "lamp off shows '$(lamp_colour)', not red"
tm send-keys -t "$pane" M-i
wait_until lamp_is "[32m" || count_failure "lamp on shows '$(lamp_colour)', not green"

tm resize-window -t "$pane" -x 60 -y 20
wait_for "Please make the terminal larger" || count_failure "no request in a 60x20 terminal"
tm resize-window -t "$pane" -x 100 -y 35
wait_for "Программа расчёта антифлота" || count_failure "the screen did not come back after the resize"
lamp_is "[32m" || count_failure "the lamp lost its state over the resize"

tm send-keys -t "$pane" Escape
wait_for "probe ended: 0" || count_failure "Esc did not end the probe with status 0"
pane_reads '#{alternate_on}' 0 || count_failure "the alternate screen was not left"
pane_reads '#{cursor_flag}' 1 || count_failure "the cursor was not shown again"
pane_shows "Ваши техи" && count_failure "the picture stayed on the normal screen"

# 24-bit colour: the VGA palette exactly.
start truecolor truecolor
lamp_is "[38;2;170;0;0m" || count_failure "truecolor lamp off is '$(lamp_colour)'"
tm send-keys -t "$pane" M-i
wait_until lamp_is "[38;2;0;170;0m" || count_failure "truecolor lamp on is '$(lamp_colour)'"
tm send-keys -t "$pane" Escape
wait_for "probe ended: 0" || count_failure "Esc did not end the truecolor probe"

((failures == 0)) || fail "$failures of the checks failed"
echo "terminal view: all checks passed"
