// The German lines for the shell. They go to the terminal outside the
// screen, so they are UTF-8, as the manual pages.
#include "lang/edition.h"

namespace lang {
namespace {

constexpr ShellTexts kShell = {
    .needsTerminal = "braucht ein Terminal (/dev/tty ließ sich nicht öffnen).",
    .needsCursorTerminal =
        "braucht ein Terminal, das seinen Cursor setzen kann (TERM={} kann es nicht).",
    .needsSize =
        "braucht ein Terminal mit mindestens {} Spalten und {} Zeilen (dieses hat {} × {}).",
    .enlarge = "Bitte vergrößern Sie das Terminal auf mindestens {} x {}.",
    .emergencyCopyKept = "eine Notkopie von {} liegt in {}",
};

}  // namespace

const ShellTexts& Shell() {
  return kShell;
}

}  // namespace lang
