#!/usr/bin/env bash
# Runs terminal_echo from a shell inside tmux. Keys typed there must arrive
# as the PC keystrokes of a US keyboard, one each; the title must be drawn
# and be repainted in full after the terminal shrank and grew again; after
# Alt+X, and after a SIGTERM, the terminal must be exactly as the shell had
# it: the normal screen, no mouse or keypad mode, the same stty settings.
# Without a terminal, or with one that is too small, the program must end
# with status 1 and say why. Under TERM=linux, ESC TAB is Shift+Tab.
set -u

program=${1:?usage: echo_keys_test.sh PATH-TO-terminal_echo}
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

start_program() {
  type_line "clear; \"\$PROGRAM\"; echo \"status \$?\""
  poll "the title was never drawn" pane_shows "Velkrum terminal echo - Alt+X ends"
  poll "the program did not switch to the alternate screen" pane_format_is '#{alternate_on}' 1
  pane_format_is '#{mouse_button_flag}#{mouse_sgr_flag}#{keypad_cursor_flag}' 111 ||
    fail "SGR mouse with drag tracking, or terminfo's keypad mode, was not requested"
}

if command -v setsid >/dev/null 2>&1; then
  message=$(setsid -w "$program" 2>&1 </dev/null)
  status=$?
  [ "$status" = 1 ] && [[ $message == *"terminal_echo: no terminal"* ]] ||
    fail "without a terminal: status $status, '$message'"
fi

open_session -s t -x 80 -y 25 \
  env -u ENV -u ESCDELAY -u SSH_CONNECTION -u SSH_TTY -u NO_COLOR \
  PS1='$ ' PROGRAM="$program" /bin/sh
poll "the shell did not start" pane_shows '$'
remember_shell_terminal

start_program
# Each key must give exactly one keystroke: the n-th one shows on row 2 + n.
row=2
type_key() {
  local expected=$1
  shift
  on_tmux send-keys -t t "$@"
  poll "after send-keys $*, row $row never showed '$expected'" pane_row_is "$row" "$expected"
  row=$((row + 1))
}
type_key "key 1E61" a
type_key "key 1E41" A
type_key "key 1C0D" Enter
type_key "key 3B00" F1
type_key "key 7300" C-Left
type_key "key 2E03" C-c   # raw mode: no SIGINT
type_key "key 1F13" C-s   # raw mode: no flow control
type_key "key 2C1A" C-z   # raw mode: no SIGTSTP
type_key "key 6800" -H 1b 5b 31 3b 33 50   # Alt+F1 as xterm sends it
type_key "key 011B" Escape
type_key "key 1E00" M-a
type_key "key 0E08" BSpace

# A smaller terminal cuts the screen; growing again repaints all of it,
# including what was drawn while it could not be seen.
on_tmux resize-window -t t -x 30 -y 10
poll "the terminal did not shrink" tty_size_is "10 30"
on_tmux send-keys -t t b
on_tmux resize-window -t t -x 80 -y 25
poll "the terminal did not grow again" tty_size_is "25 80"
poll "the title was not repainted after the resize" pane_row_is 0 \
  " Velkrum terminal echo - Alt+X ends"
poll "the keys were not repainted after the resize" pane_row_is 13 "key 0E08"
poll "a key typed while the terminal was small is missing" pane_row_is 14 "key 3062"
row=15
type_key "key 0C5F" _

on_tmux send-keys -t t M-x
poll "Alt+X did not end the program with status 0" pane_shows "status 0"
expect_terminal_as_before
on_tmux send-keys -t t -l "typed-after-exit"
poll "text typed after the exit was not echoed" pane_shows "typed-after-exit"
on_tmux send-keys -t t C-u

start_program
find_program_pid
kill -TERM "$program_pid"
poll "SIGTERM did not end the program with its default action" pane_shows "status 143"
expect_terminal_as_before

open_session -s small -x 120 -y 23 \
  sh -c '"$0"; echo "status $?"; exec sleep 60' "$program"
poll "a terminal of 120 x 23 was not refused" pane_shows \
  "terminal_echo: too small (120 × 23)" small
poll "a terminal of 120 x 23 did not end the program with status 1" pane_shows "status 1" small

# Under TERM=linux, Shift+Tab is ESC TAB (terminfo kcbt), not Alt+Tab; the
# keypad's digits arrive as digits whatever the terminal.
open_session -s linux -x 80 -y 25 \
  env TERM=linux sh -c '"$0"; exec sleep 60' "$program"
poll "the program did not start under TERM=linux" pane_row_is 0 \
  " Velkrum terminal echo - Alt+X ends" linux
on_tmux send-keys -t linux -H 1b 09
poll "ESC TAB under TERM=linux was not Shift+Tab" pane_row_is 2 "key 0F00" linux
on_tmux send-keys -t linux -H 1b 4f 71
poll "the keypad's 1 (SS3 q) was not a 1" pane_row_is 3 "key 0231" linux
on_tmux send-keys -t linux M-x

echo "PASS"
