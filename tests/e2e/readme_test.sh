#!/usr/bin/env bash
# The README's commands run as printed, as a user pastes them one after
# another into a fresh bash: the blocks fenced as "```bash" of its "Use it"
# part, in order, in one shell started with nothing defined, after its first
# block (the build and test commands, which the build under test stands
# for). The program under test is where scripts/run leaves it in a copy of
# the project's folder, where the blocks before the examples run (they put
# it on the PATH); the examples run in an empty folder. No desktop is
# offered, so an example that forgets ANTIFLEET_DISPLAY=none would still
# find its keys in the pipe.
set -euo pipefail
source "$(dirname "$0")/common.sh"
readme=$(cd "$fixtures/../../.." && pwd)/README.md

mkdir blocks
awk -v dir=blocks '
    /^## / { part = $0; examples = 0 }
    /^### Examples$/ { examples = 1 }
    /^```bash$/ {
        n++
        kind = n == 1 ? "first" : part != "## Use it" ? "elsewhere" : examples ? "examples" : "project"
        file = sprintf("%s/%02d-%s.sh", dir, n, kind)
        inside = 1
        next
    }
    inside && /^```$/ { inside = 0; close(file); next }
    inside { print > file }
' "$readme"
shopt -s nullglob
first=(blocks/*-first.sh)
[ ${#first[@]} -eq 1 ] && grep -q '^scripts/run ' "${first[0]}" ||
    fail "the README's first bash block is not its build command"
blocks=(blocks/*-project.sh blocks/*-examples.sh)
examples=(blocks/*-examples.sh)
[ ${#examples[@]} -gt 0 ] || fail "no example in the README"
[ ${#blocks[@]} -gt ${#examples[@]} ] || fail "the README does not put the program on the PATH"

mkdir -p project/build/release home run
ln -s "$bin" project/build/release/antifleet
{
    echo "set -euo pipefail"
    for block in "${blocks[@]}"; do
        case $block in
            *-project.sh) echo "cd '$work/project'" ;;
            *) echo "cd '$work/run'" ;;
        esac
        cat "$block"
    done
    # The examples reached the program through the PATH the README set.
    echo '[ "$(command -v antifleet)" = "$HOME/.local/bin/antifleet" ]'
} >session.sh

status=0
env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 TERM=dumb \
    timeout 60 bash session.sh >session.out 2>&1 || status=$?
[ "$status" -eq 0 ] || {
    cat -n session.sh session.out >&2
    fail "the README's commands ended with status $status"
}
echo "readme: ok"
