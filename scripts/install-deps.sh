#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are
# missing: directly as root, through sudo when that works without a password,
# otherwise it prints the apt-get line to run and stops.
set -euo pipefail

# libhunspell-dev and the two dictionaries build and test the spell check;
# hunspell's own program is what its benchmark is set against.
packages=(cmake ninja-build g++ clang pkg-config libncurses-dev ncurses-term
          libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux screen
          dpkg-dev lintian man-db libhunspell-dev hunspell-en-us hunspell-de-de hunspell
          # the viewer beside the editor, tried on a display of its own
          xvfb zathura dbus-daemon libglib2.0-bin)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# TeX for the TeX Live example and the tests that run TeX; a TeX installed
# some other way (TeX Live's own installer) serves as well.
command -v latex >/dev/null 2>&1 || missing+=(texlive-latex-base)
# The example's build key runs latexmk.
command -v latexmk >/dev/null 2>&1 || missing+=(latexmk)
# The German example writes German with babel.
kpsewhich ngerman.ldf >/dev/null 2>&1 || missing+=(texlive-lang-german)
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo -n)
else
  echo "Velkrum needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" $line
