#!/usr/bin/env bash
# The command-line run against cat (run_versus_cat, ROUNDS rounds, 300 by
# default) for each way of linking the program, from the objects of the
# bench build (scripts/bench builds them), in FOLDER (a tmpfs by default;
# give a folder on the disk to pay the fsync as there).
#   bench/link_variants.sh [FOLDER] [ROUNDS]
# The variants: everything shared; libc shared with libstdc++ and libgcc
# linked in, as PIE, without PIE and with --gc-sections; one static PIE (the
# program as built). All but the last carry the graphics screen's objects
# and libpng, as a single program would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
folder=${1:-/dev/shm}
rounds=${2:-300}
[ -x "$build/run_versus_cat" ] || { echo "no $build/run_versus_cat: run scripts/bench first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# antifleet-screen's main: the program that shows every display itself.
main=$build/CMakeFiles/antifleet-screen.dir/src/main.cpp.o
screen=("$build"/CMakeFiles/antifleet_screen.dir/src/platform/*/*.o)
core=$build/libantifleet_core.a
shared=("$main" "${screen[@]}" "$core" -lpng16 -ldl)
declare -A variants=(
    [1-all-shared]="-Wl,-z,now ${shared[*]}"
    [2-libstdc++-in]="-Wl,-z,now -static-libstdc++ -static-libgcc ${shared[*]}"
    [3-libstdc++-in-no-pie]="-Wl,-z,now -no-pie -static-libstdc++ -static-libgcc ${shared[*]}"
    [4-libstdc++-in-gc-sections]="-Wl,-z,now -Wl,--gc-sections -static-libstdc++ -static-libgcc ${shared[*]}"
)
fixtures=$root/tests/e2e/fixtures
for name in $(printf '%s\n' "${!variants[@]}" | sort); do
    # shellcheck disable=SC2086
    c++ -O3 ${variants[$name]} -o "$work/$name"
done
cp "$build/antifleet" "$work/5-static-pie"
for binary in "$work"/*; do
    printf '%-28s %8s bytes  ' "$(basename "$binary")" "$(stat -c %s "$binary")"
    "$build/run_versus_cat" --rounds "$rounds" --folder "$folder" "$binary" \
        "$fixtures/fleet19.flt" "$fixtures/fleet19.answers" | tail -n 1
done
