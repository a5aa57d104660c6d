#!/usr/bin/env bash
# The window's start and keys at the X server against a minimal SDL2 program
# (bench/window_start.cpp, bench/minimal_window.cpp), interleaved round by
# round on a private Xvfb: at 2x on 1600x1200x24 (the window's scale there)
# and at 1x on 1024x768x24, the minimal program at the same scale. The run
# is `antifleet` with no file in an empty folder, as a desktop starts it.
#   bench/window_start.sh BUILD [ROUNDS]      e.g. build/bench 15
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
rounds=${2:-15}
for tool in window_start minimal_window antifleet; do
    [ -x "$build/$tool" ] || { echo "window_start.sh: no $build/$tool (no XDamage or XTest development files?)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "window_start.sh: Xvfb is missing" >&2; exit 1; }
# shellcheck source=tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
cd "$work"
for at in "2 1600x1200x24" "1 1024x768x24"; do
    read -r scale screen <<<"$at"
    xvfb_start "$screen"
    ANTIFLEET_DISPLAY=window "$build/window_start" --rounds "$rounds" --keys 6 --quiet 200 \
        "program_${scale}x" "$build/antifleet" "minimal_${scale}x" "$build/minimal_window $scale" \
        2>"$work/err" | grep -v '^run ' || { cat "$work/err" >&2; exit 1; }
    xvfb_stop
    xvfb_pid=
done
