# --help and --version answer and exit 0 without starting a run.
set -euo pipefail
source "$(dirname "$0")/common.sh"

run out --help </dev/null
expect_status 0 out
expect_text out "Usage: antifleet"
expect_text out "FLEET.FLT RESULT"
expect_text out "--edit FLEET.FLT"

run out --version </dev/null
expect_status 0 out
[ "$(cat out)" = "antifleet 1.50" ] || fail "--version printed: $(cat out)"

# Their text is all they do: a write that fails is told, with status 1.
for word in --help --version; do
    status=0
    timeout 10 "$bin" "$word" >/dev/full 2>err || status=$?
    [ "$status" -eq 1 ] || fail "$word to a full device ended with $status"
    grep -q "^antifleet: write error: " err || { cat err >&2; fail "$word: the failed write is not told"; }
done
