# A fleet file of 19 ships gives 19 records in row order; a 20th record is
# not read, and the player is told so.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/fleet19.flt" .
run out FLEET19.FLT BIG <"$fixtures/fleet19.answers"
expect_status 0 out
[ "$(grep -c 'Ship #' out)" -eq 19 ] || fail "not 19 ships asked"
[ "$(wc -l <BIG.anf)" -eq $((19 * 13)) ] || fail "BIG.anf is not 19 records of 13 lines"
names=$(grep '^ANTI_' BIG.anf | tr -d '\r' | tr '\n' ' ')
expected=$(grep -a '^[A-Z][a-z]* [0-9]' fleet19.flt | cut -d' ' -f1 | sed 's/^/ANTI_/' | tr '\n' ' ')
[ "$names" = "$expected" ] || fail "records out of row order: $names"
! grep -qF "Only the first 19" out || fail "the note was shown for 19 records"

cp BIG.anf big19.anf
printf 'Extra 1 1 1 1 1 1 1 1 1 1*\r\n' >>fleet19.flt
run out FLEET19.FLT BIG <"$fixtures/fleet19.answers"
expect_status 0 out
expect_text out "Only the first 19 ships of the fleet file are used"
cmp BIG.anf big19.anf || fail "the 20th record changed the result"
