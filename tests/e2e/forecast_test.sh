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

# A UTF-8 forecast.txt, as editors write it today, shows as its text; a
# character code page 866 lacks shows as "?", and a TAB stays a TAB in the
# transcript (the host's console takes it to the next 8-column stop).
printf '\xef\xbb\xbfПрогноз:\tясно\r\nВетер\t5 м/с\t€\r\n' >forecast.txt
run out EXAMPLE.FLT RESULT <"$fixtures/example.answers"
expect_status 0 out
[ "$(tail -n 2 out)" = $'Прогноз:\tясно\nВетер\t5 м/с\t?' ] || {
    tail -n 2 out | od -c >&2
    fail "the UTF-8 forecast.txt is not shown as its text"
}

# A FIFO named forecast.txt is not waited on (run's time limit fails a wait).
rm forecast.txt
mkfifo forecast.txt
run out EXAMPLE.FLT RESULT <"$fixtures/example.answers"
expect_status 0 out
[ "$(tail -n 1 out)" = "Path/File access error - forecast.txt" ] || fail "the FIFO was not refused"
rm forecast.txt

# Big forecasts cost little memory: a transcript streams the file, a screen
# reads only its end. Each run is set beside one with a smaller file, whose
# peak a file held whole would pass by the difference in size.
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (scripts/deps installs it)"
slack_kb=2048
peak_kb() { awk '/Maximum resident set size/ {print $NF}' "$work/time.txt"; }
as_user=(/usr/bin/time -v -o "$work/time.txt")
# One line of MB megabytes: no line end lets the transcript let go of it.
transcript_of_line() {  # MB
    head -c "$1M" /dev/zero | tr '\0' x >forecast.txt
    printf '\r\nthe end\r\n' >>forecast.txt
    run out EXAMPLE.FLT RESULT <"$fixtures/example.answers"
    expect_status 0 out
    [ "$(tail -n 1 out)" = "the end" ] || fail "the $1 MB line was not shown to its end"
    [ "$(tail -n 2 out | head -n 1 | wc -c)" -eq $(($1 * 1024 * 1024 + 1)) ] ||
        fail "the $1 MB line was not shown whole"
}
# The smaller one of 1 MB: the transcript's buffers, whatever their size,
# are in both.
transcript_of_line 1
smaller_kb=$(peak_kb)
transcript_of_line 4
echo "4 MB forecast.txt line in a transcript: peak $(peak_kb) kB, $smaller_kb kB with 1 MB" >&2
[ "$(peak_kb)" -le $((smaller_kb + slack_kb)) ] || fail "showing 4 MB in a transcript took $(peak_kb) kB"

screen() {
    status=0
    printf '\x1bq\r' | ANTIFLEET_DISPLAY=none timeout 10 "${as_user[@]}" "$bin" >out 2>&1 || status=$?
    [ "$status" -ne 124 ] || fail "the headless screen did not end within 10 s"
    expect_status 0 out
}
printf 'the end\r\n' >forecast.txt
screen
smaller_kb=$(peak_kb)
truncate -s 1G forecast.txt
printf 'the end\r\n' >>forecast.txt
screen
echo "1 GB forecast.txt on the headless screen: peak $(peak_kb) kB, $smaller_kb kB with a short one" >&2
[ "$(peak_kb)" -le $((smaller_kb + slack_kb)) ] || fail "showing 1 GB on the screen took $(peak_kb) kB"
as_user=()
