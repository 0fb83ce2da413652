#!/usr/bin/env bash
# Runs the program itself inside tmux (a private server): a bracketed paste
# of indented lines with a tab lands byte for byte although auto-indent is
# on, and is saved so; the screen follows every resize at once with the
# text and the cursor kept; below 80 x 24 a one-line request shows and the
# program waits, losing nothing; the wheel scrolls the text; the keypad's
# digits type digits. Inside GNU screen, Esc is Esc (screen holds a lone
# ESC back while mouse reporting is on, making Esc and the next key Alt+key).
set -u

program=$(realpath "${1:?usage: program_in_tmux_test.sh PATH-TO-velkrum-en}")
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

# GNU screen detaches when its terminal goes away, and would keep the
# program running; its session has a name of its own so that it can be ended.
screen_session="velkrum-program-$$-$RANDOM"
end_screen() {
  command -v screen >/dev/null 2>&1 && screen -S "$screen_session" -X quit >/dev/null 2>&1
  harness_cleanup
}
trap end_screen EXIT

row_of() { pane_row "$1" | sed 's/ *$//'; }
row_is() { [ "$(row_of "$1")" = "$2" ]; }
bar_ends_row() {
  local last
  last=$(row_of "$2")
  [ "${last: -1}" = "▼" ] && [ "${#last}" = "$1" ]
}
# A text row without the scroll bar in the last column.
text_of() { pane_row "$1" | sed 's/.$//; s/ *$//'; }
text_is() { [ "$(text_of "$1")" = "$2" ]; }
cursor_is() { pane_format_is '#{cursor_x},#{cursor_y}' "$1"; }
file_is() { [ "$(od -An -c "$1")" = "$(printf '%s' "$2" | od -An -c)" ]; }

# The whole screen at one size: the menu bar on row 0, the status line with
# the file name, the scroll bar's arrows in the last column of rows 2 and
# rows - 1, the text and the cursor where they were.
whole_screen_at() {
  local columns=$1 rows=$2
  on_tmux resize-window -t t -x "$columns" -y "$rows"
  poll "the terminal did not become $columns x $rows" tty_size_is "$rows $columns"
  poll "the menu bar is missing at $columns x $rows" row_is 0 \
    "  File Edit Pattern Archives TeX Options Help"
  poll "the status line is missing at $columns x $rows" pane_shows "PASTE.TEX"
  # The rows above may still be the old frame's: the last row tells when
  # the new one has come.
  poll "the scroll bar does not end in the last row at $columns x $rows" \
    bar_ends_row "$columns" $((rows - 1))
  text_is 2 "    one" || fail "the text moved at $columns x $rows"
  poll "the cursor moved at $columns x $rows" cursor_is "$3"
}

: >"$scratch/PASTE.TEX"
open_session -s t -x 80 -y 25 -c "$scratch" \
  env -u ESCDELAY -u SSH_CONNECTION -u SSH_TTY -u NO_COLOR -u VELKRUM_MOUSE -u STY \
  LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c '"$0" PASTE.TEX; echo "status $?"; exec sleep 60' "$program"
poll "the program did not start" pane_shows "PASTE.TEX"
poll "auto-indent is not on" pane_shows "Indent"

# tmux sends a pasted line end as CR, as terminals do.
on_tmux set-buffer -b indented "$(printf '    one\n\ttwo\n        three\n    four')"
on_tmux paste-buffer -p -b indented -t t
poll "the paste did not land on row 5" text_is 5 "    four"
text_is 3 "○two" || fail "the pasted tab is not a tab character: '$(text_of 3)'"
text_is 4 "        three" || fail "the third line is indented wrongly: '$(text_of 4)'"
on_tmux send-keys -t t F2
poll "F2 did not save the pasted text byte for byte" file_is "$scratch/PASTE.TEX" \
  "$(printf '    one\r\n\ttwo\r\n        three\r\n    four')"

cursor="8,5"
whole_screen_at 100 30 "$cursor"
whole_screen_at 80 24 "$cursor"
whole_screen_at 80 25 "$cursor"

# Below the minimum: the request, and what is typed waits for the screen.
on_tmux resize-window -t t -x 60 -y 20
poll "the request to enlarge the terminal did not show" pane_shows \
  "Please enlarge the terminal to at least 80 x 24."
on_tmux send-keys -t t -l "!"
whole_screen_at 80 25 "9,5"
poll "the key typed while the terminal was too small is missing" text_is 5 "    four!"

# Forty more lines, then the wheel: two notches down from the top scroll
# six lines, the cursor going along with the top row.
for i in $(seq 10 49); do lines+=$'\n'"line $i"; done
on_tmux set-buffer -b lines "$lines"
on_tmux paste-buffer -p -b lines -t t
poll "the long paste did not land" pane_shows "line 49"
on_tmux send-keys -t t C-PageUp
poll "Ctrl+PgUp did not go to the top" cursor_is "0,2"
on_tmux send-keys -t t -H 1b 5b 3c 36 35 3b 31 30 3b 31 30 4d   # wheel down at 10,10
on_tmux send-keys -t t -H 1b 5b 3c 36 35 3b 31 30 3b 31 30 4d
poll "two wheel notches did not scroll six lines" text_is 2 "line 12"
poll "the cursor did not stay on the screen" cursor_is "0,2"

on_tmux send-keys -t t KP1 KP7 KP.
poll "the keypad did not type 17." text_is 2 "17.line 12"

on_tmux send-keys -t t F2
expected=$(printf '    one\r\n\ttwo\r\n        three\r\n    four!\r\nline 10\r\nline 11\r\n17.line 12')
for i in $(seq 13 49); do expected+=$(printf '\r\nline %d' "$i"); done
poll "the second save is not the text byte for byte" file_is "$scratch/PASTE.TEX" "$expected"
on_tmux send-keys -t t M-x
poll "Alt+X did not end the program with status 0" pane_shows "status 0"

if command -v screen >/dev/null 2>&1; then
  on_tmux kill-session -t t
  on_tmux new-session -d -s t -x 80 -y 26 -c "$scratch" \
    env -u STY -u VELKRUM_MOUSE LANG=C.UTF-8 LC_ALL=C.UTF-8 screen -q -U -S "$screen_session" sh -c \
    '"$0"; echo "status $?"; exec sleep 60' "$program" ||
    fail "tmux could not start GNU screen"
  poll "the program did not start inside GNU screen" pane_shows "Noname.TEX"
  on_tmux send-keys -t t Escape
  poll "Esc inside GNU screen did not move the focus to the menu" pane_shows "Main file"
  sleep 0.5  # longer than screen's own wait for the rest of a sequence
  on_tmux send-keys -t t x
  sleep 0.5
  pane_shows "status" && fail "Esc and then x ended the program inside GNU screen"
  on_tmux send-keys -t t M-x
  poll "Alt+X did not end the program inside GNU screen" pane_shows "status 0"
fi

echo "PASS"
