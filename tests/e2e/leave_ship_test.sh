# -1 at a prompt leaves that ship and the next ship is asked: a ship left
# before its first verdict reaches the result not at all.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" .
printf '5\n90\n-1\n5\n90\n80\n37\nN\n\n' >answers
run out EXAMPLE.FLT RESULT <answers
expect_status 0 out
# Only the Guard's record: lines 14 to 26 of the fixture.
sed -n '14,26p' "$fixtures/example.anf" >expected
cmp RESULT.anf expected || fail "RESULT.anf should hold the Guard alone"
expect_text out "Ship #2"
[ "$(grep -c 'Ship #1' out)" -eq 1 ] || fail "ship 1 was asked again"

# Left after "Unable", a ship keeps the design it was given, heavier than
# its M, and that design is written: here the one that fits 164 as well.
printf '5\n90\n80\n100\n-1\n5\n90\n80\n37\nN\n\n' >answers
run out EXAMPLE.FLT RESULT <answers
expect_status 0 out
expect_text out "Unable to create this ship"
cmp RESULT.anf "$fixtures/example.anf" || fail "RESULT.anf should hold the Raider left after Unable"
