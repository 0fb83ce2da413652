#!/usr/bin/env bash
# Runs velkrum-de inside tmux as a user would: its German menu bar and status
# line reach the terminal as UTF-8, an umlaut typed there is shown back, the
# File menu and the question before a modified text is dropped are German,
# and Alt+X with "Verwerfen" ends it with status 0. Where the locale is not
# UTF-8 the umlauts arrive as their letters without the dots.
set -u

program=${1:?usage: german_edition_test.sh PATH-TO-velkrum-de}
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

pane_hides() { ! pane_shows "$1"; }

open_session -s t -x 80 -y 25 -c "$scratch" \
  env -u ENV -u ESCDELAY -u NO_COLOR -u LC_ALL -u LC_CTYPE PS1='$ ' PROGRAM="$program" /bin/sh
poll "the shell did not start" pane_shows '$'

# A UTF-8 terminal.
type_line 'clear; LANG=C.UTF-8 "$PROGRAM"; echo "status $?"'
poll "the German menu bar was never drawn" pane_shows "  Datei Editieren Vorlage Archiv TeX Optionen Hilfe"
poll "the status line is not German" pane_shows " Zeile 1     Spalte 1     Einfügen Auto-Tab     Rück-Tab"
pane_shows "Namenlos.TEX" || fail "the unnamed text is not Namenlos.TEX"
on_tmux send-keys -t t -l "Grüße"
poll "the typed umlauts were not shown back" pane_shows "Grüße"
on_tmux send-keys -t t M-d
poll "Alt+D did not open the File menu, Datei" pane_shows "║ Schließen      F4 ║"
on_tmux send-keys -t t Escape
poll "Esc did not close the File menu" pane_hides "║ Schließen      F4 ║"
on_tmux send-keys -t t M-x
poll "Alt+X did not ask about the modified text" pane_shows "Die Datei wurde nicht gesichert!"
pane_shows "Sichern als" || fail "the question's buttons are not German"
on_tmux send-keys -t t v
poll "Verwerfen did not end the program with status 0" pane_shows "status 0"

# A terminal without UTF-8.
type_line 'clear; LANG=C "$PROGRAM"; echo "status $?"'
poll "without UTF-8 the umlauts did not lose their dots" pane_shows "Einfugen Auto-Tab     Ruck-Tab"
on_tmux send-keys -t t M-x
poll "Alt+X did not end the program with status 0" pane_shows "status 0"

# The lines for the shell are German too: a terminal that cannot place its
# cursor, one too small (asked to grow while running), an emergency copy.
type_line 'clear; TERM=dumb LANG=C.UTF-8 "$PROGRAM"; echo "status $?"'
# (The line is wider than the pane: its first row is looked for.)
poll "TERM=dumb was not refused in German" pane_shows \
  "velkrum-de: braucht ein Terminal, das seinen Cursor setzen kann (TERM=dumb kann"
type_line 'clear; LANG=C.UTF-8 "$PROGRAM"; echo "status $?"'
poll "the German menu bar was never drawn" pane_shows "  Datei Editieren Vorlage Archiv TeX Optionen Hilfe"
on_tmux resize-window -t t -x 70 -y 20
poll "the request to enlarge the terminal is not German" pane_shows \
  "Bitte vergrößern Sie das Terminal auf mindestens 80 x 24."
on_tmux resize-window -t t -x 80 -y 25
poll "the screen did not come back at 80 x 25" pane_shows "  Datei Editieren Vorlage Archiv TeX Optionen Hilfe"
on_tmux send-keys -t t M-x
poll "Alt+X did not end the program with status 0" pane_shows "status 0"
printf 'gerettet\n' >"$scratch/kap.tex.save"
type_line 'clear; LANG=C.UTF-8 "$PROGRAM" kap.tex 2>"stderr"; echo "status $?"'
poll "the program did not start on kap.tex" pane_shows "kap.tex"
on_tmux send-keys -t t M-x
poll "Alt+X did not end the program with status 0" pane_shows "status 0"
grep -qxF "velkrum-de: eine Notkopie von kap.tex liegt in kap.tex.save" "$scratch/stderr" ||
  fail "the emergency copy was named so: $(cat "$scratch/stderr")"

echo "PASS"
