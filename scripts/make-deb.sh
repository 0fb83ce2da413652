#!/usr/bin/env bash
# Makes the Debian package "velkrum" of what a build directory has built:
# every edition program, the resource compiler velkrum-rsc, their manual
# pages, the example set-ups with their scripts and the TeX Live EDIT.CFG,
# the guide and the changes (all as cmake installs them). Nothing is built here
# and nothing is installed on the machine; the files are installed into a
# scratch tree (cmake --install with DESTDIR), stripped, and packed.
#
#   scripts/make-deb.sh BUILD-DIRECTORY OUTPUT-DIRECTORY
#
# writes OUTPUT-DIRECTORY/velkrum_VERSION_ARCHITECTURE.deb and prints its name.
# The runtime dependencies are the packages of the shared libraries the
# programs use (dpkg-shlibdeps); TeX Live and the spell check's English and
# German dictionaries are recommended, not required.
set -euo pipefail

usage="usage: make-deb.sh BUILD-DIRECTORY OUTPUT-DIRECTORY"
build=$(cd "${1:?$usage}" && pwd)
outputs=${2:?$usage}
source=$(cd "$(dirname "$0")/.." && pwd)

package=velkrum
maintainer=${DEB_MAINTAINER:-Velkrum developers <velkrum@users.noreply.github.com>}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make-deb.sh: $build is no configured build directory" >&2; exit 1; }
architecture=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# dpkg-shlibdeps expects the package's tree where a source package has it.
root=$work/debian/$package
mkdir -p "$root/DEBIAN"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null

# The programs, not the helper scripts beside them.
is_elf() { [ "$(head -c 4 "$1")" = $'\x7fELF' ]; }
for program in "$root"/usr/bin/*; do
  is_elf "$program" || continue
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$program"
done
gzip -9n "$root"/usr/share/man/man1/*.1

doc=$root/usr/share/doc/$package
install -D -m 644 "$source/packaging/lintian-overrides" "$root/usr/share/lintian/overrides/$package"
# The licence is stated by the copyright file, which Debian wants instead of
# a second copy of the text.
rm -f "$doc/COPYING"
gzip -9n "$doc/NEWS"
cat >"$doc/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Velkrum

Files: *
Copyright: 2026-2027 The Velkrum developers
License: GPL-3.0-or-later

License: GPL-3.0-or-later
 This program is free software: you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation, either version 3 of the License, or (at your option)
 any later version.
 .
 This program is distributed in the hope that it will be useful, but WITHOUT
 ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or
 FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for
 more details.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in "/usr/share/common-licenses/GPL-3".
EOF
# A package without a Debian revision is native: its changelog is
# changelog.gz, made from NEWS, whose "Velkrum VERSION (DATE)" headings
# start the entries.
awk -v package="$package" -v maintainer="$maintainer" '
  function close_entry() {
    if (version == "") return
    command = "date -R -u -d " day "T12:00:00Z"
    command | getline stamp
    close(command)
    printf "\n -- %s  %s\n\n", maintainer, stamp
  }
  /^Velkrum [0-9]/ {
    close_entry()
    version = $2
    day = substr($3, 2, length($3) - 2)
    printf "%s (%s) unstable; urgency=medium\n\n", package, version
    next
  }
  /^$/ { next }
  { print }
  END { close_entry() }
' "$source/NEWS" | head -n -1 | gzip -9n >"$doc/changelog.gz"
find "$root" -type d -exec chmod 755 {} +
find "$root"/usr/share -type f -perm /111 -exec chmod 755 {} +
find "$root"/usr/share -type f ! -perm /111 -exec chmod 644 {} +

printf "Source: %s\n\nPackage: %s\nArchitecture: any\n" "$package" "$package" >"$work/debian/control"
programs=()
for program in "$root"/usr/bin/*; do
  is_elf "$program" && programs+=("-e${program#"$work"/}")
done
depends=$(cd "$work" && dpkg-shlibdeps -O "${programs[@]}" | sed -n 's/^shlibs:Depends=//p') || true
[ -n "$depends" ] || { echo "make-deb.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
rm "$work/debian/control"

(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<EOF
Package: $package
Version: $version
Architecture: $architecture
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Recommends: texlive-latex-base, latexmk, texlive-lang-german, hunspell-en-us, hunspell-de-de
Suggests: zathura, poppler-utils
Section: editors
Priority: optional
Description: full-screen text-mode working environment for TeX documents
 Velkrum is a multi-window text editor with WordStar key commands (^K and ^Q
 prefixes, blocks, a clipboard, search and replace, markers, automatic
 indentation and word wrap), together with a TeX menu that runs TeX, a
 previewer, a printer driver, BibTeX and MakeIndex on a main file and leads
 from TeX's errors back to the lines of the source, text patterns, a key word
 search over many files, keyboard macros, a log viewer and an OS shell.
 .
 It runs in a terminal of 80 x 24 or more, with colours and the mouse where
 the terminal has them. The package holds the English edition velkrum-en, the
 German edition velkrum-de where it was built, and velkrum-rsc, which
 compiles and dumps the resource sets that hold every menu, dialog and
 message.
EOF

mkdir -p "$outputs"
output=$outputs/${package}_${version}_$architecture.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$output" >/dev/null
echo "$output"
