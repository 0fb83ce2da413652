#!/usr/bin/env bash
# Runs velkrum-en with the TeX Live example inside tmux, from a shell with
# job control, and drives real TeX: F7 on a text with an error shows TeX's
# prompt on the normal screen; answering it brings the editor back exactly
# as it was but for the status line, which says how the run went until the
# next key; Ctrl+F10 opens the log; the error fixed, F7 builds the PDF;
# Alt+F5 shows TeX's last screen until a key; Alt+F6 runs a shell until
# `exit`; Ctrl+C stops a looping TeX and the editor survives; Ctrl+Z in TeX
# stops the whole job and `fg` goes on with it; a SIGTSTP from outside gives
# the terminal back and `fg` repaints the editor, which answers keys again;
# a program that does not exist leaves the editor as it is but says so, one
# killed by a signal gives it back at once; after Alt+X the terminal is exactly as the
# shell had it.
set -u

program=${1:?usage: tex_run_test.sh VELKRUM-EN EXAMPLES-DIR}
examples=${2:?usage: tex_run_test.sh VELKRUM-EN EXAMPLES-DIR}
command -v latex >/dev/null 2>&1 || { echo "latex is not installed: skipped"; exit 77; }
command -v bash >/dev/null 2>&1 || { echo "bash is not installed: skipped"; exit 77; }

source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"
# TeX runs take their time on a loaded machine.
poll_seconds=15

work=$scratch/work
mkdir "$work"
cp "$examples/sample.tex" "$work/"
# The example's TeX menu and two entries for the faults: Shift+F8 a program
# that does not exist, Ctrl+F9 one that is killed by a signal.
awk '/^%$/ && ++seen == 2 {
       print " Missing      Sh+F8 "; print "no-such-program"; print ""; print "23296,81"
       print " Killed         ^F9 "; print "velkrum-killed"; print ""; print "26112,81"
     }
     { print }' "$examples/EDIT.CFG" > "$work/EDIT.CFG"
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "about to be killed"\nkill -KILL $$\n' > "$scratch/bin/velkrum-killed"
chmod +x "$scratch/bin/velkrum-killed"
on_failure() { [ -f "$work/sample.tex" ] && { echo "--- sample.tex:"; cat -A "$work/sample.tex"; }; }
# Line 5 of the saved text, whatever its line ends.
saved_line_is() { [ "$(sed -n 5p "$work/sample.tex" | tr -d '\r')" = "$1" ]; }
# The editor's screen but the status line, the cursor and the modes it
# runs in.
editor_state() {
  pane_text | sed 2d
  on_tmux display -p -t t '#{cursor_x},#{cursor_y} #{alternate_on} #{mouse_sgr_flag}'
}
editor_shown() { pane_format_is '#{alternate_on}' 1 && pane_row_has 1 "$1"; }
normal_screen() { pane_format_is '#{alternate_on}' 0; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

open_session -s t -x 80 -y 25 \
  env -u ENV -u ESCDELAY -u NO_COLOR -u DISPLAY PS1='$ ' PROGRAM="$program" STATE="$scratch" \
  PATH="$examples:$scratch/bin:$PATH" bash --norc --noprofile -i
poll "the shell did not start" pane_shows '$'
remember_shell_terminal

type_line "cd \"\$STATE/work\" && clear && \"\$PROGRAM\" sample.tex; echo \"status \$?\""
poll "the editor did not show sample.tex" editor_shown sample.tex

# An error: TeX's prompt on the normal screen; `x` ends TeX, the editor is
# back exactly as it was.
on_tmux send-keys -t t Down Down Down Down
on_tmux send-keys -t t -l '\oops'
poll "the typed text did not show" pane_row_has 6 '\oops\maketitle'
on_tmux send-keys -t t F2  # else the save before the run changes the status line
poll "F2 did not save the text" grep -qF '\oops' "$work/sample.tex"
poll "the status line still shows the text modified" pane_row_has 1 "Unindent          sample.tex"
before=$(editor_state)
on_tmux send-keys -t t F7
poll "TeX's error prompt did not show" pane_shows "sample.tex:5: Undefined control sequence."
poll "TeX did not run on the normal screen" normal_screen
on_tmux send-keys -t t x Enter
poll "the editor did not come back after TeX" editor_shown sample.tex
after=$(editor_state)
[ "$after" = "$before" ] || fail "the editor came back changed: $(diff <(echo "$before") <(echo "$after"))"
poll "the status line did not say how the run went" pane_row_has 1 "Build: 1 error, 0 warnings"
on_tmux send-keys -t t Right Left
poll "a key did not bring the status line back" pane_row_has 1 "Line  5     Column 6"

on_tmux send-keys -t t C-F10
poll "Ctrl+F10 did not open the log" editor_shown sample.LOG
poll "the log did not show TeX's first line" pane_row_has 2 "This is pdfTeX"
on_tmux send-keys -t t F4
poll "F4 did not close the log" editor_shown sample.tex

# The error fixed, F7 builds the PDF.
on_tmux send-keys -t t BSpace BSpace BSpace BSpace BSpace
rm -f "$work/sample.pdf"
on_tmux send-keys -t t F7
poll "F7 did not write sample.pdf" file_written "$work/sample.pdf"
poll "the editor did not come back after the run" editor_shown sample.tex
poll "the status line did not say the run went well" pane_row_has 1 "Build: 0 errors, 0 warnings"

on_tmux send-keys -t t M-F5
poll "Alt+F5 did not show TeX's screen" pane_shows "Output written on sample.pdf"
poll "Alt+F5 did not show the normal screen" normal_screen
on_tmux send-keys -t t Space
poll "a key did not end OS-Window" editor_shown sample.tex

on_tmux send-keys -t t M-F6
poll "Alt+F6 did not start a shell" normal_screen
type_line 'echo "shell-$((6 * 7))"'
poll "the shell did not answer" pane_shows "shell-42"
type_line exit
poll "exit did not bring the editor back" editor_shown sample.tex

# A TeX that loops: Ctrl+C reaches TeX alone.
on_tmux send-keys -t t -l '\def\a{\a}\a'
on_tmux send-keys -t t F7
poll "the looping TeX did not start" normal_screen
sleep 0.3
on_tmux send-keys -t t C-c
poll "Ctrl+C did not interrupt TeX" pane_shows "Interruption."
on_tmux send-keys -t t x Enter
poll "the editor did not survive Ctrl+C" editor_shown sample.tex

# Ctrl+Z in TeX stops the whole job; fg goes on where it was. latexmk
# runs again only on a changed text: a blank changes it.
on_tmux send-keys -t t Space
on_tmux send-keys -t t F7
poll "the looping TeX did not start again" normal_screen
sleep 0.3
on_tmux send-keys -t t C-z
poll "Ctrl+Z did not stop the job" pane_shows "Stopped"
type_line fg
sleep 0.3
on_tmux send-keys -t t C-c
poll "TeX did not go on after fg" pane_shows "Interruption."
on_tmux send-keys -t t x Enter
poll "the editor did not come back after the stopped run" editor_shown sample.tex
on_tmux send-keys -t t BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace

# A SIGTSTP from outside gives the terminal back as at exit; fg repaints.
find_program_pid
screen=$(pane_text)
kill -TSTP "$program_pid"
poll "SIGTSTP did not stop the program" pane_shows "Stopped"
expect_terminal_as_before
type_line fg
poll "fg did not repaint the editor" editor_shown sample.tex
[ "$(pane_text)" = "$screen" ] || fail "the repainted screen differs"
on_tmux send-keys -t t -l 'Z'
poll "the editor did not answer a key after fg" pane_row_has 6 'Z\maketitle'
on_tmux send-keys -t t BSpace F2
poll "F2 did not save the text without the loop" saved_line_is '\maketitle'

before=$(editor_state)
on_tmux send-keys -t t S-F8
poll "a program that does not exist went unsaid" pane_row_has 1 "Missing: no-such-program not found"
[ "$(editor_state)" = "$before" ] || fail "a program that does not exist changed the screen"
on_tmux send-keys -t t C-F9
sleep 0.5
poll "the editor did not come back after the killed program" editor_shown sample.tex
[ "$(editor_state)" = "$before" ] || fail "the editor came back changed after the killed program"
on_tmux send-keys -t t M-F5
poll "the killed program did not run" pane_shows "about to be killed"
on_tmux send-keys -t t Space
poll "a key did not end OS-Window" editor_shown sample.tex

# The job was stopped, so the shell has gone on with its line; fg's status
# is the program's.
on_tmux send-keys -t t M-x
poll "Alt+X did not end the program" program_ended
type_line 'echo "exit-status $?"'
poll "the program did not end with status 0" pane_shows "exit-status 0"
expect_terminal_as_before
echo "PASS"
