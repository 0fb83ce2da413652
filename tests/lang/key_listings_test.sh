#!/usr/bin/env bash
# The two editions list the same keys and commands, each described in its
# own language: a command the German edition has no words for would show
# the English ones, and is reported.
set -u
export LC_ALL=C.UTF-8  # columns are characters
en=${1:?usage: key_listings_test.sh VELKRUM-EN VELKRUM-DE}
de=${2:?usage: key_listings_test.sh VELKRUM-EN VELKRUM-DE}
fail() { echo "FAIL: $*"; exit 1; }

mapfile -t english < <("$en" --keys) || fail "velkrum-en --keys failed"
mapfile -t german < <("$de" --keys) || fail "velkrum-de --keys failed"
[ "${#english[@]}" -eq "${#german[@]}" ] ||
  fail "${#english[@]} lines in English, ${#german[@]} in German"
for i in "${!english[@]}"; do
  e=${english[$i]} g=${german[$i]}
  if [[ $e != "  "* ]]; then
    [[ $g != "  "* ]] || fail "line $((i + 1)): a heading in English only: $e"
    continue
  fi
  # Keys and name fill the first 46 columns; the German "Menü" is one
  # column of two bytes.
  ekeys=${e:0:46} gkeys=${g:0:46}
  [ "${ekeys/menu/Menü}" = "$gkeys" ] || fail "line $((i + 1)): '$ekeys' against '$gkeys'"
  [ "${e:46}" != "${g:46}" ] || fail "no German description: $e"
done
echo PASS
