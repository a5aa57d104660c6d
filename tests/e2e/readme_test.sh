#!/usr/bin/env bash
# The README's examples run as printed: every block fenced as "```sh tested",
# in order, in one empty folder, with `antifleet` the binary under test. No
# desktop is offered, so an example that forgets ANTIFLEET_DISPLAY=none
# would still find its keys in the pipe; each must end with status 0.
set -euo pipefail
source "$(dirname "$0")/common.sh"
readme=$(cd "$fixtures/../../.." && pwd)/README.md

mkdir blocks
awk -v dir=blocks '
    /^```sh tested$/ { n++; file = sprintf("%s/%02d.sh", dir, n); inside = 1; next }
    inside && /^```$/ { inside = 0; close(file); next }
    inside { print > file }
' "$readme"
shopt -s nullglob
blocks=(blocks/*.sh)
[ ${#blocks[@]} -gt 0 ] || fail "no tested example in the README"

mkdir run
cd run
for block in "${blocks[@]}"; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY ANTIFLEET_BINARY="$bin" timeout 20 bash -c '
        set -euo pipefail
        antifleet() { "$ANTIFLEET_BINARY" "$@"; }
        source "$1"' _ "../$block" >"../$block.out" 2>&1 || status=$?
    [ "$status" -eq 0 ] || {
        cat "../$block" "../$block.out" >&2
        fail "README example $(basename "$block") ended with status $status"
    }
done
echo "readme: ok"
