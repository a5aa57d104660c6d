#!/usr/bin/env bash
# The whole command-line run of a 19-ship fleet with piped answers, against
# `cat` of the same two files, and its peak memory.
#   bench/run_bench.sh            builds the release preset first
#   bench/run_bench.sh BINARY     measures that binary
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
    bin=$(realpath "$1")
else
    (cd "$source_dir" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null)
    bin=$source_dir/build/release/antifleet
fi
fixtures=$source_dir/tests/e2e/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$fixtures/fleet19.flt" "$fixtures/fleet19.answers" .

# Once outside the timing: the run must succeed and write its 19 records.
"$bin" FLEET19.FLT BIG <fleet19.answers >/dev/null
[ "$(grep -c '^ANTI_' BIG.anf)" -eq 19 ] || { echo "the run did not write 19 records" >&2; exit 1; }

hyperfine --warmup 20 --runs 500 --export-markdown timing.md --export-json timing.json \
    --command-name antifleet "'$bin' FLEET19.FLT BIG <fleet19.answers >/dev/null" \
    --command-name cat "cat fleet19.flt fleet19.answers >/dev/null"
cat timing.md
# The mean suffers from the odd slow start on a busy machine; the medians
# are the figures to compare.
python3 -c '
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open("timing.json"))["results"]}
print("medians: antifleet %.2f ms, cat %.2f ms, ratio %.2f" % (
    runs["antifleet"] * 1e3, runs["cat"] * 1e3, runs["antifleet"] / runs["cat"]))'

peak_kb() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
echo
echo "peak memory (maximum resident set size)"
echo "  antifleet: $(peak_kb "$bin" FLEET19.FLT BIG <fleet19.answers) kB"
echo "  cat:       $(peak_kb cat fleet19.flt fleet19.answers) kB"
