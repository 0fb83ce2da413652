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
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }

socket="velkrum-terminal-$$-$RANDOM"
state=$(mktemp -d)
on_tmux() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  on_tmux kill-server >/dev/null 2>&1
  rm -rf "$state"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- the pane shows:"
  on_tmux capture-pane -p -t t 2>/dev/null
  exit 1
}

# Every wait polls for at most 10 s, so a broken run still ends quickly.
poll() {
  local what=$1 i
  shift
  for ((i = 0; i < 200; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "$what"
}
pane_shows() { on_tmux capture-pane -p -t "${2:-t}" | grep -qF -- "$1"; }
pane_row_is() { [ "$(on_tmux capture-pane -p -t t | sed -n "$(($1 + 1))p")" = "$2" ]; }
pane_format_is() { [ "$(on_tmux display -p -t t "$1")" = "$2" ]; }
file_written() { [ -s "$1" ]; }
# The size the program reads from its terminal: tmux resizes a pane's tty
# some time after it resizes the window.
tty_size_is() { [ "$(stty -F "$(on_tmux display -p -t t '#{pane_tty}')" size 2>/dev/null)" = "$1" ]; }

type_line() { on_tmux send-keys -t t -l -- "$1" && on_tmux send-keys -t t Enter; }

# The modes a program can leave behind, as tmux sees them in the pane.
modes='#{alternate_on} mouse:#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}'
modes+='#{mouse_standard_flag}#{mouse_all_flag}#{mouse_utf8_flag}'
modes+=' keypad:#{keypad_flag}#{keypad_cursor_flag} cursor:#{cursor_flag}'
modes+=' insert:#{insert_flag} wrap:#{wrap_flag} origin:#{origin_flag}'

# The terminal as the shell leaves it, before and after each run.
snapshot=0
expect_terminal_as_before() {
  snapshot=$((snapshot + 1))
  type_line "stty -g > \"\$STATE/stty.$snapshot\""
  poll "stty did not report the modes after the run" file_written "$state/stty.$snapshot"
  [ "$(cat "$state/stty.$snapshot")" = "$(cat "$state/stty.0")" ] ||
    fail "termios after the run: $(cat "$state/stty.$snapshot"), before: $(cat "$state/stty.0")"
  local now
  now=$(on_tmux display -p -t t "$modes")
  [ "$now" = "$shell_modes" ] || fail "terminal modes after the run: $now, before: $shell_modes"
}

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
  [ "$status" = 1 ] && [[ $message == *"needs a terminal (it could not open /dev/tty)."* ]] ||
    fail "without a terminal: status $status, '$message'"
fi

unset TMUX

on_tmux new-session -d -s t -x 80 -y 25 \
  env -u ENV -u ESCDELAY -u SSH_CONNECTION -u SSH_TTY -u NO_COLOR \
  PS1='$ ' PROGRAM="$program" STATE="$state" /bin/sh ||
  fail "tmux could not start a session"
poll "the shell did not start" pane_shows '$'
type_line 'stty -g > "$STATE/stty.0"'
poll "stty did not report the shell's modes" file_written "$state/stty.0"
shell_modes=$(on_tmux display -p -t t "$modes")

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
shell_pid=$(on_tmux display -p -t t '#{pane_pid}')
program_pid=$(pgrep -P "$shell_pid" | head -n 1)
[ -n "$program_pid" ] || fail "the program's process was not found"
kill -TERM "$program_pid"
poll "SIGTERM did not end the program with its default action" pane_shows "status 143"
expect_terminal_as_before

on_tmux new-session -d -s small -x 120 -y 23 \
  sh -c '"$0"; echo "status $?"; exec sleep 60' "$program" ||
  fail "tmux could not start a session"
poll "a terminal of 120 x 23 was not refused" pane_shows \
  "needs a terminal of at least 80 columns and 24 rows (this one has 120 × 23)." small
poll "a terminal of 120 x 23 did not end the program with status 1" pane_shows "status 1" small

# Under TERM=linux, Shift+Tab is ESC TAB (terminfo kcbt), not Alt+Tab; the
# keypad's digits arrive as digits whatever the terminal.
on_tmux new-session -d -s linux -x 80 -y 25 \
  env TERM=linux sh -c '"$0"; exec sleep 60' "$program" ||
  fail "tmux could not start a session"
linux_row_is() { [ "$(on_tmux capture-pane -p -t linux | sed -n "$(($1 + 1))p")" = "$2" ]; }
poll "the program did not start under TERM=linux" linux_row_is 0 " Velkrum terminal echo - Alt+X ends"
on_tmux send-keys -t linux -H 1b 09
poll "ESC TAB under TERM=linux was not Shift+Tab" linux_row_is 2 "key 0F00"
on_tmux send-keys -t linux -H 1b 4f 71
poll "the keypad's 1 (SS3 q) was not a 1" linux_row_is 3 "key 0231"
on_tmux send-keys -t linux M-x

echo "PASS"
