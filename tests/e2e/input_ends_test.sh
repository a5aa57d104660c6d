# Piped answers that end early end the run with "Input past end of file"
# wherever they end, and never leave it waiting.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" .
ship1=$'5\n90\n80\n164\n'
cases=(
    "Speed=|"
    "Ver_def=|5"$'\n'
    "Ver_at=|5"$'\n90\n'
    "M=|5"$'\n90\n80\n'
    "Do you want? |${ship1}5"$'\n90\n80\n37\n'
    "typed line without Enter|5"$'\n90\n8'
)
for entry in "${cases[@]}"; do
    prompt=${entry%%|*}
    printf '%s' "${entry#*|}" >answers
    run out EXAMPLE.FLT RESULT <answers
    expect_status 1 out
    expect_text out "Input past end of file"
    [ "$prompt" = "typed line without Enter" ] || expect_text out "$prompt"
    [ ! -e RESULT.anf ] || fail "RESULT.anf written after input ended at $prompt"
done

# The key awaited after "Unknown command line" at the end of input.
run out EXAMPLE.FLT TOOLONGNM </dev/null
expect_status 1 out
expect_text out "Unknown command line"
expect_text out "Input past end of file"
