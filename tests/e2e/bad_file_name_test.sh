# A command-line word that code page 866 cannot hold as it is names no file
# of ours: the run stops with "Bad file name" before it reads or writes
# anything, instead of writing the name left after dropping what it lacks
# ("R€" would replace R.anf, an overlong "/" would write into folder D).
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" EXAMPLE.FLT
mkdir D
printf 'an unrelated file\r\n' >R.anf
before=$(ls -AR)

# The arguments: the command line's words.
expect_bad_name() {
    status=0
    timeout 10 "$bin" "$@" <"$fixtures/example.answers" >out 2>err || status=$?
    [ "$status" -ne 124 ] || fail "antifleet $* did not end within 10 s"
    expect_status 1 out
    expect_text out "Bad file name"
    expect_text out "Hit any key to return to system"
    # Stopped before the fleet file was read: no design dialogue.
    ! grep -qF "Ship #" out || fail "the run went on after antifleet $*"
    # The transcript goes to a file, so the reason is on stderr as well.
    expect_text err "antifleet: Bad file name"
    [ "$(ls -AR | grep -v '^out$\|^err$')" = "$before" ] || fail "antifleet $* wrote: $(ls -AR)"
    cmp -s R.anf <(printf 'an unrelated file\r\n') || fail "R.anf was changed by antifleet $*"
}

expect_bad_name EXAMPLE.FLT 'résumé'
expect_bad_name EXAMPLE.FLT 'R€'
expect_bad_name EXAMPLE.FLT $'R\xff'
expect_bad_name EXAMPLE.FLT $'D\xe0\x80\xafR'
expect_bad_name EXAMPLE.FLT $'R\xc0\x80'
expect_bad_name $'EX\xc0\xaeAMPLE.FLT' RESULT
# Nothing is left of the word once what is no character is dropped: still
# the command line's stop, not the interactive editor.
expect_bad_name $'\xff'

# Cyrillic letters are in the code page: such a name is written.
run out EXAMPLE.FLT 'итоги' <"$fixtures/example.answers"
expect_status 0 out
cmp -s 'итоги.anf' "$fixtures/example.anf" || fail "the Cyrillic result name was not written: $(ls)"
