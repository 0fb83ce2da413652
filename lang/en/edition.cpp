// The English edition. Its resource sets are compiled from main.rsrc,
// macro.rsrc and editor.rsrc into generated sources of the build.
#include "lang/edition.h"

const char* lang::ProgramName() {
  return "velkrum-en";
}
