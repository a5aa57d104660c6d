#!/usr/bin/env bash
# A terminal the terminal view cannot write to (a locale whose character set
# holds no Cyrillic, no locale, a locale that is not installed, a dumb
# terminal) is told so at the start, in a real terminal (tmux): exit status
# 2, what was found and the displays to choose instead, the terminal as it
# was. Without ANTIFLEET_DISPLAY too: the run does not go on unseen.
#   terminal_view_refused_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
use_tmux
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE

refused() {  # SESSION TEXT ENVIRONMENT...
    pane=$1
    local text=$2
    shift 2
    tm new-session -d -s "$pane" -x 100 -y 35 -c "$work" \
        "env -u DISPLAY -u WAYLAND_DISPLAY -u ANTIFLEET_DISPLAY $* '$bin'; s=\$?; stty -a >'$pane.stty'; echo \"ended: \$s\"; sleep 600"
    wait_for "ended: " -J || fail "$pane: the run did not end"
    pane_shows "ended: 2" -J || fail "$pane: not exit status 2"
    for told in "antifleet: no terminal view: $text" \
        "choose another display: ANTIFLEET_DISPLAY=window or ANTIFLEET_DISPLAY=none"; do
        pane_shows "$told" -J || fail "$pane: \"$told\" not told"
    done
    ! grep -qw -- "-icanon" "$pane.stty" || fail "$pane: the terminal was left raw"
}

refused c-locale "the locale LANG=C has the character set ANSI_X3.4-1968, which holds no Cyrillic" \
    LANG=C
refused no-locale "no locale (LC_ALL, LC_CTYPE and LANG unset)" -u LANG ANTIFLEET_DISPLAY=terminal
refused not-installed "the locale LC_ALL=xx_NOWHERE.UTF-8 is not installed" \
    LC_ALL=xx_NOWHERE.UTF-8 ANTIFLEET_DISPLAY=terminal
refused dumb "the terminal is dumb (TERM=dumb)" TERM=dumb ANTIFLEET_DISPLAY=terminal
pane=
[ -z "$(ls -A | grep -v '\.stty$')" ] || fail "files were made: $(ls -A)"
echo "terminal view refused: ok"
