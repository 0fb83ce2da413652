#!/usr/bin/env bash
# Requests to end the editor rarely come alone: a logout sends SIGHUP and
# SIGTERM together, an impatient user kills twice, a stopped program whose
# terminal closes gets SIGHUP and SIGTERM and then SIGCONT. Whatever their
# order, every modified text of several megabytes must survive as an
# emergency copy, byte for byte, no half-written hidden file may be left,
# and a terminal still there (a hang-up sent by hand) gets its modes back.
# A request while a child program runs (a shell ignores SIGTERM) writes the
# copies at once, while the child goes on.
set -u

program=${1:?usage: end_requests_test.sh PATH-TO-velkrum-en}
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"
poll_seconds=30

texts=(a b c)
# Long lines, no trailing blanks, LF line ends: a copy of such a text is
# the file with what was typed into it.
for name in "${texts[@]}"; do
  awk -v n="$name" 'BEGIN {
    word = n n n n n n n n n n
    for (i = 0; i < 50000; i++) {
      line = sprintf("%s line %06d", word, i)
      printf "%s %s %s %s %s %s %s %s\n", line, line, line, line, line, line, line, line
    }
  }' >"$scratch/$name.orig"
done

# The shell of Alt+F6: it ignores SIGTERM as an interactive shell does,
# and ends once told to (or once the scratch directory is gone).
cat >"$scratch/child.sh" <<'EOF'
#!/bin/sh
trap '' TERM
echo "child runs"
while [ ! -e "$WORK/release" ] && [ -d "$WORK" ]; do sleep 0.05; done
EOF
chmod +x "$scratch/child.sh"

open_session -s t -x 80 -y 25 -c "$scratch" \
  env -u ESCDELAY -u COMSPEC SHELL="$scratch/child.sh" PS1='$ ' PROGRAM="$program" \
  WORK="$scratch" /bin/sh
poll "the shell did not start" pane_shows '$'
remember_shell_terminal

# The program runs under a shell of its own that reports its status, so
# that a stop sent from outside leaves the pane's shell waiting too; as a
# job of the pane's shell (--job) it stops with a child that stops.
start_editor() {
  local job=
  [ "$1" = --job ] && job=yes && shift
  rm -f "$scratch"/*.tex "$scratch"/*.save "$scratch"/.velkrum-* "$scratch/release"
  local name files=()
  for name in "$@"; do
    cp "$scratch/$name.orig" "$scratch/$name.tex"
    files+=("$name.tex")
  done
  local parent
  parent=$(on_tmux display -p -t "$pane" '#{pane_pid}')
  if [ -n "$job" ]; then
    type_line "clear; \"\$PROGRAM\" /N65000 ${files[*]}"
  else
    type_line "clear; sh -c '\"\$PROGRAM\" /N65000 ${files[*]}; echo \"status \$?\"'"
  fi
  poll "the editor did not show its texts" pane_row_has 2 " line 000000 "
  [ -z "$job" ] && parent=$(pgrep -P "$parent")
  program_pid=$(pgrep -x -P "$parent" velkrum-en)
  [ -n "$program_pid" ] || fail "the program's process was not found"
}

# Types X at the start of every text (F5: the next window).
modify_every_text() {
  local i
  for ((i = 1; i <= $1; i++)); do
    on_tmux send-keys -t t X
    poll "the X did not appear" pane_row_has 2 "X"
    [ "$i" = "$1" ] && break
    on_tmux send-keys -t t F5
    poll "F5 did not show the next text" eval '! pane_row_has 2 X'
  done
}

stopped() { [ "$(ps -o stat= -p "$program_pid" | cut -c1)" = T ]; }
# Gone, or a zombie its shell has not yet waited for.
ended() { [[ "$(ps -o stat= -p "$program_pid" | cut -c1)" =~ ^Z?$ ]]; }

# Waits, more finely than poll does, until the first copy is being written:
# the three take a fraction of a second.
await_copying() {
  local i
  for ((i = 0; i < 5000; i++)); do
    compgen -G "$scratch/.velkrum-*" >/dev/null && return
    sleep 0.002
  done
  fail "no copy was begun"
}

copies_hold_every_text() {
  local name
  for name in "$@"; do
    [ -f "$scratch/$name.tex.save" ] || return 1
    { printf X; cat "$scratch/$name.orig"; } | cmp -s - "$scratch/$name.tex.save" ||
      fail "the copy of $name.tex is not the text"
  done
}

no_hidden_file_left() {
  [ -z "$(find "$scratch" -name '.velkrum-*')" ] || fail "a hidden file was left behind"
}

# Each row: the signals, sent one right after another ("copying": once the
# first copy is being written), and the status the program ends with (the
# first request's). A stopped program ends without taking the terminal again.
cases=(
  "HUP:129"
  "TERM TERM:143"
  "TERM copying TERM:143"
  "HUP TERM:129"
  "INT TERM:130"
  "TSTP HUP TERM CONT:129"
  "TSTP TERM CONT:143"
)
for row in "${cases[@]}"; do
  signals=${row%%:*}
  status=${row##*:}
  start_editor "${texts[@]}"
  modify_every_text "${#texts[@]}"
  for signal in $signals; do
    case $signal in
      copying) await_copying ;;
      TSTP) kill -s TSTP "$program_pid" && poll "SIGTSTP did not stop the program" stopped ;;
      *) kill -s "$signal" "$program_pid" ;;
    esac
  done
  poll "$signals did not end the program with status $status" pane_shows "status $status"
  copies_hold_every_text "${texts[@]}" || fail "$signals left no copy of every text"
  no_hidden_file_left
  [ "$(cat "$scratch/a.tex")" = "$(cat "$scratch/a.orig")" ] || fail "$signals wrote a text's file"
  pane_shows " line 000000 " && fail "$signals left the editor's screen on the shell's"
  expect_terminal_as_before
done

# A request while the OS shell runs: the copy comes while the shell still
# runs; the program ends once the shell has.
start_editor a
modify_every_text 1
on_tmux send-keys -t t M-F6
poll "the OS shell did not start" pane_shows "child runs"
kill -s TERM "$program_pid"
poll "no copy while the child runs" copies_hold_every_text a
pane_shows "status 143" && fail "the program ended before its child"
touch "$scratch/release"
poll "the program did not end after its child" pane_shows "status 143"
no_hidden_file_left
expect_terminal_as_before

# A child stopped by Ctrl+Z stops the program with it, as one job. Then the
# requests come by hand, the shell still there: the program continued in
# the background leaves the terminal to the shell. Or the terminal closes
# (SIGHUP, and SIGCONT for the stopped job) and a logout's SIGTERM follows;
# the pane is gone then, so that comes last.
stop_with_child() {
  start_editor --job "${texts[@]}"
  modify_every_text "${#texts[@]}"
  on_tmux send-keys -t t M-F6
  poll "the OS shell did not start" pane_shows "child runs"
  kill -s TSTP "$(pgrep -P "$program_pid")"
  poll "the program did not stop with its child" stopped
}
stop_with_child
for signal in HUP TERM CONT; do kill -s "$signal" "$program_pid"; done
poll "no copies after a stop with the child" copies_hold_every_text "${texts[@]}"
poll "the program did not end" ended
touch "$scratch/release"
no_hidden_file_left
expect_terminal_as_before

stop_with_child
on_tmux kill-pane -t t
kill -s TERM "$program_pid"
poll "no copies after the hang-up of a stopped program" copies_hold_every_text "${texts[@]}"
poll "the program did not end" ended
touch "$scratch/release"
no_hidden_file_left

echo "PASS"
