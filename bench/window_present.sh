#!/usr/bin/env bash
# The window presenter's present (bench/window_bench.cpp) on a private Xvfb
# of SCREEN (1600x1200x24 by default: the window opens at 2x).
#   bench/window_present.sh BUILD [SCREEN] [BENCHMARK ARGUMENTS...]
#   e.g. bench/window_present.sh build/release 1024x768x24   (1x)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
screen=${2:-1600x1200x24}
shift $(($# < 2 ? $# : 2))
[ -x "$build/antifleet_bench" ] || { echo "no $build/antifleet_bench (Google Benchmark missing?)" >&2; exit 1; }
# shellcheck source=tests/e2e/xvfb.sh
source "$root/tests/e2e/xvfb.sh"
trap xvfb_stop EXIT
xvfb_start "$screen"
"$build/antifleet_bench" --benchmark_filter='^BM_WindowPresent' "$@"
