# shellcheck shell=bash
# Helpers for tests that show a window on a private X server (Xvfb). Source
# it from a test script; a program under test is found by its process id.
#
#   xvfb_start WxHxD         an Xvfb on a free display, DISPLAY exported;
#                            exits 77 (skipped) when Xvfb or the X tools
#                            are missing
#   xvfb_stop                ends it (one of the cleanups of common.sh)
#   window_of PID            the id of PID's window, waiting for it (20 s at
#                            most; fails without one)
#   window_shot WINDOW FILE  the window's picture as a PNG; fails after 10 s
#   pixel FILE X Y           one pixel as RRGGBB
#   picture_differs FILE X Y SCALE GOLDEN
#                            how many of the 640x480 screen pixels shown at
#                            (X, Y) with SCALE differ from the golden PNG
#   wait_for_lines FILE N    until FILE has N lines (10 s at most)
#
# ImageMagick is called by its full path: an unrelated `convert` may come
# first on PATH.

xvfb_start() {
    local tool
    for tool in Xvfb xdotool xmodmap /usr/bin/import /usr/bin/convert /usr/bin/compare; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (scripts/deps installs it)" >&2
            exit 77
        fi
    done
    xvfb_dir=$(mktemp -d)
    # -displayfd: Xvfb takes a free display number and says which.
    Xvfb -displayfd 3 -screen 0 "$1" -noreset -nolisten tcp 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
    xvfb_pid=$!
    local _
    for _ in $(seq 100); do
        [ -s "$xvfb_dir/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$xvfb_dir/display" ]; then
        echo "FAIL: Xvfb did not start"; cat "$xvfb_dir/log"; exit 1
    fi
    DISPLAY=":$(head -n1 "$xvfb_dir/display")"
    export DISPLAY
}

xvfb_stop() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    [ -n "${xvfb_dir:-}" ] && rm -rf "$xvfb_dir"
    return 0
}

window_of() {
    local found
    # Read whole, not through head: xdotool may meet a closed pipe and fail.
    found=$(timeout 20 xdotool search --sync --onlyvisible --pid "$1") || return 1
    [ -n "$found" ] || return 1
    echo "${found%%$'\n'*}"
}

# import waits without end for a window that goes away as it is read.
window_shot() {
    timeout 10 /usr/bin/import -window "$1" "png:$2"
}

pixel() {
    /usr/bin/convert "$1" -format "%[hex:p{$2,$3}]" info:
}

picture_differs() {
    local file=$1 x=$2 y=$3 scale=$4 golden=$5
    local width=$((640 * scale)) height=$((480 * scale))
    # compare prints the count on stderr and fails when it is not 0.
    /usr/bin/convert "$file" -crop "${width}x${height}+${x}+${y}" +repage -sample 640x480 png24:- |
        /usr/bin/compare -metric AE png:- "$golden" null: 2>&1 || true
}

wait_for_lines() {
    local _
    for _ in $(seq 100); do
        [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
