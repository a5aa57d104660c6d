# A result that cannot be written because the disk is full is the fatal stop,
# and it leaves the older result as it was and no temporary file behind.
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
