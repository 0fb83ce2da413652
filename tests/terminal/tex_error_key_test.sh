#!/usr/bin/env bash
# A two-file LaTeX document with an error in the file it reads with \input,
# run with the TeX Live example inside tmux as a user would: F7 shows TeX's
# prompt, `x` ends TeX, and Ctrl+F7 then opens the input file with the
# cursor on the error's line and TeX's message shown below it.
set -u

program=${1:?usage: tex_error_key_test.sh VELKRUM-EN EXAMPLES-DIR}
examples=${2:?usage: tex_error_key_test.sh VELKRUM-EN EXAMPLES-DIR}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
command -v latex >/dev/null 2>&1 || { echo "latex is not installed: skipped"; exit 77; }

socket="velkrum-tex-error-$$-$RANDOM"
work=$(mktemp -d)
on_tmux() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  on_tmux kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- the pane shows:"
  on_tmux capture-pane -p -t t 2>/dev/null
  exit 1
}
poll() {
  local what=$1 i
  shift
  for ((i = 0; i < 300; i++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "$what"
}
pane_shows() { on_tmux capture-pane -p -t t | grep -qF -- "$1"; }
pane_row_has() { on_tmux capture-pane -p -t t | sed -n "$(($1 + 1))p" | grep -qF -- "$2"; }
cursor_at() { [ "$(on_tmux display -p -t t '#{cursor_x},#{cursor_y}')" = "$1" ]; }

cp "$examples/EDIT.CFG" "$work/"
printf '%s\n' '\documentclass{article}' '\begin{document}' 'Hello.' '\input{chap}' \
  '\end{document}' >"$work/main.tex"
printf '%s\n' 'Chapter text.' '' 'More text.' '\undefinedB here' >"$work/chap.tex"

unset TMUX
on_tmux new-session -d -s t -x 80 -y 25 -c "$work" \
  env -u ESCDELAY -u NO_COLOR -u DISPLAY sh -c '"$0" main.tex; echo "status $?"; exec sleep 60' \
  "$program" || fail "tmux could not start a session"
poll "the editor did not show main.tex" pane_row_has 1 "main.tex"

on_tmux send-keys -t t F7
poll "TeX's prompt did not show the error" pane_shows "./chap.tex:4: Undefined control sequence."
on_tmux send-keys -t t x Enter
poll "the editor did not come back after TeX" pane_row_has 1 "main.tex"

on_tmux send-keys -t t C-F7
poll "Ctrl+F7 did not open chap.tex" pane_row_has 1 "chap.tex"
poll "the message was not shown" pane_shows "chap.tex:4: Undefined control sequence."
pane_row_has 1 "Line  4" || fail "the cursor is not on line 4"
# Screen row 5 is text line 4: the error's line is not hidden by the box.
pane_row_has 5 '\undefinedB here' || fail "the error's line is not in view"

on_tmux send-keys -t t Enter
poll "the box did not close" cursor_at "0,5"
on_tmux send-keys -t t M-x
poll "Alt+X did not end the program with status 0" pane_shows "status 0"
echo "PASS"
