# F12 through the whole program with nothing shown: the screenshot is the
# screen once the editor has acted on every key before F12, as the player
# would see it. The editor draws the red heading of a new field in the pass
# after the key that moved there.
set -euo pipefail
source "$(dirname "$0")/common.sh"
command -v /usr/bin/convert >/dev/null || skip "ImageMagick is missing"

# The colours of the 8x16 cell at a row and column (from 1) of the shot.
cell_colours() {
    /usr/bin/convert "$1" -crop "8x16+$((8 * ($3 - 1)))+$((16 * ($2 - 1)))" +repage \
        -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}' | sort | tr '\n' ' '
}

red='#AA0000'
cyan='#55FFFF'
# The own-tech headings: D at row 8, column 5, W below it.
cases=(
    "F12 first|\x1b[24~|8|5|$red"
    "F12 first|\x1b[24~|9|5|$cyan"
    "Tab, then F12|\t\x1b[24~|8|5|$cyan"
    "Tab, then F12|\t\x1b[24~|9|5|$red"
    "Enter after a digit, then F12|7\r\x1b[24~|9|5|$red"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name keys row column colour <<<"$entry"
    rm -f antifleet-*.png
    printf "$keys" >keys
    ANTIFLEET_DISPLAY=none run out <keys
    # The keys end inside the editor.
    expect_status 1 out
    expect_text out "Input past end of file"
    shots=(antifleet-*.png)
    [ "${shots[*]}" = antifleet-001.png ] || fail "$name: saved ${shots[*]}"
    colours=$(cell_colours antifleet-001.png "$row" "$column")
    [ "$colours" = "#000000 $colour " ] ||
        fail "$name: the heading at row $row, column $column has $colours, not $colour"
done

# An F12 that writes no screenshot (the encoder antifleet-png is not beside
# the program) is told on stderr where nobody sees the screen, and the run
# ends with status 1, as a failed save does; the editor went on meanwhile.
mkdir lone lone/work
cp "$bin" "$(dirname "$bin")/antifleet-screen" lone/
status=0
(cd lone/work && printf '\x1b[24~\x1bq' | ANTIFLEET_DISPLAY=none timeout 10 ../antifleet >out 2>err) || status=$?
[ "$status" -ne 124 ] || fail "the run with a failed F12 did not end"
[ "$status" -eq 1 ] || { cat lone/work/err >&2; fail "a failed F12 ended the run with $status"; }
grep -qxF "antifleet: cannot encode the screenshot" lone/work/err ||
    { cat lone/work/err >&2; fail "the failed F12 is not on stderr"; }
[ -z "$(ls lone/work/antifleet-*.png 2>/dev/null)" ] || fail "a screenshot was written without an encoder"
