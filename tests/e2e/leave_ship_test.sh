# -1 at a prompt leaves that ship: nothing of it reaches the result, and the
# next ship is asked.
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
