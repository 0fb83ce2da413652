#!/usr/bin/env bash
# Packs what the build directory has built with scripts/make-deb.sh and
# checks the package without installing it: its fields, that lintian finds
# no error, that it holds every edition program built here with its manual
# page and the example set-ups, and, unpacked into a scratch folder with dpkg-deb -x, that each
# program runs from there in a terminal (tmux) and ends with Alt+X, that the
# resource compiler compiles the English main set, and that man renders
# every manual page without a warning.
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
[ "$(dpkg-deb -f "$deb" Recommends)" = "texlive-latex-base, latexmk" ] || fail "TeX Live and latexmk are not recommended"

if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors"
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
[ -f "$root/usr/share/doc/velkrum/copyright" ] || fail "the package lacks its copyright file"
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

echo "PASS"
