#pragma once
// The host's command-line arguments as the program's command line takes
// them. An argument is an option when it begins with '-', or with '/' and a
// letter and holds no further '/': "/N500", "-n500" and "/Cmy.cfg" are
// options, "/home/ann/a.tex" and "/5" are files. Everything else names a
// file by its host path, relative or absolute, which is put into DOS form.
#include <cstddef>
#include <cstdint>

#include "host/dos.h"

namespace app {

bool IsOptionArgument(const char* hostArgument);

// "+LINE" and "+LINE:COLUMN" (both from 1) name the place of the file named
// next; an argument that begins with '+' is never a file.
inline bool IsPlaceArgument(const char* hostArgument) {
  return hostArgument[0] == '+';
}
struct PlaceArgument {
  uint32_t line;    // 0: no line number
  uint32_t column;  // 1 when none is given; 0: no column number
};
PlaceArgument ParsePlaceArgument(const char* hostArgument);

// The argument as the program's command line sees it: a file in DOS form
// ("/home/ann/a.tex" is "C:\home\ann\a.tex", "paper/a.tex" is
// "paper\a.tex"); an option as given, except that the value of C (a host
// file name) is in DOS form too ("-C/etc/v.cfg" is "-CC:\etc\v.cfg").
// False when the result does not fit a path field (139 characters).
bool ProgramArgument(const char* hostArgument, char (&programArgument)[host::kDosPathSize]);

}  // namespace app
