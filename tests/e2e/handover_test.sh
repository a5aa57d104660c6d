# The two programs as they are installed: antifleet does a command-line run
# itself and hands a run of the graphics screen to antifleet-screen beside
# it, which shows it. Where that program is missing, cannot be run or is a
# copy of antifleet, the run stops with status 2 and says so.
set -euo pipefail
source "$(dirname "$0")/common.sh"

command -v strace >/dev/null || skip "strace is not installed"
strace -qq -o /dev/null true 2>/dev/null || skip "strace cannot trace here"
screen=$(dirname "$bin")/antifleet-screen
[ -x "$screen" ] || fail "no antifleet-screen beside $bin"

# The programs that the run with arguments "$@" (its standard input from
# file $1) started in turn, one per line, into file `programs`; its status
# in $status. LeakSanitizer cannot work under ptrace.
traced_run() {
    local input=$1
    shift
    status=0
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 10 \
        strace -f -qq -e trace=execve -o trace.log "$@" <"$input" >out 2>err || status=$?
    [ "$status" -ne 124 ] || fail "$* did not end within 10 s"
    sed -n 's/^\([0-9]* *\)\{0,1\}execve("\([^"]*\)".* = 0$/\2/p' trace.log >programs
}

expect_programs() {
    printf '%s\n' "$@" | cmp -s - programs ||
        { cat trace.log >&2; fail "started $(tr '\n' ' ' <programs), expected $*"; }
}

# A headless run: Esc q is Alt+Q there, which ends it at once.
printf '\x1bq' >alt_q
ANTIFLEET_DISPLAY=none traced_run alt_q "$bin"
expect_status 0 err
expect_programs "$bin" "$screen"

# A command-line run needs no screen program, even where a window is asked for.
cp "$fixtures/example.flt" EXAMPLE.FLT
DISPLAY=:0 ANTIFLEET_DISPLAY=window traced_run "$fixtures/example.answers" "$bin" EXAMPLE.FLT RESULT
expect_status 0 err
expect_programs "$bin"
cmp -s RESULT.anf "$fixtures/example.anf" || fail "the command-line run wrote another RESULT.anf"

# antifleet copied into a folder of its own, with what the folder holds as
# antifleet-screen: nothing, a file that is not executable, or another copy
# of antifleet (which would hand over to itself for ever). The copy of
# antifleet runs once more and tells.
expect_refused() {
    local case=$1 message=$2
    mkdir "$case"
    cp "$bin" "$case/antifleet"
    case $case in
        missing) ;;
        not_executable) cp "$screen" "$case/antifleet-screen" && chmod a-x "$case/antifleet-screen" ;;
        copy) cp "$bin" "$case/antifleet-screen" ;;
    esac
    ANTIFLEET_DISPLAY=none traced_run /dev/null "$work/$case/antifleet"
    expect_status 2 err
    expect_text err "antifleet: $message"
    [ ! -s out ] || { cat out >&2; fail "$case: the refused run wrote to standard output"; }
    case $case in
        copy) expect_programs "$work/$case/antifleet" "$work/$case/antifleet-screen" ;;
        *) expect_programs "$work/$case/antifleet" ;;
    esac
}
looked="the program of the graphics screen is missing; looked for $work"
expect_refused missing "$looked/missing/antifleet-screen $work/"
expect_refused not_executable "$looked/not_executable/antifleet-screen (not executable) $work/"
expect_refused copy "$work/copy/antifleet-screen is this program, not the one of the graphics screen"

# A screen program of another version, found where antifleet looks for it,
# refuses the run; one started by hand runs as usual.
mkdir other
cp "$bin" other/antifleet
printf '#!/bin/sh\necho "handed over by $ANTIFLEET_HANDOVER_VERSION"\n' >other/antifleet-screen
chmod +x other/antifleet-screen
status=0
ANTIFLEET_DISPLAY=none other/antifleet </dev/null >out 2>&1 || status=$?
expect_status 0 out
grep -qx "handed over by $("$bin" --version | cut -d' ' -f2)" out ||
    { cat out >&2; fail "antifleet did not hand its version over"; }
status=0
ANTIFLEET_HANDOVER_VERSION=0.1 ANTIFLEET_DISPLAY=none timeout 10 "$screen" </dev/null >out 2>err || status=$?
expect_status 2 err
expect_text err "antifleet: $(realpath "$screen") is of version"
expect_text err "not of the antifleet 0.1 that handed the run over"
status=0
printf '\x1bq' | ANTIFLEET_DISPLAY=none timeout 10 "$screen" >out 2>err || status=$?
expect_status 0 err

# Without the screen program beside it, antifleet still does command-line runs.
cd missing
cp "$fixtures/example.flt" EXAMPLE.FLT
traced_run "$fixtures/example.answers" "$work/missing/antifleet" EXAMPLE.FLT RESULT
expect_status 0 err
expect_programs "$work/missing/antifleet"
cmp -s RESULT.anf "$fixtures/example.anf" || fail "the lone antifleet's command-line run failed"
echo "handover: ok"
