# A result that cannot be written is the fatal stop, and it leaves the older
# result as it was and no temporary file behind: on a full disk, and in a
# folder the program may not write. Asked for at "Save file as ", a failure
# lets the player try again; giving up then is no success either.
set -euo pipefail
source "$(dirname "$0")/common.sh"

printf 'the older result\r\n' >older

# Runs in folder $1 and checks what the failure left there; $2 the message.
expect_refused() {
    local folder=$1 message=$2
    cd "$folder"
    status=0
    timeout 10 "${as_user[@]}" "$bin" EXAMPLE.FLT RESULT <"$fixtures/example.answers" \
        >"$work/out" 2>"$work/err" || status=$?
    cd "$work"
    [ "$status" -ne 124 ] || fail "antifleet EXAMPLE.FLT RESULT did not end within 10 s"
    expect_status 1 out
    expect_text out "$message"
    cmp -s "$folder/RESULT.anf" older || fail "the older RESULT.anf was changed ($message)"
    ! ls -A "$folder" | grep -q '^\.af\.' || fail "a temporary file was left: $(ls -A "$folder")"
    # The transcript went to a file, which nobody may read: stderr has it too.
    grep -qxF "antifleet: $message" "$work/err" || { cat "$work/err" >&2; fail "\"$message\" not on stderr"; }
}

# The headless editor: own techs 5 6 4 3 and the fixture's Raider typed in,
# designed after Esc, then the name asked for.
editor_keys='5\r6\r4\r3\rRaider\r'
for value in 20 2 15 30 0 3 4 5 3 2.5; do editor_keys+="$value"'\r'; done
editor_keys+='\x1b5\r90\r80\r164\r'

# On a full disk "Save file as " shows the failure and asks again; an empty
# answer gives up, and the run ends through forecast.txt with status 1 and the
# reason on stderr, since a headless screen is seen by nobody.
expect_given_up() {
    local folder=$1 message=$2
    cd "$folder"
    status=0
    printf "$editor_keys"'RESULT\r\r\r' |
        ANTIFLEET_DISPLAY=none timeout 10 "${as_user[@]}" "$bin" >"$work/out" 2>"$work/err" ||
        status=$?
    cd "$work"
    [ "$status" -ne 124 ] || fail "the interactive run did not end within 10 s"
    expect_status 1 err
    grep -qxF "antifleet: $message" err || { cat err >&2; fail "\"$message\" not on stderr"; }
    cmp -s "$folder/RESULT.anf" older || fail "the older RESULT.anf was changed ($message)"
    ! ls -A "$folder" | grep -q '^\.af\.' || fail "a temporary file was left: $(ls -A "$folder")"
}

# Full disk: a small tmpfs, filled up after the fleet file and the old result.
mkdir disk
if mount -t tmpfs -o size=16k tmpfs disk 2>/dev/null; then
    cleanups+=("umount '$work/disk'")
    cp "$fixtures/example.flt" disk/
    cp older disk/RESULT.anf
    dd if=/dev/zero of=disk/filler bs=1k count=64 2>/dev/null || true
    expect_refused disk "Disk full"
    expect_given_up disk "Disk full"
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
