#pragma once
// The magic comment by which a part of a document names the document's main
// file, as TeX front ends write it in a text's first lines:
//   % !TeX root = ../thesis.tex
// "%" and "!" with or without a blank between them, "TeX" and "root" in any
// case, blanks around "=" as one likes; the name is relative to the text's
// own folder.
#include <cstddef>
#include <string>
#include <string_view>

#include "editor/text_buffer.h"
#include "host/dos.h"

namespace app {

// Only the first lines are looked at, as the front ends do.
inline constexpr int kTexRootLines = 20;

// The name the line's magic comment gives, or empty when the line holds
// none.
std::string_view TexRootOfLine(std::string_view line);

// The main file the text's magic comment names, as a full DOS name relative
// to the text's folder; false when its first lines hold none.
bool TexRootOfText(const editor::EditWindow& text, char (&root)[host::kDosPathSize]);

}  // namespace app
