/*
 * Holds the English terminal and emergency-copy messages in one constant table, handed out by
 * reference.
 */
#include "lang/edition.h"

namespace lang {
namespace {

// needsSize has four {}: the required columns and rows, then the present ones.
constexpr ShellTexts kShell = {
    .needsTerminal = "needs a terminal (it could not open /dev/tty).",
    .needsCursorTerminal = "needs a terminal that can place its cursor (TERM={} cannot).",
    .needsSize = "needs a terminal of at least {} columns and {} rows (this one has {} × {}).",
    .enlarge = "Please enlarge the terminal to at least {} x {}.",
    .emergencyCopyKept = "an emergency copy of {} is kept as {}",
};

}  // namespace

const ShellTexts& Shell() {
  return kShell;
}

}  // namespace lang
