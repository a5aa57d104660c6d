#!/usr/bin/env bash
# --edit FILE on the headless display: the saved fleet shown in its cells as
# if typed (F12 against a run that typed it), Alt+S writing the same bytes,
# and Esc designing it as the command-line run of the same file does.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" "$fixtures/long_values.flt" .

answers=$example_answers

# Opened (the name in another case), a look (the own techs stay open to
# change, so four Tabs take the cursor to the name as the lock does a typed
# start), saved, designed.
mkdir opened
cd opened
run_keys "\t\t\t\t$f12${alt_s}SAVED\r$esc${answers}RESULT\r\r" out --edit ../EXAMPLE.FLT
cd "$work"
expect_status 0 opened/out
cmp opened/SAVED.flt example.flt || fail "Alt+S after --edit changed the fleet file"

# The same file in command-line mode: the same anti-ship file.
run out example.flt CLI <"$fixtures/example.answers"
expect_status 0 out
cmp opened/RESULT.anf CLI.anf || fail "--edit and the command line designed differently"

# A file with values longer than their cells and values not entered.
run_keys "$up$f12${alt_s}SAVED\r$alt_q\r" out --edit long_values.flt
expect_status 0 out
cmp SAVED.flt long_values.flt || fail "the long values did not save back unchanged"

# The words that are not the edit form: rejected, then the two-word run.
run out --edit </dev/null
expect_status 1 out
expect_text out "Unknown command line"
expect_text out "Bad file name or number"
run out --edit example.flt extra </dev/null
expect_status 1 out
expect_text out "Unknown command line"
# A missing file stops the run before the editor, as the command line does.
run_keys '' out --edit absent.flt
expect_status 1 out
expect_text out "antifleet: File not found"

# The screen: the fleet typed in by hand, then the same look.
command -v /usr/bin/compare >/dev/null || skip "ImageMagick is not installed"
keys=$(example_fleet_keys)
mkdir typed
cd typed
run_keys "$keys$up$f12$alt_q\r" out
cd "$work"
expect_status 0 typed/out
differ=$(/usr/bin/compare -metric AE opened/antifleet-001.png typed/antifleet-001.png null: 2>&1) ||
    fail "the opened fleet does not look typed: $differ pixels differ"

# "Имя" (row 7 from column 21) in red (4) and nothing else but black.
colours=$(/usr/bin/convert opened/antifleet-001.png -crop 24x16+160+96 +repage -unique-colors \
    -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' ')
[ "$colours" = "#000000 #AA0000 " ] || fail "the name heading is not red: $colours"
echo "edit: ok"
