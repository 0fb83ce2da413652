#pragma once
// Reading the errors and warnings out of the transcripts BibTeX (".blg")
// and MakeIndex (".ilg") write. Both are small and read whole.
//
// BibTeX names the place of an error after three dashes, on the message's
// line or on the next one:
//   I was expecting a `,' or a `}'---line 3 of file refs.bib
//   I couldn't open database file nofile.bib
//   ---line 4 of file m.aux
//   I found no database files---while reading file m.aux
// and writes a warning as "Warning--MESSAGE", its place (when it has one)
// on the next line as "--line 5 of file refs.bib".
//
// MakeIndex writes a header with the place and the message on the next
// line:
//   !! Input index error (file = main.idx, line = 1):
//      -- Extra `@' at position 3 of first argument.
//   ## Warning (input = i.idx, line = 1; output = i.ind, line = 3):
//      -- Unmatched range opening operator (.
//
// A message without a place of its own is placed at its line of the
// transcript, named `transcript`.
#include <string_view>

#include "tools/tex_log.h"

namespace tools {

using ToolLogSink = void (*)(void* context, const TexLogError& entry, bool warning);

void ReadBibTexLog(std::string_view text, const char* transcript, ToolLogSink sink, void* context);
void ReadMakeIndexLog(std::string_view text, const char* transcript, ToolLogSink sink,
                      void* context);

}  // namespace tools
