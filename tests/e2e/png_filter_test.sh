#!/usr/bin/env bash
# antifleet-png, beside the program, encodes F12's screenshots for antifleet
# and antifleet-screen: a whole screen's colour numbers in, a PNG file out;
# anything less, or a start by a program of another build, is refused with
# a reason and writes nothing.
#   png_filter_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
filter=$(dirname "$bin")/antifleet-png
[ -x "$filter" ] || fail "no antifleet-png beside $bin"
version=$("$bin" --version | cut -d' ' -f2)

head -c 307200 /dev/zero >screen.bin
# Colour numbers keep their low four bits, as on the screen: 0x13 is 3.
head -c 307200 /dev/zero | tr '\0' '\023' >high.bin
head -c 307200 /dev/zero | tr '\0' '\003' >three.bin
head -c 1000 /dev/zero >short.bin
cat screen.bin screen.bin >long.bin

# name | input | version handed | status | message on stderr
cases=(
    "a whole screen|screen.bin|$version|0|"
    "no version handed: started by hand|screen.bin||0|"
    "a screen short of pixels|short.bin|$version|1|standard input must hold one whole screen"
    "more than one screen|long.bin|$version|1|standard input must hold one whole screen"
    "nothing at all|/dev/null|$version|1|standard input must hold one whole screen"
    "a program of another build|screen.bin|0.1|2|is of version $version, not of the antifleet 0.1"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name input handed expected message <<<"$entry"
    status=0
    if [ -n "$handed" ]; then
        ANTIFLEET_HANDOVER_VERSION=$handed timeout 10 "$filter" <"$input" >out.png 2>err || status=$?
    else
        timeout 10 "$filter" <"$input" >out.png 2>err || status=$?
    fi
    [ "$status" -eq "$expected" ] || { cat err >&2; fail "$name: status $status, expected $expected"; }
    if [ "$expected" -eq 0 ]; then
        [ "$(head -c 8 out.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
            fail "$name: no PNG file came out"
        [ ! -s err ] || { cat err >&2; fail "$name: a message on success"; }
    else
        [ ! -s out.png ] || fail "$name: bytes came out of a refusal"
        grep -qF -- "$message" err || { cat err >&2; fail "$name: no \"$message\""; }
    fi
done

# The colour numbers' high bits are dropped: the same file as colour 3's.
"$filter" <screen.bin >zero.png
"$filter" <high.bin >high.png
"$filter" <three.bin >three.png
cmp -s high.png three.png || fail "a colour number's high bits changed the picture"
cmp -s three.png zero.png && fail "colour 3 encoded as colour 0"
echo "png filter: ok"
