# The fixture fleet through a whole command-line run with piped answers:
# ship 1 Unable then Fits, ship 2 Spare answered N.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" .
echo "an older result" >RESULT.anf
# The name is given in capitals; the file on disk is example.flt.
run out EXAMPLE.FLT RESULT <"$fixtures/example.answers"
expect_status 0 out
cmp RESULT.anf "$fixtures/example.anf" || fail "RESULT.anf differs from the fixture"
for text in "Ship #1" "Unable to create this ship - change mass, speed or ver" "Ship mass= 162.7701" \
    "OK!" "Ship #2" "Do you want? N"; do
    expect_text out "$text"
done
[ "$(ls -A)" = "$(printf 'RESULT.anf\nexample.flt\nout')" ] || fail "unexpected files: $(ls -A)"

# A reader of the transcript that goes away early does not stop the run: the
# answers come late, so the first prompt reaches `head`, which then exits.
rm RESULT.anf
set +o pipefail
{ sleep 0.3; cat "$fixtures/example.answers"; } | timeout 10 "$bin" EXAMPLE.FLT RESULT 2>/dev/null | head -c 1 >/dev/null
status=${PIPESTATUS[1]}
set -o pipefail
[ "$status" -eq 0 ] || fail "exit status $status with the transcript's reader gone"
cmp RESULT.anf "$fixtures/example.anf" || fail "RESULT.anf differs with the transcript's reader gone"
