#!/usr/bin/env bash
# The Debian package as users get it: a release build of the source tree,
# cpack -G DEB, then lintian (no error, warning or info tag) and
# desktop-file-validate on its menu entry.
set -euo pipefail
source "$(dirname "$0")/common.sh"
root=$(cd "$fixtures/../../.." && pwd)

for tool in cmake cpack ninja dpkg-deb lintian desktop-file-validate; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

cmake -S "$root" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DANTIFLEET_TESTS=OFF \
    -DANTIFLEET_BENCH=OFF >build.log 2>&1 || { cat build.log >&2; fail "configure"; }
cmake --build build -j 4 >>build.log 2>&1 || { cat build.log >&2; fail "build"; }
(cd build && cpack -G DEB) >>build.log 2>&1 || { cat build.log >&2; fail "cpack"; }
debs=(build/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}

# Info tags too (shown with --display-info): the hardening and stripping
# ones are info.
status=0
lintian --display-info --fail-on error,warning,info "$deb" >lintian.log 2>&1 || status=$?
# The override of "wtH" (machine code read as a word) goes unused where the
# compiler lays the code out otherwise (GCC 14 on Debian 13): that note is
# the only one let through, and then so is the status it gave.
unused_wth='^I: antifleet: unused-override spelling-error-in-binary wtH with \*'
grep -v -e '^running with root privileges' -e "$unused_wth" \
    -e '^N: 0 hints overridden; 1 unused override$' lintian.log >tags.log || true
{ [ "$status" -eq 0 ] || grep -q "$unused_wth" lintian.log; } && [ ! -s tags.log ] ||
    { cat lintian.log >&2; fail "lintian (status $status)"; }

dpkg-deb -x "$deb" unpacked
for file in usr/share/applications/antifleet.desktop usr/share/doc/antifleet/copyright \
    usr/share/doc/antifleet/changelog.Debian.gz usr/share/man/man1/antifleet.1.gz; do
    [ -f "unpacked/$file" ] || fail "$file is not in the package"
done
desktop=unpacked/usr/share/applications/antifleet.desktop
desktop-file-validate "$desktop" >validate.log 2>&1 || { cat validate.log >&2; fail "desktop-file-validate"; }
grep -qx 'Terminal=false' "$desktop" || fail "the menu entry asks for a terminal"
grep -qx 'Icon=antifleet' "$desktop" || fail "the menu entry names another icon"
grep -q '^Exec=.*ANTIFLEET_DISPLAY=window.* antifleet' "$desktop" || fail "the menu entry opens no window"

# The icons come with the window; where there are some, each is as large as
# its folder says.
for icon in unpacked/usr/share/icons/hicolor/*/apps/antifleet.png; do
    [ -e "$icon" ] || continue
    [ -x /usr/bin/identify ] || { echo "SKIP: ImageMagick is not installed"; exit 77; }
    size=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(/usr/bin/identify -format '%wx%h' "$icon")" = "$size" ] || fail "$icon is not $size"
done

# The packaged program runs; its window module came along.
"unpacked/usr/bin/antifleet" --version >version.log || fail "the packaged program does not run"
[ -n "$(find unpacked/usr/lib -name antifleet_window.so)" ] || fail "no window module in the package"
# The command-line program is one static file; the graphics screen is shown
# by the program beside the window module, which a run of the graphics
# screen starts in its place.
readelf -l unpacked/usr/bin/antifleet | grep -q INTERP && fail "the packaged program needs the dynamic loader"
screen=$(find unpacked/usr/lib -name antifleet-screen)
[ -n "$screen" ] && [ -x "$screen" ] || fail "no antifleet-screen in the package"
# Screenshots are encoded by a program of their own beside it: the window's
# run loads no libpng.
filter=$(dirname "$screen")/antifleet-png
[ -x "$filter" ] || fail "no antifleet-png beside antifleet-screen in the package"
readelf -d "$screen" | grep -q 'NEEDED.*libpng' && fail "antifleet-screen loads libpng"
cp "$fixtures/fleet19.flt" FLEET.FLT
unpacked/usr/bin/antifleet FLEET.FLT PACKED <"$fixtures/fleet19.answers" >packed.log ||
    fail "the packaged program's command-line run failed"
"$bin" FLEET.FLT BUILT <"$fixtures/fleet19.answers" >built.log || fail "the built program's run failed"
cmp -s PACKED.anf BUILT.anf && cmp -s packed.log built.log ||
    fail "the packaged program's command-line run differs from the built one's"
# F12 on the headless screen (antifleet-screen shows it, antifleet-png
# encodes the shot), then the keys run out in the editor: status 1.
status=0
printf '\x1b[24~' | ANTIFLEET_DISPLAY=none unpacked/usr/bin/antifleet >screen.log 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the packaged graphics screen ended with status $status: $(cat screen.log)"
[ -f antifleet-001.png ] || fail "the packaged program's graphics screen took no screenshot: $(cat screen.log)"
# A copy of the program alone, away from the screen's program, says how to
# mend it; an installed screen's program would be found instead.
if compgen -G '/usr/lib/*/antifleet/antifleet-screen' >/dev/null ||
    compgen -G '/usr/local/lib/*/antifleet/antifleet-screen' >/dev/null; then
    echo "antifleet-screen is installed here: a copy alone is not checked" >&2
else
    mkdir alone
    cp unpacked/usr/bin/antifleet alone/antifleet
    status=0
    ANTIFLEET_DISPLAY=none timeout 10 alone/antifleet </dev/null >alone.log 2>&1 || status=$?
    [ "$status" -eq 2 ] && grep -q "symbolic link rather than a copy" alone.log ||
        fail "the program copied alone: status $status, $(cat alone.log)"
fi
# A copy of the static program where the screen's program belongs is told,
# not started again and again.
mkdir copied
cp unpacked/usr/bin/antifleet copied/antifleet
cp unpacked/usr/bin/antifleet copied/antifleet-screen
status=0
ANTIFLEET_DISPLAY=none timeout 10 copied/antifleet </dev/null >copied.log 2>&1 || status=$?
[ "$status" -eq 2 ] && grep -q "is this program" copied.log ||
    fail "a copy of the program as antifleet-screen: status $status, $(cat copied.log)"
echo "package: ok"
