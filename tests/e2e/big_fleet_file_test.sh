# Fleet files of any size are read in little memory: reading stops at the
# Ctrl-Z that ends a fleet, or once a 20th record has begun, and a record of
# any length is kept short. A fleet file that is no regular file is refused
# at once instead of waited on.
set -euo pipefail
source "$(dirname "$0")/common.sh"

[ -x /usr/bin/time ] || skip "/usr/bin/time is missing"
# Runs like run and fails when the run's peak memory passes the limit: 2 MB
# over the peak of a run on the example fleet, which a file held whole
# would pass by its size.
peak_kb() { awk '/Maximum resident set size/ {print $NF}' "$work/time.txt"; }
run_measured() {
    as_user=(/usr/bin/time -v -o "$work/time.txt")
    run "$@"
    as_user=()
    echo "antifleet ${*:2}: peak $(peak_kb) kB" >&2
    [ "$(peak_kb)" -le "$limit_kb" ] || fail "antifleet ${*:2} took $(peak_kb) kB, more than $limit_kb"
}
cp "$fixtures/example.flt" .
as_user=(/usr/bin/time -v -o "$work/time.txt")
run out EXAMPLE.FLT RESULT <"$fixtures/example.answers"
as_user=()
expect_status 0 out
limit_kb=$(($(peak_kb) + 2048))
head_text=$'Your tech\r\n5 6 4 3*\r\nEnemy fleet\r\n'
# Appends `text` repeated to `bytes` bytes (the last copy cut) to `file`.
append_repeated() {
    local text=$1 bytes=$2 file=$3
    printf '%s' "$text" >"$work/part"
    while [ "$(stat -c %s "$work/part")" -lt "$bytes" ]; do
        cat "$work/part" "$work/part" >"$work/part2"
        mv "$work/part2" "$work/part"
    done
    truncate -s "$bytes" "$work/part"
    cat "$work/part" >>"$file"
    rm "$work/part"
}
mb100=$((100 * 1000 * 1000))

# The example fleet, its Ctrl-Z, then 100 MB that are not read.
{ cat "$fixtures/example.flt"; printf '\x1a'; } >ctrlz.flt
truncate -s +$mb100 ctrlz.flt
run_measured out CTRLZ.FLT RESULT <"$fixtures/example.answers"
expect_status 0 out
cmp RESULT.anf "$fixtures/example.anf" || fail "the fleet before the Ctrl-Z was not read as it is"

# 100 MB of records: the first 19 are the fleet.
printf '%s' "$head_text" >records.flt
append_repeated $'Raider 20 2 15 30 0 3 4 5 3 2.5*\r\n' $mb100 records.flt
for _ in $(seq 19); do echo -1; done >answers
echo >>answers
run_measured out RECORDS.FLT RESULT <answers
expect_status 0 out
expect_text out "Only the first 19 ships of the fleet file are used"
[ "$(grep -c 'Ship #' out)" -eq 19 ] || fail "not 19 ships asked"

# One record of 6 MB: D written after 6 MB of leading zeros is 20.
printf '%sRaider ' "$head_text" >long.flt
append_repeated 0 $((6 * 1000 * 1000)) long.flt
printf '20 2 15 30 0 3 4 5 3 2.5*' >>long.flt
printf '5\n90\n80\n164\n\n' >answers
run_measured out LONG.FLT RESULT <answers
expect_status 0 out
sed -n '1,13p' "$fixtures/example.anf" >expected
cmp RESULT.anf expected || fail "the long record did not read as the Raider"

# A FIFO with no writer, a folder and a device: each refused at once (run's
# time limit fails a wait).
mkfifo fifo.flt
mkdir folder.flt
ln -s /dev/null null.flt
for name in FIFO.FLT FOLDER.FLT NULL.FLT; do
    rm -f RESULT.anf
    run out "$name" RESULT <"$fixtures/example.answers"
    expect_status 1 out
    expect_text out "Path/File access error"
    [ ! -e RESULT.anf ] || fail "RESULT.anf was written after $name"
done
