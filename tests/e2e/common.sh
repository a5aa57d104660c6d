# Sourced by every end-to-end script: the binary from $1 (as $bin), the
# fixtures, a fresh working folder that is removed however the script ends
# (with whatever else is in $cleanups), and the helpers below, tmux's last.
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

# Commands whose output a failure shows after its message (a log, the
# terminal's screen), to stderr.
shown_on_failure=()
fail() {
    echo "FAIL: $*" >&2
    local shown
    for shown in "${shown_on_failure[@]}"; do eval "$shown" >&2 2>/dev/null || true; done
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

# Runs the command given until it succeeds, 10 s at the most; fails (status
# 1) when it never does.
wait_until() {
    local _
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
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

# Keys piped into the headless display; the output to the file named first.
run_keys() {
    local keys=$1 out=$2
    shift 2
    status=0
    printf "$keys" | ANTIFLEET_DISPLAY=none timeout 10 "$bin" "$@" >"$out" 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "antifleet $* did not end within 10 s"
}
# Keys as printf's format: the arrows, F12, the Alt letters, a lone Esc.
up='\x1b[A'
down='\x1b[B'
f12='\x1b[24~'
alt_s='\x1bs'
alt_q='\x1bq'
esc='\x1b'
# Answers to the design of the example fleet that the editor scripts share.
example_answers='5\r90\r80\r100\r5\r90\r80\r164\r5\r90\r80\r37\rN\r'

# The keys that type the example fleet into the editor, as printf's format:
# the own techs, the names with Down and Enter, then each column: ship 1's
# value, Down, ship 2's value, Enter.
example_fleet_keys() {
    local keys='5\r6\r4\r3\rRaider\x1b[BGuard\r' column first second
    for column in '20 10' '2 1' '15 8' '30 12' '0 0' '3 1' '4 3' '5 3' '3 3' '2.5 3'; do
        read -r first second <<<"$column"
        keys+="$first"'\x1b[B'"$second"'\r'
    done
    printf '%s' "$keys"
}

# --- A real terminal: tmux, on a server of the script's own that ends with
# the script.
#   use_tmux                   skips the script when tmux is missing
#   tm ARGS                    tmux on that server
#   pane                       the session the helpers below look at; a
#                              failure shows its screen
#   pane_text [OPTIONS]        its screen (capture-pane options)
#   pane_shows TEXT [OPTIONS]  whether the screen holds TEXT
#   wait_for TEXT [OPTIONS]    until it does
#   pane_reads FORMAT VALUE    whether tmux's FORMAT for the pane is VALUE
#   wait_state FORMAT VALUE    until it is
tmux_socket=
pane=
use_tmux() {
    command -v tmux >/dev/null || skip "tmux is not installed"
    tmux_socket="antifleet-$(basename "$0" .sh)-$$"
    # Run last first: the server ends, then its socket goes.
    cleanups+=("rm -f '${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$tmux_socket'"
        "tm kill-server 2>/dev/null")
    shown_on_failure+=('[ -z "$pane" ] || pane_text')
}
tm() { tmux -L "$tmux_socket" -f /dev/null "$@"; }
pane_text() { tm capture-pane -p -t "$pane" "$@"; }
pane_shows() {
    local text=$1
    shift
    [[ $(pane_text "$@") == *"$text"* ]]
}
wait_for() { wait_until pane_shows "$@"; }
pane_reads() { [[ $(tm display -p -t "$pane" "$1") == "$2" ]]; }
wait_state() { wait_until pane_reads "$@"; }
