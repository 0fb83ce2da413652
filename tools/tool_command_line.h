#pragma once
// The command line of a tool run, built from the entry's options, the extra
// options of its kind's dialog and the file name.
#include <cstdint>

namespace tools {

// The extra options of the option dialogs' answers; `out` has room for
// kExtraOptionsSize bytes.
inline constexpr int kExtraOptionsSize = 96;
// " /b<first>" unless 0, " /e<last>" unless 0, " /tr<orientation>" unless 0.
void PreviewerExtraOptions(int16_t first, int16_t last, uint8_t orientation, char* out);
// " /nf<copies>" unless 1, then as for the previewer.
void PrinterExtraOptions(uint16_t copies, int16_t first, int16_t last, uint8_t orientation,
                         char* out);
// " f=<font> s=<sizes> m=<printer>", always.
void MfJobExtraOptions(const char* font, const char* sizes, const char* printer, char* out);

// Where the cursor is when the entry runs: the current text's file, as the
// host names it (in the code page, as the command line is), and its line.
struct ToolPlace {
  const char* file = "";
  uint32_t line = 1;  // from 1
};

// options + extra, then the first "%1" replaced by the name part, or, when
// there is none, a blank and the name part appended (so an empty name part
// leaves one trailing blank). Every "%L" is the place's line and every "%F"
// its file, so that a viewer can be shown the cursor's place; lower-case
// %l and %f stay as they are, for a viewer's own options (xdvi's -editor
// takes them). Names are written as the program and the command
// interpreter read them back as one literal word, within the quotes the
// options may already put around them (see DosQuotedWord). A
// host::MemAlloc block, null when memory is short.
[[nodiscard]] char* BuildToolCommandLine(const char* options, const char* extra,
                                         const char* namePart, const ToolPlace& place = {});

}  // namespace tools
