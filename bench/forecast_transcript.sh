#!/usr/bin/env bash
# A big forecast.txt in a transcript against cat of the same file, under
# hyperfine, interleaved in one run: the command-line run of the 19 ships
# (tests/e2e/fixtures/fleet19.*), whose end shows forecast.txt, with its
# output through a pipe, against `cat forecast.txt` through the same pipe.
# The file: MEGABYTES (256 by default) of code page 866 lines, Cyrillic,
# digits, box drawing and a tab, on the disk that holds the build; the same
# again in UTF-8. The code page 866 file also through cp866_floor (built
# beside BINARY): read, convert by table, write, nothing else; a UTF-8 file's
# transcript is its own bytes, so there cat is the floor. Prints hyperfine's
# JSON figures to FIGURES.json files and one line a file:
#   bench/forecast_transcript.sh BINARY FIGURES [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "$1")
floor=$(dirname "$binary")/cp866_floor
figures=$2
megabytes=${3:-256}
command -v hyperfine >/dev/null || { echo "forecast_transcript.sh: hyperfine is missing" >&2; exit 1; }
[ -x "$floor" ] || { echo "forecast_transcript.sh: $floor is missing" >&2; exit 1; }
mkdir -p "$root/build/bench"
work=$(mktemp -d "$root/build/bench/forecast.XXXXXX")
trap 'rm -rf "$work"' EXIT
fixtures=$root/tests/e2e/fixtures
cp "$fixtures/fleet19.flt" "$fixtures/fleet19.answers" "$work/"
python3 - "$work" "$megabytes" <<'EOF'
import os, sys
work, megabytes = sys.argv[1], int(sys.argv[2])
line = "Крейсер 12 атакует: 45.6%  ═══ всё хорошо, tab\there ok\r\n"
for name, encoding in [("cp866", "cp866"), ("utf8", "utf-8")]:
    data = line.encode(encoding)
    os.makedirs(os.path.join(work, name))
    with open(os.path.join(work, name, "forecast.txt"), "wb") as f:
        f.write(data * (megabytes * 1024 * 1024 // len(data)))
EOF
for name in cp866 utf8; do
    cd "$work/$name"
    commands=("cat forecast.txt | cat >/dev/null"
        "'$binary' ../fleet19.flt result <../fleet19.answers | cat >/dev/null")
    [ "$name" = utf8 ] || commands+=("'$floor' forecast.txt | cat >/dev/null")
    hyperfine --warmup 1 --runs 5 --export-json "$figures.$name.json" "${commands[@]}" >&2
    python3 - "$figures.$name.json" "$name" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
cat, run = r[0]["median"], r[1]["median"]
line = f"{sys.argv[2]}: run_ms={run * 1e3:.1f} cat_ms={cat * 1e3:.1f} ratio={run / cat:.2f}"
if len(r) > 2:
    floor = r[2]["median"]
    line += f" floor_ms={floor * 1e3:.1f} floor_ratio={run / floor:.2f}"
print(line)
EOF
done
