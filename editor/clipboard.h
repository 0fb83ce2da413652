#pragma once
// The clipboard: one list of lines for the whole program, so that a block
// copied from one text can be pasted into any other. ^K^F fills it, ^K^A
// inserts it, and the Edit menu's commands work on the current text:
// cut (256) is EditCut, copy (257) CopyToClipboard, paste (258)
// PasteClipboard and delete (259) DeleteBlock of editor/blocks.h.
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

// A block from (bc, br) to (ec, er) is held as er - br + 1 entries: line br
// from bc (up to ec when the block lies within one line), the whole lines
// in between, and line er before ec. The texts belong to the clipboard.
struct ClipboardState {
  uint16_t count;       // 0: empty
  LineRecord* entries;  // a host::MemAlloc table of `count` records
};

ClipboardState& Clipboard();
// Empty, as at start-up.
void ClipboardInit();
// Releases every text and the list; used before each copy and at the end
// of the run.
void ClipboardEmpty();

// ^K^F, Edit copy: the block replaces what the clipboard held. When memory
// runs out the clipboard is left empty. The text does not change.
void CopyToClipboard(EditWindow& window);
// ^K^A, Edit paste: the clipboard's text is inserted at the cursor and
// becomes the block; the cursor stays at its start. An empty clipboard
// pastes nothing, without a beep.
void PasteClipboard(EditWindow& window);
// Edit cut: copies the block to the clipboard and then deletes it. A block
// that could not be copied stays in the text.
void EditCut(EditWindow& window);

}  // namespace editor
