#!/usr/bin/env bash
# Processor time an idle window takes: window_probe (which polls for keys as
# the editor does) on a private Xvfb, no key for SECONDS (10 by default).
#   bench/window_idle.sh BUILD [SECONDS]     e.g. build/release
# Prints the probe's user+system time over the span as a share of one core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-10}
# shellcheck source=tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
work=$(mktemp -d)
probe=
trap '[ -n "$probe" ] && kill "$probe" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
xvfb_start 1600x1200x24

(cd "$work" && exec "$build/window_probe" keys.log 2>probe.err) &
probe=$!
wait_for_lines "$work/keys.log" 1 || { echo "the probe showed nothing"; exit 1; }
sleep 1  # past the first expose and present

ticks() { awk '{print $14 + $15}' "/proc/$probe/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "idle window: %.2f s of processor in %.1f s = %.2f%% of a core\n", t / hz, e - s, 100 * t / hz / (e - s) }'
