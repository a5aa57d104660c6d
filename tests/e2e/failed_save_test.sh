# A failed Alt+S is a message on the screen and the editor goes on; where
# nobody sees the screen (headless) it is also told on stderr and the run
# ends with status 1, as a failed result does.
set -euo pipefail
source "$(dirname "$0")/common.sh"

mkdir X.flt  # a folder where the fleet file would go
status=0
printf '1\r1\r1\r1\r\x1bsX\r\x1bq\r' | ANTIFLEET_DISPLAY=none timeout 10 "$bin" >out 2>err || status=$?
[ "$status" -ne 124 ] || fail "the headless editor did not end"
expect_status 1 err
grep -qxF "antifleet: Path/File access error" err || { cat err >&2; fail "the failed save is not on stderr"; }
[ -d X.flt ] || fail "X.flt is no longer a folder"

# Saved again under another name, the editor went on: the fleet is there,
# and the status still tells the failed save.
status=0
printf '1\r1\r1\r1\r\x1bsX\r\x1bsY\r\x1bq\r' | ANTIFLEET_DISPLAY=none timeout 10 "$bin" >out 2>err || status=$?
expect_status 1 err
[ -f Y.flt ] || fail "the second save, after the failed one, did not write Y.flt"
grep -c . err | grep -qx 1 || { cat err >&2; fail "stderr holds more than the one failure"; }

# A save that works is no failure.
status=0
printf '1\r1\r1\r1\r\x1bsZ\r\x1bq\r' | ANTIFLEET_DISPLAY=none timeout 10 "$bin" >out 2>err || status=$?
expect_status 0 err
[ ! -s err ] || { cat err >&2; fail "stderr not empty after a good save"; }
[ -f Z.flt ] || fail "Z.flt not written"
