# A display that cannot be had as asked is an error before anything runs:
# exit status 2, the reason on stderr, no file touched.
set -euo pipefail
source "$(dirname "$0")/common.sh"

expect_refused() {
    local asked=$1 reason=$2
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY ANTIFLEET_DISPLAY="$asked" timeout 10 "$bin" \
        </dev/null >out 2>err || status=$?
    [ "$status" -ne 124 ] || fail "ANTIFLEET_DISPLAY=$asked did not end within 10 s"
    expect_status 2 err
    expect_text err "antifleet: $reason"
    [ ! -s out ] || { cat out >&2; fail "ANTIFLEET_DISPLAY=$asked wrote to standard output"; }
    [ -z "$(ls -A . | grep -v -x -e out -e err)" ] || fail "files were made: $(ls -A)"
}

expect_refused vga 'ANTIFLEET_DISPLAY must be window, terminal or none, not "vga"'
expect_refused terminal "no terminal view: "
expect_refused window "no window: "

# Without a desktop or a terminal the default is the headless display: Esc q
# is Alt+Q there, which ends the run at once.
status=0
printf '\x1bq' | env -u DISPLAY -u WAYLAND_DISPLAY -u ANTIFLEET_DISPLAY timeout 10 "$bin" \
    >out 2>err || status=$?
expect_status 0 err
