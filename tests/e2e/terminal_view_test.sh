#!/usr/bin/env bash
# The terminal view in a real terminal (tmux): the main screen as text and
# box drawing, the lamp's colour on Alt+I, a too small terminal, and the
# terminal put back on Esc.
#
# $1: the program; $2: the program that shows the main screen in the
# terminal view (default: terminal_view_probe beside the program).
set -euo pipefail

probe=${2:-$(dirname "$1")/terminal_view_probe}
[[ -x $probe ]] || { echo "no probe at $probe" >&2; exit 1; }
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed" >&2; exit 77; }
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE  # the terminal view follows the locale: UTF-8 here

socket=tview-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Waits up to 10 s for the pane of session $1 to show $2 (a grep -F text);
# `capture-pane` options after it.
wait_for() {
    local session=$1 text=$2
    shift 2
    for _ in $(seq 100); do
        tm capture-pane -p -t "$session" "$@" | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    return 1
}

# Session $1 runs the probe with COLORTERM=$2, then reports how it ended.
start() {
    tm new-session -d -s "$1" -x 100 -y 35 \
        "env COLORTERM='$2' LANG=C.UTF-8 '$probe'; echo \"probe ended: \$?\"; sleep 600"
    wait_for "$1" "Программа расчёта антифлота" || fail "$1: the main screen never showed"
}

# The lamp's colour sequence as tmux holds it, from the line holding ●.
lamp_colour() {
    local found
    found=$(tm capture-pane -p -e -t "$1" | grep -o $'\e\\[[0-9;]*m●' | head -n 1)
    found=${found#$'\e'}
    echo "${found%●}"
}

start plain ""
screen=$(tm capture-pane -p -t plain)
for text in "Программа расчёта антифлота" "Версия 1.50" "Enter - to save a value" \
    "╔╩Ваши техи╣" "╔╩═Имя═════D════A════W════S════C════Кол-во═D════W════S════C╩═╗" \
    "╚╦═════════╦═══╦═" "═Esc - OK═" "║D    S    ║" "╚══════════╝" "●" "Alt+Intelligent"; do
    grep -qF -- "$text" <<<"$screen" || fail "the screen lacks '$text'"
done
# Three frames, each corner drawn once (the own box's top right carries a
# joint: ╣).
count() { grep -o -- "$1" <<<"$screen" | wc -l; }
corners="$(count ╔) $(count ╗) $(count ╚) $(count ╝) $(count ╣)"
[[ $corners == "3 2 3 3 1" ]] || fail "corners ╔ ╗ ╚ ╝ ╣ counted $corners, not 3 2 3 3 1"
[[ $(tm display -p -t plain '#{alternate_on}') == 1 ]] || fail "not on the alternate screen"
[[ $(tm display -p -t plain '#{cursor_flag}') == 0 ]] || fail "the cursor shows"

off=$(lamp_colour plain)
[[ $off == "[31m" ]] || fail "lamp off shows '$off', not red"
tm send-keys -t plain M-i
for _ in $(seq 50); do [[ $(lamp_colour plain) != "$off" ]] && break; sleep 0.1; done
on=$(lamp_colour plain)
[[ $on == "[32m" ]] || fail "lamp on shows '$on', not green"

tm resize-window -t plain -x 60 -y 20
wait_for plain "Please make the terminal larger" || fail "no request in a 60x20 terminal"
tm resize-window -t plain -x 100 -y 35
wait_for plain "Программа расчёта антифлота" || fail "the screen did not come back after the resize"
[[ $(lamp_colour plain) == "[32m" ]] || fail "the lamp lost its state over the resize"

tm send-keys -t plain Escape
wait_for plain "probe ended: 0" || fail "Esc did not end the probe with status 0"
[[ $(tm display -p -t plain '#{alternate_on}') == 0 ]] || fail "the alternate screen was not left"
[[ $(tm display -p -t plain '#{cursor_flag}') == 1 ]] || fail "the cursor was not shown again"
tm capture-pane -p -t plain | grep -qF "Ваши техи" && fail "the picture stayed on the normal screen"

# 24-bit colour: the VGA palette exactly.
start truecolor truecolor
off=$(lamp_colour truecolor)
[[ $off == "[38;2;170;0;0m" ]] || fail "truecolor lamp off is '$off'"
tm send-keys -t truecolor M-i
for _ in $(seq 50); do [[ $(lamp_colour truecolor) != "$off" ]] && break; sleep 0.1; done
on=$(lamp_colour truecolor)
[[ $on == "[38;2;0;170;0m" ]] || fail "truecolor lamp on is '$on'"
tm send-keys -t truecolor Escape
wait_for truecolor "probe ended: 0" || fail "Esc did not end the truecolor probe"

if ((failures > 0)); then
    tm capture-pane -p -t plain >&2 || true
    exit 1
fi
echo "terminal view: all checks passed"
