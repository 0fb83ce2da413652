#!/usr/bin/env bash
# A two-file LaTeX document with an error in the file it reads with \input,
# run with the TeX Live example inside tmux as a user would: F7 shows TeX's
# prompt, `x` ends TeX, and Ctrl+F7 then opens the input file with the
# cursor on the error's line and TeX's message shown below it.
set -u

program=${1:?usage: tex_error_key_test.sh VELKRUM-EN EXAMPLES-DIR}
examples=${2:?usage: tex_error_key_test.sh VELKRUM-EN EXAMPLES-DIR}
command -v latex >/dev/null 2>&1 || { echo "latex is not installed: skipped"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"
# TeX runs take their time on a loaded machine.
poll_seconds=15

cursor_at() { pane_format_is '#{cursor_x},#{cursor_y}' "$1"; }
# The editor's screen with "$1" in its status line: latexmk's own output on
# the normal screen names main.tex too.
editor_shown() { pane_format_is '#{alternate_on}' 1 && pane_row_has 1 "$1"; }

cp "$examples/EDIT.CFG" "$scratch/"
printf '%s\n' '\documentclass{article}' '\begin{document}' 'Hello.' '\input{chap}' \
  '\end{document}' >"$scratch/main.tex"
printf '%s\n' 'Chapter text.' '' 'More text.' '\undefinedB here' >"$scratch/chap.tex"

open_session -s t -x 80 -y 25 -c "$scratch" \
  env -u ESCDELAY -u NO_COLOR -u DISPLAY sh -c '"$0" main.tex; echo "status $?"; exec sleep 60' \
  "$program"
poll "the editor did not show main.tex" editor_shown "main.tex"

on_tmux send-keys -t t F7
poll "TeX's prompt did not show the error" pane_shows "./chap.tex:4: Undefined control sequence."
on_tmux send-keys -t t x Enter
poll "the editor did not come back after TeX" editor_shown "main.tex"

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
