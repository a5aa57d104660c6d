# Every run ends by showing forecast.txt; its control bytes do not reach the
# terminal and its code page 866 text arrives as UTF-8.
set -euo pipefail
source "$(dirname "$0")/common.sh"

cp "$fixtures/example.flt" .
# "Ясно" in code page 866, and an escape sequence that would turn the text red.
printf 'Forecast: \x9f\xe1\xad\xae\r\n\x1b[31mstorm\x1b[0m\r\n' >forecast.txt
run out EXAMPLE.FLT RESULT <"$fixtures/example.answers"
expect_status 0 out
expect_text out "Forecast: Ясно"
expect_text out "storm"
! grep -q $'\x1b' out || fail "an ESC byte was passed through"
[ "$(tail -n 2 out | head -n 1)" = "Forecast: Ясно" ] || fail "forecast.txt is not shown last"
