# A result that cannot be written because the disk is full is the fatal stop,
# and it leaves the older result as it was and no temporary file behind.
# Asked for at "Save file as ", a failure lets the player try again; giving
# up then is no success either.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# A small tmpfs, filled up after the fleet file and the old result.
mkdir disk
mount -t tmpfs -o size=16k tmpfs disk 2>/dev/null ||
    skip "mounting a tmpfs is not allowed here"
cleanups+=("umount '$work/disk'")
printf 'the older result\r\n' >older
cp "$fixtures/example.flt" disk/
cp older disk/RESULT.anf
# dd fails once the disk is full, which is the point.
dd if=/dev/zero of=disk/filler bs=1k count=64 2>/dev/null || true
expect_result_refused disk older "Disk full"

# The headless editor: own techs 5 6 4 3 and the fixture's Raider typed in,
# designed after Esc, then the name asked for. "Disk full", then an empty
# answer gives up, and the run ends through forecast.txt with status 1 and the
# reason on stderr, since a headless screen is seen by nobody.
editor_keys='5\r6\r4\r3\rRaider\r'
for value in 20 2 15 30 0 3 4 5 3 2.5; do editor_keys+="$value"'\r'; done
editor_keys+='\x1b5\r90\r80\r164\r'
cd disk
status=0
printf "$editor_keys"'RESULT\r\r\r' |
    ANTIFLEET_DISPLAY=none timeout 10 "$bin" >"$work/out" 2>"$work/err" || status=$?
cd "$work"
[ "$status" -ne 124 ] || fail "the interactive run did not end within 10 s"
expect_status 1 err
grep -qxF "antifleet: Disk full" err || { cat err >&2; fail "\"Disk full\" not on stderr"; }
cmp -s disk/RESULT.anf older || fail "the older RESULT.anf was changed"
! ls -A disk | grep -q '^\.af\.' || fail "a temporary file was left: $(ls -A disk)"
