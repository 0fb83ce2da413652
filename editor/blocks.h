#pragma once
// The marked block: marking its ends, jumping to them, and deleting,
// copying, moving and shifting it. Each command is an entry of the editor
// key table. A command that needs a block only beeps when there is none.
//
// Deleting, copying and moving (and pasting, editor/clipboard.h) build
// every line they change before they touch the text, so a failure (memory,
// the line table, the line length) reports "Not enough memory." and leaves
// text, cursor, block and markers as they were. The markers move with the
// characters they stand on.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

void SetBlockBegin(EditWindow& window);   // ^K^B
void SetBlockEnd(EditWindow& window);     // ^K^K
void GoToBlockBegin(EditWindow& window);  // ^Q^B
void GoToBlockEnd(EditWindow& window);    // ^Q^K

void DeleteBlock(EditWindow& window);  // ^K^Y
// ^K^C: a copy of the block at the cursor becomes the block; with the cursor
// at block begin the copy goes right behind the block.
void CopyBlock(EditWindow& window);
// ^K^V: the block moves to the cursor and stays marked there.
void MoveBlock(EditWindow& window);

// Shift the block's lines (not a last line that the block ends at column 0
// of) right by blanks or left by characters: ^K^I and ^K^U by one column,
// ^K^O and ^K^Z by the n of one more key: 2 to 9, 0 for 10, 1 for 11.
void IndentBlock(EditWindow& window);
void IndentBlockBy(EditWindow& window);
void UnindentBlock(EditWindow& window);
void UnindentBlockBy(EditWindow& window);

// Inserts text of several lines at `at`: `first` continues line at.line from
// at.column (padded with blanks up to it), the `innerCount` whole lines of
// `inner` follow, and `last` starts the line in which the old rest of line
// at.line continues at column `lastColumn` (at least last's length). The
// records are only read; they may be lines of this very text. Block begin,
// block end and the markers move with the text; the cursor is the caller's.
// False, with nothing changed, when the lines do not fit into the table or
// memory is short.
[[nodiscard]] bool InsertBlockText(EditWindow& window, TextPosition at, const LineRecord& first,
                     const LineRecord* inner, uint16_t innerCount, const LineRecord& last,
                     uint16_t lastColumn);

}  // namespace editor
