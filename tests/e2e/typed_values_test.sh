#!/usr/bin/env bash
# What the player typed reaches the files on the headless display: a value
# typed and not yet stored is stored by Esc and Alt+S, a comma is the
# decimal point, a value typed over another shows alone, and a run without
# own tech C says that it has no result and ends with status 1.
set -euo pipefail
source "$(dirname "$0")/common.sh"

answers=$example_answers

# The example fleet typed by hand up to its last value, ship 2's tech C, which
# is typed and not stored; $1 is typed for ship 1's tech C ("2.5").
fleet_keys() {
    local keys
    keys=$(example_fleet_keys)
    printf '%s' "${keys%'2.5\x1b[B3\r'}$1${down}3"
}

# Alt+S and Esc with the last value typed: the saved fleet and the designed
# anti-fleet are those of the whole fleet, as the fixtures hold them.
while IFS='|' read -r name tech_c; do
    mkdir "$name"
    cd "$name"
    run_keys "$(fleet_keys "$tech_c")${alt_s}SAVED\\r$esc${answers}RESULT\\r\\r" out
    cd "$work"
    expect_status 0 "$name/out"
    cmp "$name/SAVED.flt" "$fixtures/example.flt" || fail "$name: Alt+S saved another fleet"
    cmp "$name/RESULT.anf" "$fixtures/example.anf" || fail "$name: Esc designed another fleet"
done <<'EOF'
point|2.5
comma|2,5
EOF

# Esc alone stores the last value too: the dialogue asks for both ships.
mkdir esc
cd esc
run_keys "$(fleet_keys 2.5)$esc${answers}RESULT\\r\\r" out
cd "$work"
expect_status 0 esc/out
cmp esc/RESULT.anf "$fixtures/example.anf" || fail "Esc dropped the last value typed"

# Own C never entered: the whole dialogue, then no file, the reason told and
# status 1.
keys=$(fleet_keys 2.5)
keys=${keys/'5\r6\r4\r3\r'/'5\r6\r4\r\t'}
mkdir no_c
cd no_c
run_keys "$keys$esc${answers}" out
cd "$work"
expect_status 1 no_c/out
expect_text no_c/out "antifleet: No result file: own tech C is not entered"
[ -z "$(ls no_c | grep -v '^out$')" ] || fail "a run without own C wrote $(ls no_c)"

# Typed over a longer value, a cell shows what is stored: "50" over "100"
# looks like "50" typed alone.
command -v /usr/bin/compare >/dev/null || skip "ImageMagick is not installed"
tabs15=$(printf '\\t%.0s' $(seq 15))
mkdir over alone
cd over
run_keys "100${tabs15}50$f12$alt_q\\r" out
cd ../alone
run_keys "50${tabs15}$f12$alt_q\\r" out
cd "$work"
differ=$(/usr/bin/compare -metric AE over/antifleet-001.png alone/antifleet-001.png null: 2>&1) ||
    fail "50 typed over 100 does not look like 50: $differ pixels differ"
echo "typed values: ok"
