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
