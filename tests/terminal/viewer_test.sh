#!/usr/bin/env bash
# The TeX Live set-up's viewer beside the editor, as a LaTeX author uses it
# on a desk with a display (Xvfb, a D-Bus session of the test's own): F7
# builds the PDF, F8 starts zathura in the background and the editor takes
# keys at once, F8 again finds the same viewer, Ctrl+F8 turns it to the
# page SyncTeX gives for the cursor's line, and the command of an inverse
# search from that page brings the running editor to the line.
set -u

program=${1:?usage: viewer_test.sh VELKRUM-EN EXAMPLES-DIR}
examples=${2:?usage: viewer_test.sh VELKRUM-EN EXAMPLES-DIR}
for tool in Xvfb zathura dbus-run-session gdbus latexmk synctex; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"
poll_seconds=30  # latexmk runs pdfLaTeX twice

displays=$scratch/display
Xvfb -displayfd 3 -screen 0 1024x768x24 3>"$displays" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" ${viewer:+"$viewer"} 2>/dev/null; harness_cleanup' EXIT
poll "Xvfb did not start" test -s "$displays"
export DISPLAY=:$(cat "$displays")

export XDG_RUNTIME_DIR=$scratch/run
export NO_AT_BRIDGE=1  # no accessibility bus to wait for
mkdir -m 700 "$XDG_RUNTIME_DIR" "$scratch/bin"
ln -s "$program" "$scratch/bin/velkrum-en"
export PATH=$scratch/bin:$examples:$PATH
work=$scratch/thesis
mkdir -p "$work/chapters"
cp "$examples/EDIT.CFG" "$work/"
printf '%s\n' '\documentclass{article}' '\begin{document}' 'Main text.' \
  '\input{chapters/intro}' '\end{document}' >"$work/thesis.tex"
{
  echo '% !TeX root = ../thesis.tex'
  for i in $(seq 1 120); do printf 'Paragraph %s with words enough to fill pages.\n\n' "$i"; done
} >"$work/chapters/intro.tex"

open_session -s t -x 80 -y 25 -c "$work" \
  env -u ESCDELAY -u NO_COLOR sh -c '"$0" chapters/intro.tex; echo "status $?"; exec sleep 60' \
  "$program"
poll "the editor did not start" pane_row_has 1 "intro.tex"
on_tmux send-keys -t t F7
poll "Build did not end" pane_row_has 1 "Build: 0 errors"
[ -f "$work/thesis.synctex.gz" ] || fail "Build wrote no SyncTeX file"

on_failure() {
  echo "the viewer's bus: $(tr '\0' '\n' <"/proc/${viewer:-0}/environ" 2>/dev/null | grep DBUS)"
  echo "the page it shows: $(page_shown)"
  ps -eo pid,args | grep "[z]athura"
}
zathuras() { ps -eo args | grep -c "^zathura .*thesis.pdf"; }
on_tmux send-keys -t t F8
poll "View asked no previewer options" pane_shows "Previewer Options"
on_tmux send-keys -t t Enter
poll "View did not end at once" pane_row_has 1 "View: done"
mark=$(ls "$XDG_RUNTIME_DIR"/velkrum-view-* 2>/dev/null)
[ -n "$mark" ] || fail "View left no mark of its viewer"
viewer=$(cat "$mark")
kill -0 "$viewer" 2>/dev/null || fail "the viewer does not run"
on_tmux send-keys -t t q
poll "the editor took no key while the viewer runs" pane_row_has 2 "q% !TeX root"
on_tmux send-keys -t t BSpace

page_shown() {
  gdbus call --session --dest "org.pwmt.zathura.PID-$viewer" --object-path /org/pwmt/zathura \
    --method org.freedesktop.DBus.Properties.Get org.pwmt.zathura pagenumber 2>/dev/null
}
# The page SyncTeX gives for a line of the chapter, counted from 0 as zathura does.
page_of() {
  echo $(($(synctex view -i "$1:1:$work/chapters/intro.tex" -o "$work/thesis.pdf" |
    sed -n 's/^Page://p' | head -1) - 1))
}
# A place sent before the viewer is on the bus would open a second one.
on_bus() { [ -n "$(page_shown)" ]; }
poll "the viewer is not on the session bus" on_bus
(cd "$work" && "$program" --remote +200 chapters/intro.tex) || fail "--remote did not reach the editor"
poll "the editor is not on line 200" pane_row_has 1 "Line  200 "
on_tmux send-keys -t t C-F8
poll "Show place did not end" pane_row_has 1 "Show place: done"
want=$(page_of 200)
[ "$want" -gt 0 ] || fail "line 200 is on the first page; the test shows nothing"
on_page() { [ "$(page_shown)" = "(<uint32 $1>,)" ]; }
poll "the viewer is not on page $want" on_page "$want"

on_tmux send-keys -t t F8
poll "View asked no previewer options" pane_shows "Previewer Options"
on_tmux send-keys -t t Enter
poll "View did not end" pane_row_has 1 "View: done"
[ "$(zathuras)" = 1 ] || fail "a second View started another viewer"

# The command zathura runs for a Ctrl+click, for a place on the first page.
read -r input line < <(synctex edit -o "1:200:300:$work/thesis.pdf" |
  awk -F: '/^Input:/ {input = $2} /^Line:/ {line = $2} END {print input, line}')
[ -n "$line" ] || fail "synctex edit found no source line"
(cd / && "$program" --remote "+$line" "$input") || fail "the inverse search did not reach the editor"
poll "the editor is not on line $line of the file clicked" pane_row_has 1 "Line  $line "

on_tmux send-keys -t t M-x
poll "Alt+X did not ask about the changed text" pane_shows "File has not been saved!"
on_tmux send-keys -t t t
poll "Alt+X did not end the program with status 0" pane_shows "status 0"
echo "PASS"
