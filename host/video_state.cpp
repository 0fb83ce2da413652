#include "host/video_state.h"

namespace host {

// The adapter draws scan lines start..end of the character cell (a cell has
// up to 32 lines; 7 or 13 is the bottom one on CGA/VGA and MDA). A cursor
// that reaches from the bottom up to at least the upper half of the cell
// reads as a block, a thinner one as an underline.
CursorStyle CursorStyleOf(uint16_t shape) {
  const int start = shape >> 8;
  const int end = shape & 0x1F;
  if ((start & 0x20) != 0 || (start & 0x1F) > end) return CursorStyle::Hidden;
  return (start & 0x1F) * 2 <= end + 1 ? CursorStyle::Block : CursorStyle::Underline;
}

}  // namespace host
