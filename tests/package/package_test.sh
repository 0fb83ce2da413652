#!/usr/bin/env bash
# Packs what the build directory has built with scripts/make-deb.sh and
# checks the package without installing it: its fields, that lintian finds
# no error and no warning (pedantic), that it holds every edition program
# built here with its manual page, the example set-ups, the licence in its
# copyright file and the installed TeX Live set-up, and, unpacked into a
# scratch folder with dpkg-deb -x, that each program runs from there in a
# terminal (tmux) and ends with Alt+X, that in a folder holding only a .tex
# file it finds the installed EDIT.CFG (F7 builds the PDF, F8 the installed
# viewer script, Save options writes the user's folder), that the resource
# compiler compiles the English main set, and that man renders every manual
# page without a warning.
set -u

build=${1:?usage: package_test.sh BUILD-DIRECTORY SOURCE-DIRECTORY}
source=${2:?usage: package_test.sh BUILD-DIRECTORY SOURCE-DIRECTORY}
for tool in dpkg-deb dpkg-shlibdeps tmux man; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../terminal/tmux_harness.sh"

deb=$("$source/scripts/make-deb.sh" "$build" "$scratch") || fail "make-deb.sh failed"
[ -f "$deb" ] || fail "make-deb.sh named no package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* ]] || fail "Depends lacks the C library: $depends"
[[ $depends != *texlive* ]] || fail "TeX Live is a dependency: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in texlive-latex-base latexmk hunspell-en-us hunspell-de-de; do
  [[ ", $recommends," == *", $package,"* ]] || fail "$package is not recommended: $recommends"
done
suggests=$(dpkg-deb -f "$deb" Suggests)
[[ ", $suggests," == *", zathura,"* ]] || fail "the PDF viewer is not suggested: $suggests"
[[ $depends == *libhunspell* ]] || fail "Depends lacks Hunspell: $depends"

if command -v lintian >/dev/null 2>&1; then
  findings=$(lintian --pedantic "$deb" 2>/dev/null | grep -E '^[EW]:')
  [ -z "$findings" ] || fail "lintian reports: $findings"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
programs=(velkrum-rsc)
for edition in en de; do
  [ -x "$build/app/velkrum-$edition" ] && programs+=("velkrum-$edition")
done
for program in "${programs[@]}"; do
  [ -x "$root/usr/bin/$program" ] || fail "the package lacks $program"
  [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "the package lacks $program(1)"
done
grep -qx 'License: GPL-3.0-or-later' "$root/usr/share/doc/velkrum/copyright" ||
  fail "the copyright file does not name GPL-3.0-or-later"
for script in velkrum-dvi-view velkrum-dvi-print; do
  [ -x "$root/usr/bin/$script" ] || fail "the package lacks $script on PATH"
done
for cfg in usr/share/velkrum/EDIT.CFG usr/share/velkrum/de/EDIT.CFG; do
  [ -f "$root/$cfg" ] || fail "the package lacks the installed $cfg"
done
if [ -d "$source/examples" ]; then
  while IFS= read -r example; do
    [ -f "$root/usr/share/doc/velkrum/examples/$example" ] || fail "the package lacks example $example"
  done < <(cd "$source/examples" && find . -type f)
fi

for page in "$root"/usr/share/man/man1/*.1.gz; do
  name=$(basename "$page" .1.gz)
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/warnings") ||
    fail "man could not render $name(1)"
  [ ! -s "$scratch/warnings" ] || fail "man warns about $name(1): $(cat "$scratch/warnings")"
  [[ $rendered == *"${name^^}(1)"* ]] || fail "$name(1) renders without its title"
done

"$root/usr/bin/velkrum-rsc" compile "$source/lang/en/main.rsrc" "$scratch/EDIT.RSC" ||
  fail "the packed velkrum-rsc could not compile the English main set"
[ -s "$scratch/EDIT.RSC" ] || fail "the packed velkrum-rsc wrote no set"

declare -A help_title=([velkrum-en]=Help [velkrum-de]=Hilfe)
for program in "${programs[@]}"; do
  [ "$program" = velkrum-rsc ] && continue
  session=${program#velkrum-}
  pane=$session
  # An empty directory, so that no EDIT.CFG or EDIT.RSC of the build is found.
  mkdir -p "$scratch/run-$session"
  open_session -s "$session" -x 80 -y 25 -c "$scratch/run-$session" \
    env PATH=/usr/bin:/bin sh -c '"$0"; echo "status $?"; exec sleep 60' \
    "$root/usr/bin/$program"
  poll "$program did not show its menu bar" pane_shows "${help_title[$program]}"
  on_tmux send-keys -t "$session" M-x
  poll "Alt+X did not end $program with status 0" pane_shows "status 0"
done

# Installed and used without copying anything: a folder with a .tex file only.
declare -A latex_once_letter=([velkrum-en]=o [velkrum-de]=l)
# Each edition finds its own set-up: the German one in the "de" subfolder.
declare -A installed_cfg=([velkrum-en]=usr/share/velkrum/EDIT.CFG
                          [velkrum-de]=usr/share/velkrum/de/EDIT.CFG)
declare -A build_entry=([velkrum-en]=Build [velkrum-de]=Erstellen)
declare -A previewer_title=([velkrum-en]="Previewer Options" [velkrum-de]=Previewer-Optionen)
if command -v latex >/dev/null 2>&1; then
  for program in "${programs[@]}"; do
    [ "$program" = velkrum-rsc ] && continue
    session=tex-${program#velkrum-}
    pane=$session
    folder=$scratch/$session
    mkdir -p "$folder" "$scratch/home-$session"
    printf '\\documentclass{article}\n\\begin{document}\nInstalled set-up works.\n\\end{document}\n' \
      >"$folder/doc.tex"
    open_session -s "$session" -x 80 -y 25 -c "$folder" \
      env -u DISPLAY PATH="$root/usr/bin:/usr/bin:/bin" HOME="$scratch/home-$session" \
      XDG_CONFIG_HOME="$scratch/config-$session" PAGER="tee $folder/viewed" \
      sh -c '"$0" doc.tex; echo "status $?"; exec sleep 60' "$root/usr/bin/$program"
    poll "$program did not show the text" pane_shows "Installed set-up works."
    on_tmux send-keys -t "$session" F7
    poll "F7 of the installed EDIT.CFG did not build the document" file_written "$folder/doc.pdf"
    poll "$program did not come back after F7" pane_row_has 0 "${help_title[$program]}"
    # The viewer shows a DVI file: TeX/LaTeX once makes one.
    on_tmux send-keys -t "$session" M-t
    poll "the TeX menu is not the edition's set-up" pane_shows "${build_entry[$program]}"
    on_tmux send-keys -t "$session" "${latex_once_letter[$program]}"
    poll "TeX/LaTeX once did not run LaTeX" file_written "$folder/doc.dvi"
    poll "$program did not come back after LaTeX once" pane_row_has 0 "${help_title[$program]}"
    on_tmux send-keys -t "$session" F8
    poll "F8 did not ask for the previewer's options" pane_shows "${previewer_title[$program]}"
    on_tmux send-keys -t "$session" Enter
    poll "F8 did not run the installed viewer script" file_written "$folder/viewed"
    grep -q "Installed set-up works" "$folder/viewed" || fail "the viewer showed: $(cat "$folder/viewed")"
    poll "$program did not come back after F8" pane_row_has 0 "${help_title[$program]}"
    # Options/Save options, the entry seventh below the first.
    on_tmux send-keys -t "$session" M-o Down Down Down Down Down Down Down Enter
    poll "Save options did not write the user's folder" \
      file_written "$scratch/config-$session/velkrum/EDIT.CFG"
    # The same settings; the program writes its lines with CR LF.
    cmp -s "$root/${installed_cfg[$program]}" \
      <(tr -d '\r' <"$scratch/config-$session/velkrum/EDIT.CFG") ||
      fail "Save options changed what it had read"
    on_tmux send-keys -t "$session" M-x
    poll "Alt+X did not end $program with status 0" pane_shows "status 0"
  done
fi

echo "PASS"
