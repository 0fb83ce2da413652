#!/usr/bin/env bash
# The program in tmux, as a German user has it: a UTF-8 LaTeX file with LF
# line ends shows its umlauts, its "5€" and „Zitat“; "ß" and "€" typed into
# it and saved leave valid UTF-8 that latex reads (when latex is
# installed), the saved file differs from the original in the edited line
# only; "€" typed into a Latin-1 file is refused with a bell; and a file
# without an extension (README) is edited as itself.
set -u

program=${1:?usage: utf8_texts_test.sh PATH-TO-velkrum-en}
# Every tmux call takes the terminal to be UTF-8, whatever the locale the
# test runs in.
tmux_flags=(-u)
source "$(dirname "${BASH_SOURCE[0]}")/tmux_harness.sh"

program_ended() { pane_shows "status 0"; }

cd "$scratch" || exit 1
cat > brief.tex <<'EOF'
\documentclass{article}
\usepackage[utf8]{inputenc}
\usepackage[T1]{fontenc}
\begin{document}
Grüße aus München!
Schöne Äpfel und Öl für die Straße.
Sie kosten 5€ – „Zitat“ – sagt er.
\end{document}
EOF
cp brief.tex original.tex
printf 'Read me first.\nSecond line.\n' > README

open_session -s t -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL= -e LC_CTYPE= \
  "cd '$scratch' && '$program' brief.tex; echo \"status \$?\"; sleep 60"
poll "the umlauts were not shown as umlauts" pane_shows "Grüße aus München!"
poll "the euro sign and the quotes were not shown" pane_shows "Sie kosten 5€ – „Zitat“ – sagt er."
on_tmux send-keys -t t Down Down Down Down End
on_tmux send-keys -t t -l " Heiß 7€"
poll "the typed sharp s and euro sign were not shown" pane_shows "Grüße aus München! Heiß 7€"
on_tmux send-keys -t t F2
on_tmux send-keys -t t M-x
poll "the program did not end" program_ended

iconv -f UTF-8 -t UTF-8 brief.tex >/dev/null 2>&1 || fail "the saved file is not valid UTF-8"
expected_diff=$'5c5\n< Grüße aus München!\n---\n> Grüße aus München! Heiß 7€'
[ "$(diff original.tex brief.tex)" = "$expected_diff" ] ||
  fail "the saved file differs in more than the edited line: $(diff original.tex brief.tex | cat -A)"
if command -v latex >/dev/null 2>&1; then
  latex -interaction=nonstopmode -halt-on-error brief.tex >/dev/null 2>&1 ||
    fail "latex did not read the saved file: $(grep -m3 '^!' brief.log)"
fi

on_tmux kill-session -t t
printf 'Caf\xe9 au lait\n' > latin.tex
open_session -s t -x 80 -y 25 -e LANG=C.UTF-8 \
  "cd '$scratch' && '$program' latin.tex; echo \"status \$?\"; sleep 60"
poll "the Latin-1 file was not loaded" pane_shows "au lait"
on_tmux send-keys -t t -l "€"
poll "the euro sign did not ring the bell in a Latin-1 text" \
  test "$(on_tmux display -p -t t '#{window_bell_flag}')" = 1
on_tmux send-keys -t t M-x
poll "the program did not end" program_ended
[ "$(cat latin.tex)" = $'Caf\xe9 au lait' ] || fail "the Latin-1 file changed: $(cat -A latin.tex)"

on_tmux kill-session -t t
open_session -s t -x 80 -y 25 -e LANG=C.UTF-8 \
  "cd '$scratch' && '$program' README; echo \"status \$?\"; sleep 60"
poll "README was not loaded" pane_shows "Read me first."
on_tmux send-keys -t t Down End
on_tmux send-keys -t t -l " Added."
on_tmux send-keys -t t F2
on_tmux send-keys -t t M-x
poll "the program did not end" program_ended
[ "$(cat README)" = $'Read me first.\nSecond line. Added.' ] || fail "README as saved: $(cat -A README)"
[ ! -e README. ] && [ ! -e README.TEX ] || fail "another file than README was written: $(ls)"
echo "PASS"
