#!/usr/bin/env bash
# The folders of src/ are floors: a file includes only from its own folder
# and the folders this table lets it reach, so no include runs back up a
# floor and none goes sideways between two folders of the same floor (the
# terminal and the window know nothing of each other). Usage: floors_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1/src" && pwd)

declare -A may_include=(
    [.]="shell platform/launch platform/web"
    [shell]="fleet help files screen design base"
    [fleet]="help files screen design base"
    [help]="screen base"
    [files]="design base"
    [screen]="base"
    [design]="base"
    [platform/launch]="platform/window platform/terminal platform/web platform/screen base"
    [platform/window]="platform/screen base"
    [platform/terminal]="platform/screen base"
    [platform/web]="platform/screen base"
    [platform/screen]="base"
    [base]=""
)

faults=0
while IFS= read -r -d '' file; do
    relative=${file#"$src"/}
    folder=$(dirname "$relative")
    if [ -z "${may_include[$folder]+set}" ]; then
        echo "$relative: the folder $folder is on no floor (add it to tests/source/floors_test.sh)" >&2
        faults=$((faults + 1))
        continue
    fi
    while IFS= read -r included; do
        [ -f "$src/$included" ] || continue  # generated, or a system header
        target=$(dirname "$included")
        [ "$target" = "$folder" ] && continue
        case " ${may_include[$folder]} " in
            *" $target "*) ;;
            *)
                echo "$relative includes $included: $folder may not include from $target" >&2
                faults=$((faults + 1))
                ;;
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "$src" \( -name '*.cpp' -o -name '*.h' \) -print0)

[ "$faults" -eq 0 ] || { echo "FAIL: $faults includes against the floors" >&2; exit 1; }
echo "every include of src/ keeps to its floors"
