# Sourced by the end-to-end scripts: the binary from $1, the fixtures, and a
# fresh working folder that is removed however the script ends.
bin=$(realpath "$1")
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)
work=$(mktemp -d)
cleanups=("rm -rf '$work'")
run_cleanups() {
    local i
    for ((i = ${#cleanups[@]} - 1; i >= 0; i--)); do eval "${cleanups[i]}" || true; done
}
trap run_cleanups EXIT
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Ends the script as skipped: ctest takes exit status 77 for that.
skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# Runs the binary with a time limit so that a wait that never ends fails the
# test instead of hanging it; the exit status goes to $status, the output
# (standard output and error) to the file named first. The words in the
# array as_user, if any, come before the binary (to run it as another user).
as_user=()
run() {
    local out=$1
    shift
    status=0
    timeout 10 "${as_user[@]}" "$bin" "$@" >"$out" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "antifleet $* did not end within 10 s"
}

expect_status() {
    [ "$status" -eq "$1" ] || { cat "$2" >&2; fail "exit status $status, expected $1"; }
}

expect_text() {
    grep -qF -- "$2" "$1" || { cat "$1" >&2; fail "\"$2\" not in the output"; }
}

# The example fleet through a command-line run in folder $1 (inside $work),
# whose RESULT.anf must not be written: the fatal stop with message $3,
# RESULT.anf still equal to file $2 and no temporary file left. The
# transcript goes to a file, which nobody may read: stderr has the message too.
expect_result_refused() {
    local folder=$1 older=$2 message=$3
    cd "$folder"
    status=0
    timeout 10 "${as_user[@]}" "$bin" EXAMPLE.FLT RESULT <"$fixtures/example.answers" \
        >"$work/out" 2>"$work/err" || status=$?
    cd "$work"
    [ "$status" -ne 124 ] || fail "antifleet EXAMPLE.FLT RESULT did not end within 10 s"
    expect_status 1 "$work/out"
    expect_text "$work/out" "$message"
    grep -qxF "antifleet: $message" "$work/err" || { cat "$work/err" >&2; fail "\"$message\" not on stderr"; }
    cmp -s "$folder/RESULT.anf" "$older" || fail "the older RESULT.anf was changed ($message)"
    ! ls -A "$folder" | grep -q '^\.af\.' || fail "a temporary file was left: $(ls -A "$folder")"
}
