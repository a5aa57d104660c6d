#!/usr/bin/env bash
# A whole interactive run on the headless display: the fleet typed into the
# editor, saved with Alt+S, designed after Esc, the anti-ship file named at
# the prompt. The files must match the command-line fixtures byte for byte.
set -euo pipefail
source "$(dirname "$0")/common.sh"

keys=$(example_fleet_keys)
keys+='\x1bsFLEET\r'      # Alt+S, saved as FLEET.flt
keys+='\x1bi\x1bi'        # Alt+I twice: clever stays off
keys+='\x1b'              # Esc: the design dialogue
keys+='5\r90\r80\r100\r'  # ship 1: Unable
keys+='5\r90\r80\r164\r'  # ship 1 again: fits
keys+='5\r90\r80\r37\rN\r'  # ship 2: spare mass, declined
keys+='RESULT\r'          # Save file as
keys+='\r'                # the key after forecast.txt

status=0
printf "$keys" | ANTIFLEET_DISPLAY=none timeout 20 "$bin" > out.log 2>&1 || status=$?
expect_status 0 out.log
cmp RESULT.anf "$fixtures/example.anf" || fail "RESULT.anf differs from the fixture"
cmp FLEET.flt "$fixtures/example.flt" || fail "FLEET.flt differs from the fixture"

# Alt+Q ends the run at once: no file, status 0.
rm -f RESULT.anf
status=0
printf '5\r\x1bq\r' | ANTIFLEET_DISPLAY=none timeout 10 "$bin" > out.log 2>&1 || status=$?
expect_status 0 out.log
[ ! -e RESULT.anf ] || fail "Alt+Q wrote RESULT.anf"

# Keys that run out in the editor end the run as a failure, never a hang.
status=0
printf '5\r6' | ANTIFLEET_DISPLAY=none timeout 10 "$bin" > out.log 2>&1 || status=$?
expect_status 1 out.log
# Nothing of a headless screen is seen, so the reason goes to stderr.
expect_text out.log "antifleet: Input past end of file"
echo "interactive run: ok"
