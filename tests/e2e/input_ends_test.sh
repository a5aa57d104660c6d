# Piped answers that end early end the run with "Input past end of file"
# wherever they end, and never leave it waiting.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" .
ship1=$'5\n90\n80\n164\n'
cases=(
    "Speed=|"
    "Ver_def=|5"$'\n'
    "Ver_at=|5"$'\n90\n'
    "M=|5"$'\n90\n80\n'
    "Do you want? |${ship1}5"$'\n90\n80\n37\n'
    "typed line without Enter|5"$'\n90\n8'
)
for entry in "${cases[@]}"; do
    prompt=${entry%%|*}
    printf '%s' "${entry#*|}" >answers
    run out EXAMPLE.FLT RESULT <answers
    expect_status 1 out
    expect_text out "Input past end of file"
    [ "$prompt" = "typed line without Enter" ] || expect_text out "$prompt"
    [ ! -e RESULT.anf ] || fail "RESULT.anf written after input ended at $prompt"
done

# The key awaited after "Unknown command line" at the end of input.
run out EXAMPLE.FLT TOOLONGNM </dev/null
expect_status 1 out
expect_text out "Unknown command line"
expect_text out "Input past end of file"

# A closed standard input is the end of input at once, in every mode; so are
# a closed output and error, which must not become the files the run opens.
status=0
timeout 10 "$bin" EXAMPLE.FLT RESULT <&- >out 2>&1 || status=$?
[ "$status" -ne 124 ] || fail "a command-line run with standard input closed did not end"
expect_status 1 out
expect_text out "Input past end of file"
status=0
ANTIFLEET_DISPLAY=none timeout 10 "$bin" --edit EXAMPLE.FLT <&- >out 2>err || status=$?
[ "$status" -ne 124 ] || fail "a headless editor with standard input closed did not end"
expect_status 1 err
grep -qxF "antifleet: Input past end of file" err || { cat err >&2; fail "no end of input on stderr"; }
status=0
timeout 10 "$bin" EXAMPLE.FLT RESULT <"$fixtures/example.answers" >&- 2>&- || status=$?
[ "$status" -ne 124 ] || fail "a command-line run with its output closed did not end"
[ "$status" -eq 0 ] || fail "a command-line run with its output closed ended with $status"
cmp -s RESULT.anf "$fixtures/example.anf" || fail "RESULT.anf written wrong with the output closed"

# The terminal view with its keys from a pipe: the screen that says why the
# run stopped goes with the terminal's alternate screen at once, so the
# reason is told on stderr too; typed keys would have kept it there.
command -v script >/dev/null || skip "script (util-linux) is not installed"
status=0
timeout 20 script -qec "stty rows 35 cols 100; printf '5\r' | LANG=C.UTF-8 TERM=xterm-256color \
    ANTIFLEET_DISPLAY=terminal '$bin' 2>err; echo \$? >status" /dev/null </dev/null >/dev/null || status=$?
[ "$status" -ne 124 ] || fail "the terminal view with piped keys did not end"
[ "$(cat status)" = 1 ] || fail "the terminal view with piped keys ended with $(cat status)"
grep -qxF "antifleet: Input past end of file" err || { cat err >&2; fail "no end of input on stderr"; }
