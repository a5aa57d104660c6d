# A result that cannot be written is the fatal stop, and it leaves the older
# result as it was and no temporary file behind: on a full disk, and in a
# folder the program may not write.
set -euo pipefail
source "$(dirname "$0")/common.sh"

printf 'the older result\r\n' >older

# Runs in folder $1 and checks what the failure left there; $2 the message.
expect_refused() {
    local folder=$1 message=$2
    cd "$folder"
    run "$work/out" EXAMPLE.FLT RESULT <"$fixtures/example.answers"
    cd "$work"
    expect_status 1 out
    expect_text out "$message"
    cmp -s "$folder/RESULT.anf" older || fail "the older RESULT.anf was changed ($message)"
    ! ls -A "$folder" | grep -q '^\.RESULT' || fail "a temporary file was left: $(ls -A "$folder")"
}

# Full disk: a small tmpfs, filled up after the fleet file and the old result.
mkdir disk
if mount -t tmpfs -o size=16k tmpfs disk 2>/dev/null; then
    cleanups+=("umount '$work/disk'")
    cp "$fixtures/example.flt" disk/
    cp older disk/RESULT.anf
    dd if=/dev/zero of=disk/filler bs=1k count=64 2>/dev/null || true
    expect_refused disk "Disk full"
else
    echo "skipped: full disk (mounting a tmpfs is not allowed here)"
fi

# A folder the program may not write. Root may write anywhere, so as root the
# program runs as nobody where that can be arranged.
mkdir locked
cp "$fixtures/example.flt" locked/
cp older locked/RESULT.anf
chmod 555 locked
chmod 755 "$work"
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 &&
        setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups test -x "$bin"; then
        as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    else
        echo "skipped: a folder the program may not write (running as root)"
        exit 0
    fi
fi
expect_refused "$work/locked" "Permission denied"
