#!/usr/bin/env bash
# A terminal the terminal view cannot write to (a locale whose character set
# holds no Cyrillic, a locale that is not installed, a dumb terminal) is told
# so at the start, in a real terminal (tmux): exit status 2, what was found
# and the displays to choose instead, the terminal as it was. Without
# ANTIFLEET_DISPLAY too: the run does not go on unseen.
#   terminal_view_refused_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
command -v tmux >/dev/null || skip "tmux is not installed"
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE

socket=tview-refused-$$
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanups+=("tmux -L '$socket' kill-server 2>/dev/null")

wait_for() {  # SESSION TEXT
    local _
    for _ in $(seq 100); do
        tm capture-pane -p -J -t "$1" | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}

refused() {  # SESSION TEXT ENVIRONMENT...
    local session=$1 text=$2
    shift 2
    tm new-session -d -s "$session" -x 100 -y 35 -c "$work" \
        "env -u DISPLAY -u WAYLAND_DISPLAY -u ANTIFLEET_DISPLAY $* '$bin'; s=\$?; stty -a >'$session.stty'; echo \"ended: \$s\"; sleep 600"
    wait_for "$session" "ended: " || fail "$session: the run did not end"
    local screen
    screen=$(tm capture-pane -p -J -t "$session")
    grep -qF "ended: 2" <<<"$screen" || { echo "$screen" >&2; fail "$session: not exit status 2"; }
    for told in "antifleet: no terminal view: $text" \
        "choose another display: ANTIFLEET_DISPLAY=window or ANTIFLEET_DISPLAY=none"; do
        grep -qF -- "$told" <<<"$screen" || { echo "$screen" >&2; fail "$session: \"$told\" not told"; }
    done
    grep -qw -- "-icanon" "$session.stty" && fail "$session: the terminal was left raw"
    return 0
}

refused c-locale "the locale LANG=C has the character set ANSI_X3.4-1968, which holds no Cyrillic" \
    LANG=C
refused no-locale "no locale (LC_ALL, LC_CTYPE and LANG unset)" -u LANG ANTIFLEET_DISPLAY=terminal
refused not-installed "the locale LC_ALL=xx_NOWHERE.UTF-8 is not installed" \
    LC_ALL=xx_NOWHERE.UTF-8 ANTIFLEET_DISPLAY=terminal
refused dumb "the terminal is dumb (TERM=dumb)" TERM=dumb ANTIFLEET_DISPLAY=terminal
[ -z "$(ls -A | grep -v '\.stty$')" ] || fail "files were made: $(ls -A)"
echo "terminal view refused: ok"
