#!/usr/bin/env bash
# The SDL2 window on a private X server: its title, icon and smallest size,
# its picture at whole scales, keys from real key events under three
# layouts, paste, and closing it. window_probe stands in for the
# program (it sits next to the binary in the build tree); the same steps
# drive the program itself when it is started with ANTIFLEET_DISPLAY=window
# in the probe's place (tests/e2e/xvfb.sh has the helpers).
#   window_test.sh BUILD/antifleet
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
build=$(dirname "$bin")
golden="$here/../screen/golden/main_screen.png"
# shellcheck source=tests/e2e/xvfb.sh
source "$here/xvfb.sh"

shown_on_failure+=("cat '$work/probe.err'")

probe=
cleanups+=(xvfb_stop '[ -z "$probe" ] || kill "$probe" 2>/dev/null')
xvfb_start 1600x1200x24

for tool in setxkbmap xclip xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps installs it)"; exit 77; }
done

# The environment as a desktop gives it: the window draws without OpenGL
# of its own accord.
(cd "$work" && exec "$build/window_probe" keys.log 2>probe.err) &
probe=$!
wait_for_lines "$work/keys.log" 1 || fail "the probe showed nothing"
window=$(window_of "$probe") || fail "no window"

title=$(xdotool getwindowname "$window")
[ "$title" = "Программа расчёта антифлота" ] || fail "title is '$title'"
# The old WM_NAME holds it too, as window lists and xdotool --name read it.
xdotool search --name 'расчёта антифлота' | grep -qx "$window" ||
    fail "WM_NAME is not the title: $(xprop -id "$window" WM_NAME)"
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 640 by 480' ||
    fail "no smallest size of 640x480: $(xprop -id "$window" WM_NORMAL_HINTS)"

# The icon in each size, opaque, pixel for pixel the PNG icons of the build.
read -r -a icon <<<"$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON |
    sed 's/^[^=]*= //; s/,//g')"
sizes=
i=0
while [ "$i" -lt "${#icon[@]}" ]; do
    size=${icon[i]}
    [ "${icon[i + 1]}" = "$size" ] || fail "an icon of ${size}x${icon[i + 1]}"
    i=$((i + 2))
    {
        echo "P3 $size $size 255"
        for ((p = i; p < i + size * size; ++p)); do
            n=${icon[p]}
            [ $((n >> 24)) = 255 ] || fail "the ${size}px icon is not opaque"
            echo "$((n >> 16 & 255)) $((n >> 8 & 255)) $((n & 255))"
        done
    } >"$work/icon.ppm"
    i=$((i + size * size))
    png="$build/icons/hicolor/${size}x${size}/apps/antifleet.png"
    differs=$(/usr/bin/compare -metric AE "$work/icon.ppm" "$png" null: 2>&1 || true)
    [ "$differs" = 0 ] || fail "the ${size}px icon differs from $png: $differs"
    sizes+="$size "
done
[ "$sizes" = "16 32 48 64 " ] || fail "icon sizes '$sizes'"

# A picture is checked once it has been drawn: after a resize the window
# redraws on its own time.
expect_picture() {  # WHAT WIDTH HEIGHT X Y SCALE
    local what=$1 width=$2 height=$3 x=$4 y=$5 scale=$6 i differs=
    for i in $(seq 50); do
        window_shot "$window" "$work/shot.png"
        differs=$(picture_differs "$work/shot.png" "$x" "$y" "$scale" "$golden")
        [ "$(/usr/bin/convert "$work/shot.png" -format '%wx%h' info:)" = "${width}x${height}" ] &&
            [ "$differs" = 0 ] && return 0
        sleep 0.1
    done
    fail "$what: $differs pixels differ from the main screen"
}
# Everything outside the picture is black (the alpha channel that
# ImageMagick 7's -draw adds would read as white).
expect_black_border() {  # WHAT X Y SCALE
    local border
    border=$(/usr/bin/convert "$work/shot.png" -fill black \
        -draw "rectangle $2,$3 $(($2 + 640 * $4 - 1)),$(($3 + 480 * $4 - 1))" -alpha off -format '%[max]' info:)
    [ "$border" = 0 ] || fail "$1: the border is not black"
}

# 2x fits the 1600x1200 desktop with room for a frame.
expect_picture "opened" 1280 960 0 0 2
[ "$(pixel "$work/shot.png" 130 360)" = AA0000 ] || fail "the lamp at (65,180)x2 is not red"

xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1400 1000
expect_picture "resized to 1400x1000" 1400 1000 60 20 2
expect_black_border "resized to 1400x1000" 60 20 2
xdotool windowsize "$window" 700 500
expect_picture "resized to 700x500" 700 500 30 10 1
expect_black_border "resized to 700x500" 30 10 1
xdotool windowsize "$window" 1280 960
expect_picture "resized back" 1280 960 0 0 2

timeout 10 xdotool windowfocus --sync "$window" || fail "the window took no focus"
# Alt+i arrives as the key and as the text "i": only the key counts.
xdotool key alt+i
wait_for_lines "$work/keys.log" 2 || fail "Alt+i did not arrive"
for i in $(seq 50); do
    window_shot "$window" "$work/shot.png"
    [ "$(pixel "$work/shot.png" 130 360)" = 00AA00 ] && break
    [ "$i" = 50 ] && fail "the lamp did not turn green after Alt+i"
    sleep 0.1
done

xdotool key x Return Down KP_Enter Up Next Prior Tab shift+Tab BackSpace Escape alt+q alt+a alt+s alt+h F12
# The keypad's arrows and pages, NumLock off as the server starts.
xdotool key KP_Down KP_Prior KP_Up KP_Next
# Lock keys add modifier bits of their own; Alt+Enter is the window's own.
xdotool key Caps_Lock alt+i Caps_Lock alt+x ctrl+1
# Typed through a key that the keymap already holds: xdotool's own trick
# for characters outside the keymap (a mapping changed around each key)
# races with SDL reading the key under load.
xmodmap -e 'keycode 200 = Cyrillic_zhe Cyrillic_ZHE'
xdotool key shift+Cyrillic_ZHE Cyrillic_zhe
xdotool keydown x
sleep 1
xdotool keyup x
xdotool key z
# Alt with a letter is the letter printed on the key where the layout has
# Latin letters (AZERTY's A is where a US keyboard has Q), and the key's
# place where it has none.
setxkbmap fr
xdotool key alt+a alt+q alt+i
setxkbmap ru
xdotool key alt+Cyrillic_ef alt+Cyrillic_shorti alt+Cyrillic_sha Cyrillic_zhe
setxkbmap us
# Shift+Insert types the clipboard, the middle button the selection; Ctrl+V
# is a key of its own.
select_text() {  # SELECTION TEXT, once xclip serves it
    printf '%s' "$2" | xclip -selection "$1" -i >/dev/null 2>&1
    local i
    for i in $(seq 50); do
        [ "$(xclip -selection "$1" -o 2>/dev/null)" = "$2" ] && return 0
        sleep 0.1
    done
    fail "xclip did not take the $1 selection"
}
select_text clipboard $'Ж1\tb\r\nx\x16€'
xdotool key shift+Insert
select_text primary 'ab'
xdotool mousemove --window "$window" 200 200 click 2
xdotool key ctrl+v
# Without a window manager full screen changes nothing to see; the keys are
# checked, after a pause in which SDL settles its window.
xdotool key alt+Return alt+Return
sleep 0.5
# The smallest size is the window's own property, which SDL's full screen
# and back must leave as it was.
xprop -id "$window" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 640 by 480' ||
    fail "no smallest size after full screen and back: $(xprop -id "$window" WM_NORMAL_HINTS)"
xdotool key y
expected="shown
alti
char 120
char 13
down
char 13
up
pgdn
pgup
char 9
char 8
char 27
altq
alta
alts
alth
down
pgup
up
pgdn
alti
char 134
char 166
char 120
char 122
alta
altq
alti
alta
altq
alti
char 166
char 134
char 49
char 9
char 98
char 13
char 120
char 97
char 98
char 22
char 121"
for i in $(seq 50); do
    tail -n1 "$work/keys.log" | grep -qx 'char 121' && break
    sleep 0.1
done
got=$(uniq "$work/keys.log")
[ "$got" = "$expected" ] || fail "keys: expected
$expected
got
$(cat "$work/keys.log")"
held=$(grep -cx 'char 120' "$work/keys.log")
[ "$held" -ge 3 ] || fail "a held x gave $((held - 1)) key(s), no repeats"

# F12 is the display's: a screenshot, never a key.
shots=("$work"/antifleet-*.png)
[ "${shots[*]}" = "$work/antifleet-001.png" ] || fail "F12 saved ${shots[*]}"
[ "$(/usr/bin/convert "$work/antifleet-001.png" -format '%wx%h' info:)" = 640x480 ] ||
    fail "the F12 screenshot is not 640x480"

# Closing the window ends the run at once, destructors run, status 0.
"$build/close_window" "$window"
status=0
timeout 20 tail --pid="$probe" -f /dev/null || fail "the probe did not end when its window closed"
wait "$probe" || status=$?
probe=
[ "$status" = 0 ] || fail "closing the window gave exit status $status"
[ "$(tail -n1 "$work/keys.log")" = ended ] || fail "the run did not end through RunEnded"
echo "PASS"
