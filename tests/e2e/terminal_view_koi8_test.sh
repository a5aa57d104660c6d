#!/usr/bin/env bash
# The terminal view on a terminal in KOI8-R: luit between a UTF-8 terminal
# (tmux) and the program, which runs in a KOI8-R locale. The main screen's
# Cyrillic and frames read right through it, a ship's name typed in Cyrillic
# is stored in the fleet file (Alt+S) in code page 866, and the run ends as
# ever.
#   terminal_view_koi8_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
use_tmux
command -v luit >/dev/null || skip "luit is not installed"
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE

# The KOI8-R locale made here, from the system's locale sources.
mkdir locales
localedef -i ru_RU -f KOI8-R locales/ru_RU.KOI8-R 2>/dev/null || true
[ "$(LOCPATH=locales LANG=ru_RU.KOI8-R locale charmap 2>/dev/null)" = KOI8-R ] ||
    skip "no KOI8-R locale can be made here (localedef or the locales sources are missing)"

pane=run
keys() { tm send-keys -t "$pane" "$@"; sleep 0.05; }

cat >run.sh <<RUN
LOCPATH='$work/locales' LANG=ru_RU.KOI8-R ANTIFLEET_DISPLAY=terminal '$bin'
echo "ended: \$?"
sleep 600
RUN
tm new-session -d -s "$pane" -x 100 -y 35 -c "$work" "luit -encoding KOI8-R -- sh run.sh"
wait_for "Ваши техи" || fail "the main screen's Cyrillic did not show"
wait_for "╔╩Ваши техи╣" || fail "no frames"

for tech in 5 6 4 3; do keys "$tech" Enter; done
keys -l "Крейсер"
keys Enter
wait_for "║Крейсер" || fail "the typed name is not shown"
keys M-s
wait_for "Save file as" || fail "Alt+S asked for no file name"
keys -l FLEET
keys Enter
wait_until test -s FLEET.flt || fail "FLEET.flt was not written"
LC_ALL=C grep -qF "$(printf '\x8a\xe0\xa5\xa9\xe1\xa5\xe0')" FLEET.flt ||
    { od -c FLEET.flt >&2; fail "the name is not stored as typed"; }

keys M-q
wait_for "File not found - forecast.txt" || fail "the end of the run did not show"
keys Enter
wait_for "ended: 0" || fail "the run did not end with status 0"
echo "terminal view in KOI8-R: ok"
