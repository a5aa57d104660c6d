#!/usr/bin/env bash
# The browser's build in Debian's chromium against the native program: the
# same keys give the same pixels and the same files. Usage:
# browser_test.sh NATIVE_ANTIFLEET SITE_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "$1")
site=$(realpath "$2")
fixtures=$(cd "$here/../e2e/fixtures" && pwd)

command -v node >/dev/null || { echo "SKIP: node is missing (scripts/deps web)" >&2; exit 77; }
if [ ! -x /usr/bin/chromium ] && ! command -v chromium >/dev/null; then
    echo "SKIP: chromium is not installed (scripts/deps web installs it)" >&2
    exit 77
fi
[ -f "$site/antifleet.wasm" ] || { echo "FAIL: no browser build in $site (cmake --build --preset web)" >&2; exit 1; }
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
    (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund >&2)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The native program with nothing shown, F12 (\x1b[24~) where the browser
# compares its canvas: at the start, after typing the example fleet, at the
# verdict, and at the end with the player's forecast.txt.
fleet='5\r6\r4\r3\rRaider\r20\r2\r15\r30\r0\r3\r4\r5\r3\r2.5\r'
mkdir "$work/native" "$work/edit" "$work/forecast"
printf 'Прогноз:\tрейдеры с юга\r\nForecast:\tclear\r\n' >"$work/forecast/forecast.txt"
cp "$work/forecast/forecast.txt" "$work/native/"
(cd "$work/native" &&
    printf "\x1b[24~${fleet}\x1b[24~\x1bsFLEET\r\x1b5\r90\r80\r164\r\x1b[24~RESULT\r\x1b[24~\r" |
    ANTIFLEET_DISPLAY=none timeout 20 "$bin")
cp "$fixtures/example.flt" "$work/edit/"
(cd "$work/edit" && printf '\x1b[24~\x1bq' | ANTIFLEET_DISPLAY=none timeout 20 "$bin" --edit example.flt)

# What the page's buttons stand in for: Alt+I (the lamp turns green), then
# Alt+H (the help).
mkdir "$work/buttons"
status=0
(cd "$work/buttons" && printf '\x1bi\x1b[24~\x1bh\x1b[24~' | ANTIFLEET_DISPLAY=none timeout 20 "$bin" >/dev/null 2>&1) ||
    status=$?
# The keys end inside the help: "Input past end of file".
[ "$status" -eq 1 ] && [ -f "$work/buttons/antifleet-002.png" ] ||
    { echo "FAIL: the native program ended with $status, its help screen not saved" >&2; exit 1; }

# A digit and Enter, as the touch screen's page gives them.
mkdir "$work/touch"
(cd "$work/touch" && printf '7\r\x1b[24~\x1bq' | ANTIFLEET_DISPLAY=none timeout 20 "$bin")
mv "$work/touch/antifleet-001.png" "$work/buttons/touch.png"

# A name that code page 866 cannot hold stops the run before anything is
# read: the page shows the native program's message.
mkdir "$work/bad"
cp "$fixtures/example.flt" "$work/bad/flotté.flt"
status=0
(cd "$work/bad" && ANTIFLEET_DISPLAY=none timeout 20 "$bin" --edit flotté.flt </dev/null >stdout 2>stderr) || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: the native program ended with $status on flotté.flt" >&2; exit 1; }
sed 's/^antifleet: //' "$work/bad/stderr" >"$work/bad/message"

node "$here/browser_test.mjs" "$site" "$work/native" "$work/edit" "$fixtures/example.flt" "$work/bad" \
    "$work/forecast/forecast.txt" "$work/buttons"
node "$here/page_test.mjs" "$site" "$work/edit" "$fixtures/example.flt" "$work/bad"
