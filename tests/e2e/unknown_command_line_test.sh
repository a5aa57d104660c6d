# A command line that is rejected is shown and the run goes on with the words
# as they were split.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" .
# A result name of 9 characters: rejected, yet used.
run out example.flt toolongnm <"$fixtures/example.answers"
expect_status 0 out
expect_text out "Unknown command line"
expect_text out "Ship #1"
[ "$(head -n 1 out)" = "Unknown command line" ] || fail "the message is not first: $(head -n 1 out)"
cmp TOOLONGNM.anf "$fixtures/example.anf" || fail "TOOLONGNM.anf differs from the fixture"

# One word: no fleet file name, which the reader then refuses.
run out example.flt </dev/null
expect_status 1 out
expect_text out "Unknown command line"
expect_text out "Bad file name or number"
