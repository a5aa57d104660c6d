#!/usr/bin/env bash
# Job control in a real terminal (tmux) under interactive shells: Ctrl-Z and
# fg in the terminal view (the shell's screen while stopped, the whole screen
# again at the terminal's new size, keys at once) and in a command-line run
# (the answer goes on where it stood), and Ctrl-\ leaving the terminal as
# the shell had it.
#   terminal_job_control_test.sh BUILD/antifleet
set -euo pipefail
source "$(dirname "$0")/common.sh"
use_tmux
command -v bash >/dev/null && command -v sh >/dev/null || skip "no shell"
export LANG=C.UTF-8

# Whether the job that the pane's shell started is stopped.
job_stopped() {
    local shell_pid
    shell_pid=$(tm display -p -t "$pane" '#{pane_pid}')
    [[ $(ps -o stat= --ppid "$shell_pid") == T* ]]
}
# A shell of the name given, with a plain prompt, in the pane of that name.
shell() {
    pane=$1
    tm new-session -d -s "$pane" -x 100 -y 35 -c "$work" \
        "env -i HOME='$work' HISTFILE=/dev/null PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' $2"
    wait_for '$' || fail "$pane: no prompt"
}
type_line() { tm send-keys -t "$pane" -l "$1"; tm send-keys -t "$pane" Enter; }

# --- The terminal view, stopped and brought back under bash.
shell view "bash --norc --noprofile -i"
# Alone on its line: a stopped job's line does not go on with it.
type_line "stty -a >before"
type_line "ANTIFLEET_DISPLAY=terminal '$bin'"
wait_for "Ваши техи" || fail "the main screen never showed"
tm send-keys -t view C-z
wait_for "Stopped" || fail "Ctrl-Z did not stop the program"
wait_state '#{alternate_on}' 0 || fail "stopped, the terminal stays on the alternate screen"
pane_reads '#{cursor_flag}' 1 || fail "stopped, the cursor stays hidden"
pane_shows "Ваши техи" && fail "the picture shows over the shell"
# Resized while stopped: honoured when it goes on.
tm resize-window -t view -x 60 -y 20
type_line fg
wait_for "Please make the terminal larger" || fail "no request for a larger terminal after fg"
wait_state '#{alternate_on}' 1 || fail "not back on the alternate screen"
tm resize-window -t view -x 100 -y 35
wait_for "Ваши техи" || fail "the picture did not come back"
# Keys work at once: Alt+I and a digit, no Enter after them.
tm send-keys -t view M-i
wait_for $'\e[32m●' -e || fail "Alt+I after fg did not turn the lamp green"
tm send-keys -t view 5
wait_for "║D5 " || fail "a digit typed after fg did not show in its cell"
# Sent on in the background it leaves the shell's screen alone and stops
# again at once, as a job that reads the terminal does, so that fg (which
# continues only a stopped job) brings the picture back without a key.
# Whether the program ran on or read first was a race: the rounds show it.
for round in 1 2 3 4 5 6; do
    tm send-keys -t view C-z
    wait_for "Stopped" || fail "round $round: Ctrl-Z did not stop the program"
    type_line "clear; bg"
    wait_state '#{alternate_on}' 0 || fail "round $round: the alternate screen came back in the background"
    wait_until job_stopped || fail "round $round: sent on in the background, the program did not stop again"
    type_line "echo shell here"
    wait_for "shell here" || fail "round $round: the shell did not run a command beside the background job"
    type_line fg
    wait_for "Ваши техи" || fail "round $round: the picture did not come back after bg and fg"
    wait_state '#{alternate_on}' 1 || fail "round $round: not back on the alternate screen after bg and fg"
done
tm send-keys -t view M-q
wait_for "File not found - forecast.txt" || fail "Alt+Q did not end the run"
tm send-keys -t view Enter
wait_state '#{alternate_on}' 0 || fail "the program did not end"
type_line 'stty -a >after; echo "at ""the end"'
wait_for "at the end" || fail "no shell after the program"
cmp -s "$work/before" "$work/after" || fail "the terminal's settings changed: $(diff "$work/before" "$work/after")"

# --- A command-line run, stopped while an answer is typed.
cp "$fixtures/example.flt" "$work/"
shell console "bash --norc --noprofile -i"
type_line "clear; '$bin' EXAMPLE.FLT RESULT"
wait_for "Speed=" || fail "the dialogue did not start"
tm send-keys -t console -l 5
wait_for "Speed=5" || fail "the answer's first digit did not show"
tm send-keys -t console C-z
wait_for "Stopped" || fail "Ctrl-Z did not stop the command-line run"
type_line fg
# Raw again, and the cursor back after the 5: the next digit lands there,
# shown once, without Enter.
wait_state '#{cursor_x},#{cursor_y}' 7,1 || fail "the cursor is not back after 'Speed=5'"
tm send-keys -t console -l 0
wait_for "Speed=50" || fail "the digit typed after fg did not go on the answer"
wait_state '#{cursor_x},#{cursor_y}' 8,1 || fail "the cursor did not move on with the answer"

# --- Ctrl-\ under sh, which puts nothing back itself.
shell quit sh
type_line "ulimit -c 0; stty -a >before; ANTIFLEET_DISPLAY=terminal '$bin'; echo \"ended \$?\"; stty -a >after"
wait_for "Ваши техи" || fail "the main screen never showed under sh"
tm send-keys -t quit 'C-\'
wait_for "ended 131" || fail "Ctrl-\\ did not end the program by SIGQUIT"
pane_reads '#{alternate_on}' 0 || fail "Ctrl-\\ left the alternate screen on"
pane_reads '#{cursor_flag}' 1 || fail "Ctrl-\\ left the cursor hidden"
wait_for '$ ' || fail "no prompt after Ctrl-\\"
wait_until test -s "$work/after" || fail "sh did not write the settings after the run"
cmp -s "$work/before" "$work/after" || fail "Ctrl-\\ changed the terminal's settings: $(diff "$work/before" "$work/after")"
echo "terminal job control: ok"
