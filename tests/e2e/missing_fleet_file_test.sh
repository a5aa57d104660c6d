# A fleet file that does not exist is the fatal stop.
set -euo pipefail
source "$(dirname "$0")/common.sh"

run out ABSENT.FLT RESULT <"$fixtures/example.answers"
expect_status 1 out
expect_text out "File not found"
expect_text out "Hit any key to return to system"
[ ! -e RESULT.anf ] || fail "RESULT.anf was written"
