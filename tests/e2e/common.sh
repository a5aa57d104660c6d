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
