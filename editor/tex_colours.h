#pragma once
// The attributes of a TeX source's colour classes on the editor's blue. The
// foregrounds differ in their low three bits from each other and from the
// text's light green, so that a terminal of eight colours tells them apart
// as well as one of sixteen.
#include <cstdint>

#include "editor/tex_highlight.h"

namespace editor {

inline constexpr uint8_t kTexAttributes[static_cast<int>(TexClass::kCount)] = {
    0x1A,  // text: the normal attribute
    0x1F,  // command: white
    0x13,  // comment: cyan
    0x1E,  // math: yellow
    0x1D,  // bracket: light magenta
    0x1C,  // environment name: light red
    0x1A,  // verbatim: as text
};
inline constexpr uint8_t kMatchedBracketAttribute = 0x3F;    // white on cyan
inline constexpr uint8_t kUnmatchedBracketAttribute = 0x4F;  // white on red

}  // namespace editor
