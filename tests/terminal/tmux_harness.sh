# Sourced by the tests that drive a program inside tmux: a private tmux
# server and a scratch directory, both gone at exit; failure that shows the
# pane; waits that poll with a cap, so that a broken run still ends quickly;
# and the questions the tests ask the pane. Without tmux the test is
# skipped (status 77).
#
# Before sourcing, a test may set tmux_flags (an array of flags for every
# tmux call). Afterwards it may set pane (the session the helpers ask when
# given none, t by default), poll_seconds (the cap of each wait, 10 by
# default) and redefine on_failure (more to show when the test fails).
# shellcheck shell=bash

command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }

scratch=$(mktemp -d)
# The server's socket lives apart from the scratch directory, which the
# tests hand to the programs as their working directory; tmux leaves the
# socket behind when its server ends.
tmux_dir=$(mktemp -d)
pane=t
poll_seconds=10
unset TMUX
tmux_flags=("${tmux_flags[@]}")  # as the test set it, or none

on_tmux() { tmux -S "$tmux_dir/socket" -f /dev/null "${tmux_flags[@]}" "$@"; }
harness_cleanup() {
  on_tmux kill-server >/dev/null 2>&1
  rm -rf "$scratch" "$tmux_dir"
}
trap harness_cleanup EXIT

on_failure() { :; }
fail() {
  echo "FAIL: $*"
  on_failure
  echo "--- the pane shows:"
  on_tmux capture-pane -p -t "$pane" 2>/dev/null
  exit 1
}

# Runs the command until it succeeds; fails with `what` once the cap is up.
poll() {
  local what=$1 i
  shift
  for ((i = 0; i < poll_seconds * 20; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "$what"
}

# A detached session: new-session's arguments.
open_session() { on_tmux new-session -d "$@" || fail "tmux could not start a session"; }

pane_text() { on_tmux capture-pane -p -t "${1:-$pane}"; }
pane_shows() { pane_text "${2:-$pane}" | grep -qF -- "$1"; }
# Row N of the pane, counted from 0 at the top.
pane_row() { pane_text "${2:-$pane}" | sed -n "$(($1 + 1))p"; }
pane_row_is() { [ "$(pane_row "$1" "${3:-$pane}")" = "$2" ]; }
pane_row_has() { pane_row "$1" "${3:-$pane}" | grep -qF -- "$2"; }
pane_format_is() { [ "$(on_tmux display -p -t "$pane" "$1")" = "$2" ]; }
# The size the program reads from its terminal ("ROWS COLUMNS"): tmux
# resizes a pane's tty some time after it resizes the window.
tty_size_is() { [ "$(stty -F "$(on_tmux display -p -t "$pane" '#{pane_tty}')" size 2>/dev/null)" = "$1" ]; }
file_written() { [ -s "$1" ]; }
type_line() { on_tmux send-keys -t "$pane" -l -- "$1" && on_tmux send-keys -t "$pane" Enter; }

# Sets program_pid to the process the pane's shell runs in the foreground.
find_program_pid() {
  program_pid=$(pgrep -P "$(on_tmux display -p -t "$pane" '#{pane_pid}')" | head -n 1)
  [ -n "$program_pid" ] || fail "the program's process was not found"
}

# The terminal as a shell in the pane has it: its termios, which the shell
# reports through stty, and the modes a program can leave behind, as tmux
# sees them. remember_shell_terminal takes it while the shell waits at its
# prompt; expect_terminal_as_before compares it again after a run.
terminal_modes='#{alternate_on} mouse:#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}'
terminal_modes+='#{mouse_standard_flag}#{mouse_all_flag}#{mouse_utf8_flag}'
terminal_modes+=' keypad:#{keypad_flag}#{keypad_cursor_flag} cursor:#{cursor_flag}'
terminal_modes+=' insert:#{insert_flag} wrap:#{wrap_flag} origin:#{origin_flag}'
stty_reports=0
# Sets termios to what the shell in the pane reports now.
report_termios() {
  stty_reports=$((stty_reports + 1))
  local file=$scratch/stty.$stty_reports
  type_line "stty -g > $(printf %q "$file")"
  poll "stty did not report the terminal's modes" file_written "$file"
  termios=$(cat "$file")
}
remember_shell_terminal() {
  report_termios
  shell_termios=$termios
  shell_modes=$(on_tmux display -p -t "$pane" "$terminal_modes")
}
expect_terminal_as_before() {
  report_termios
  [ "$termios" = "$shell_termios" ] || fail "termios after the run: $termios, before: $shell_termios"
  local now
  now=$(on_tmux display -p -t "$pane" "$terminal_modes")
  [ "$now" = "$shell_modes" ] || fail "terminal modes after the run: $now, before: $shell_modes"
}
