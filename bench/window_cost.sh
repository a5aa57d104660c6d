#!/usr/bin/env bash
# What the program's window costs, in the environment a desktop gives (no
# SDL variables): the system calls of all its threads while it waits in the
# editor for SECONDS (5 by default), under strace, and its peak memory
# (/usr/bin/time -v) over a run that opens the window, idles, takes a few
# keys and quits with Alt+Q twice (the fleet typed is not saved) and a key
# after forecast.txt. Xvfb 1600x1200x24, so the window opens at 2x.
#   bench/window_cost.sh BINARY [SECONDS]      e.g. build/release/antifleet
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "$1")
seconds=${2:-5}
for tool in strace /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "window_cost.sh: $tool is missing" >&2; exit 1; }
done
# shellcheck source=tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
work=$(mktemp -d)
timed=
trap '[ -n "$timed" ] && kill "$timed" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
xvfb_start 1600x1200x24

(cd "$work" && ANTIFLEET_DISPLAY=window exec /usr/bin/time -v -o time.txt "$binary" 2>err) &
timed=$!
program=
for _ in $(seq 100); do
    program=$(pgrep -P "$timed" || true)
    [ -n "$program" ] && break
    sleep 0.1
done
[ -n "$program" ] || { echo "the program did not start" >&2; exit 1; }
window=$(window_of "$program") || { echo "no window" >&2; cat "$work/err"; exit 1; }
sleep 1  # past the first expose and present

timeout "$seconds" strace -f -c -o "$work/strace.txt" -p "$program" 2>/dev/null || true
# strace -c ends with a "total" line whose fourth field is the count of
# calls (a fifth, the errors, may stand before the name).
calls=$(awk '$NF == "total" { print $4 }' "$work/strace.txt")
calls=${calls:-0}
echo "idle, $seconds s: $calls system calls, all threads" \
    "($(awk -v c="$calls" -v s="$seconds" 'BEGIN { printf "%.1f", c / s }') a second)"
grep -E '^ *[0-9.]+ +[0-9.]+ +[0-9]+ +[0-9]+ ' "$work/strace.txt" |
    awk '$NF != "total" { print "  " $NF ": " $4 }' | head -5 || true

xdotool windowfocus --sync "$window"
xdotool key --delay 20 alt+i 5 Return 6 Return alt+i alt+q alt+q Return
timeout 20 tail --pid="$timed" -f /dev/null || { echo "the run did not end" >&2; exit 1; }
wait "$timed" || { echo "the run failed" >&2; cat "$work/err"; exit 1; }
timed=
echo "peak memory: $(awk -F': ' '/Maximum resident/ { printf "%.1f MB", $2 / 1024 }' "$work/time.txt")"
