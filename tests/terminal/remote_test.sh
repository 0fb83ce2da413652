#!/usr/bin/env bash
# Two editors in two tmux sessions, told where to go from outside as a
# viewer's inverse search or a user's other shell tells them: the one in
# the caller's session is chosen over the newer one, a caller in neither
# reaches the newer one, an editor that was killed leaves a socket that is
# passed over and removed, and with none left the call says so.
set -u

program=${1:?usage: remote_test.sh VELKRUM-EN [VELKRUM-DE]}
other_edition=${2:-$program}

source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

run="$scratch/run"
mkdir -m 700 "$run"
export XDG_RUNTIME_DIR=$run
mkdir "$scratch/chapters"
for i in $(seq 1 60); do echo "intro line $i"; done >"$scratch/chapters/intro.tex"
for i in $(seq 1 30); do echo "thesis line $i"; done >"$scratch/thesis.tex"

editor() {
  open_session -s "$1" -x 80 -y 25 -c "$scratch" \
    env -u ESCDELAY -u NO_COLOR -u DISPLAY XDG_RUNTIME_DIR="$run" \
    sh -c '"$0" thesis.tex; echo "status $?"; exec sleep 60' "$program"
  poll "editor $1 did not start" pane_row_has 1 "thesis.tex" "$1"
}
sockets() { find "$run/velkrum" -type s | wc -l; }
sockets_are() { [ "$(sockets)" = "$1" ]; }

editor a
poll "editor a has no socket" sockets_are 1
editor b
poll "editor b has no socket" sockets_are 2
[ "$(stat -c %a "$run/velkrum")" = 700 ] || fail "the socket folder is not 0700"

# From outside both sessions: the newer editor, b.
(cd "$scratch" && "$program" --remote +12 chapters/intro.tex) || fail "--remote did not deliver"
poll "b did not go to intro.tex" pane_row_has 1 "intro.tex" b
poll "b is not on line 12" pane_row_has 1 "Line  12 " b
pane_row_has 1 "thesis.tex" a || fail "a moved though b was asked"

# From a window of session a: a, though older, and by the other edition.
on_tmux new-window -d -t a -c "$scratch" \
  "XDG_RUNTIME_DIR='$run' '$other_edition' --remote +25:3 chapters/intro.tex; echo \$? >'$scratch/rc'"
poll "the call from session a did not end" test -s "$scratch/rc"
[ "$(cat "$scratch/rc")" = 0 ] || fail "the call from session a failed"
poll "a did not go to intro.tex" pane_row_has 1 "intro.tex" a
poll "a is not on line 25, column 3" pane_row_has 1 "Line  25    Column 3 " a
pane_row_has 1 "Line  12 " b || fail "b moved though a was asked"

# b killed: its socket stays behind, is passed over, and goes.
shell=$(on_tmux list-panes -t b -F '#{pane_pid}')
kill -9 "$(ps -o pid= --ppid "$shell")"
poll "b did not end" pane_shows "status 137" b
[ "$(sockets)" = 2 ] || fail "the killed editor's socket is not there to be found"
(cd "$scratch" && "$program" --remote +3 thesis.tex) || fail "--remote did not reach a"
poll "a did not go to thesis.tex line 3" pane_row_has 1 "Line  3 " a
pane_row_has 1 "thesis.tex" a || fail "a did not make thesis.tex current"
[ "$(sockets)" = 1 ] || fail "the stale socket was not removed"

# a ends: no socket, and the call says that nothing runs.
on_tmux send-keys -t a M-x
poll "a did not end with status 0" pane_shows "status 0" a
[ "$(sockets)" = 0 ] || fail "a left its socket behind"
message=$(cd "$scratch" && "$program" --remote +3 thesis.tex 2>&1)
[ $? = 1 ] || fail "--remote without an editor did not fail"
case $message in *"no Velkrum runs"*) ;; *) fail "no clear message: $message" ;; esac
echo "PASS"
