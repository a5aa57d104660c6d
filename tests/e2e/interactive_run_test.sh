#!/usr/bin/env bash
# A whole interactive run on the headless display: the fleet typed into the
# editor, saved with Alt+S, designed after Esc, the anti-ship file named at
# the prompt. The files must match the command-line fixtures byte for byte.
set -euo pipefail
binary=$(realpath "$1")
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Own techs, then the names with Down/Enter, then each column: ship 1's value,
# Down, ship 2's value, Enter.
keys='5\r6\r4\r3\r'
keys+='Raider\x1b[BGuard\r'
for column in '20 10' '2 1' '15 8' '30 12' '0 0' '3 1' '4 3' '5 3' '3 3' '2.5 3'; do
    set -- $column
    keys+="$1"'\x1b[B'"$2"'\r'
done
keys+='\x1bsFLEET\r'      # Alt+S, saved as FLEET.flt
keys+='\x1bi\x1bi'        # Alt+I twice: clever stays off
keys+='\x1b'              # Esc: the design dialogue
keys+='5\r90\r80\r100\r'  # ship 1: Unable
keys+='5\r90\r80\r164\r'  # ship 1 again: fits
keys+='5\r90\r80\r37\rN\r'  # ship 2: spare mass, declined
keys+='RESULT\r'          # Save file as
keys+='\r'                # the key after forecast.txt

status=0
printf "$keys" | ANTIFLEET_DISPLAY=none timeout 20 "$binary" > out.log 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    echo "exit status $status"; cat out.log; exit 1
fi
cmp RESULT.anf "$fixtures/example.anf"
cmp FLEET.flt "$fixtures/example.flt"

# Alt+Q ends the run at once: no file, status 0.
rm -f RESULT.anf
printf '5\r\x1bq\r' | ANTIFLEET_DISPLAY=none timeout 10 "$binary" > /dev/null 2>&1
[ ! -e RESULT.anf ]

# Keys that run out in the editor end the run as a failure, never a hang.
status=0
printf '5\r6' | ANTIFLEET_DISPLAY=none timeout 10 "$binary" > out.log 2>&1 || status=$?
[ "$status" -eq 1 ] || { echo "expected status 1, got $status"; exit 1; }
# Nothing of a headless screen is seen, so the reason goes to stderr.
grep -q "antifleet: Input past end of file" out.log || { echo "no reason on stderr"; cat out.log; exit 1; }
echo "interactive run: ok"
