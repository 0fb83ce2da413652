#!/usr/bin/env bash
# Runs the editor itself inside tmux and ends it from outside, as a closed
# pane, `kill` and a file size limit do. Whatever was typed must survive as
# an emergency copy beside its file, the next start must say where the copy
# is, a terminal that is still there must be given back exactly as the shell
# had it, and a write past the file size limit must fail like a full disk
# instead of ending the program. A terminal without cursor addressing must
# be refused at once with one line.
set -u

program=${1:?usage: safety_test.sh PATH-TO-velkrum-en}
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

file_holds() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }
no_session() { ! on_tmux has-session -t t 2>/dev/null; }

start_shell() {
  open_session -s t -x 80 -y 25 -c "$scratch" \
    env -u ESCDELAY -u SSH_CONNECTION -u SSH_TTY \
    PS1='$ ' PROGRAM="$program" WORK="$scratch" /bin/sh
  poll "the shell did not start" pane_shows '$'
  remember_shell_terminal
}

# Starts the editor on a new file and types into it.
edit_new_file() {
  local file=$1 text=$2
  type_line "clear; \"\$PROGRAM\" $file 2>>\"\$WORK/stderr\"; echo \"status \$?\""
  poll "the new file was not said to be new" pane_shows "New file: saving creates it."
  poll "the editor did not show its file" pane_format_is '#{alternate_on}' 1
  on_tmux send-keys -t t -l -- "$text"
  poll "the typed text did not appear" pane_shows "$text"
}

# A terminal that cannot place its cursor: one line, status 1, at once.
open_session -s dumb -x 80 -y 25 \
  sh -c 'TERM=dumb "$0"; echo "status $?"; exec sleep 60' "$program"
poll "TERM=dumb did not end the program with status 1" pane_shows "status 1" dumb
[ "$(pane_text dumb | grep -v '^$')" = \
  "velkrum-en: needs a terminal that can place its cursor (TERM=dumb cannot).
status 1" ] || fail "TERM=dumb showed: $(pane_text dumb)"
on_tmux kill-session -t dumb

# The pane is closed while the text is modified: the terminal hangs up.
start_shell
edit_new_file ch1.tex "typed before the hang-up"
on_tmux kill-pane -t t
poll "the session did not end with its pane" no_session
poll "no emergency copy after the hang-up" file_holds "$scratch/ch1.tex.save" \
  "typed before the hang-up"
[ -e "$scratch/ch1.tex" ] && fail "the hang-up wrote the file itself"

# The next start names the copy before the screen opens.
start_shell
type_line "\"\$PROGRAM\" ch1.tex 2>\"\$WORK/stderr\"; echo \"status \$?\""
poll "the second start did not show its file" pane_format_is '#{alternate_on}' 1
on_tmux send-keys -t t M-x
poll "Alt+X did not end the second start" pane_shows "status 0"
grep -qxF "velkrum-en: an emergency copy of ch1.tex is kept as ch1.tex.save" "$scratch/stderr" ||
  fail "the second start said: $(cat "$scratch/stderr")"

# SIGTERM, and signals with no meaning for the program: copies, then the
# terminal given back, then the signal's own end.
for signal in TERM USR1 RTMIN+3; do
  edit_new_file "ch-$signal.tex" "typed before SIG$signal"
  find_program_pid
  kill -s "$signal" "$program_pid"
  status=$((128 + $(kill -l "$signal")))
  poll "SIG$signal did not end the program with status $status" pane_shows "status $status"
  file_holds "$scratch/ch-$signal.tex.save" "typed before SIG$signal" ||
    fail "no emergency copy after SIG$signal"
  expect_terminal_as_before
done

# A save past the file size limit fails like a full disk and keeps the file.
for ((i = 0; i < 100; i++)); do printf '%049d\n' "$i"; done >"$scratch/big.tex"
type_line "clear; ulimit -f 2; \"\$PROGRAM\" big.tex; echo \"status \$?\""
poll "the big file was not shown" pane_format_is '#{alternate_on}' 1
on_tmux send-keys -t t -l -- "y"
on_tmux send-keys -t t F2
poll "the failed save was not reported" pane_shows "Disk full."
on_tmux send-keys -t t Enter M-x
poll "the unsaved text was not asked about" pane_shows "File has not been saved!"
on_tmux send-keys -t t t
poll "the program did not end normally after the failed save" pane_shows "status 0"
[ "$(wc -c <"$scratch/big.tex")" = 5000 ] || fail "the failed save changed big.tex"
[ -z "$(find "$scratch" -name '.velkrum-*')" ] || fail "the failed save left a file behind"

echo "PASS"
