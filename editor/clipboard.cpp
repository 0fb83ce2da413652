/*
 * Keeps the program's one clipboard and moves blocks between it and the text. Copying and cutting
 * share CopyBlockToClipboard, which checks the block, fills the list and reports failure itself,
 * so its callers need only the result. Pasting reads the entries without changing them, so the
 * same text can be pasted again.
 */
#include "editor/clipboard.h"

#include <algorithm>

#include "editor/blocks.h"
#include "editor/editor_state.h"
#include "host/memory.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace editor {
namespace {

ClipboardState g_clipboard;

// The block as the clipboard's entries. False, with the clipboard empty,
// when memory is short.
bool FillClipboard(const EditWindow& window) {
  ClipboardEmpty();
  const TextPosition b = window.positions[kBlockBegin];
  const TextPosition e = window.positions[kBlockEnd];
  const auto count = static_cast<uint16_t>(e.line - b.line + 1);
  auto* entries = static_cast<LineRecord*>(host::MemAlloc(count * sizeof(LineRecord)));
  if (entries == nullptr) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const auto line = static_cast<uint16_t>(b.line + i);
    const uint16_t column = i == 0 ? b.column : 0;
    const uint16_t length =
        line == e.line ? static_cast<uint16_t>(e.column - column) : kMaxLineLength;
    LineRecord* record = ExtractText(&window, line, column, length);
    // Only the entries before i hold texts by now, so just those are released, then the table.
    if (record == nullptr) {
      while (i-- > 0) host::MemFree(entries[i].text);
      host::MemFree(entries);
      return false;
    }
    // The entry takes over the record's text.
    entries[i] = *record;
    // Cleared so that freeing the record does not free the text the entry now owns.
    record->text = nullptr;
    FreeLineRecord(record);
  }
  g_clipboard = ClipboardState{count, entries};
  return true;
}

bool CopyBlockToClipboard(const EditWindow& window) {
  // Checked before FillClipboard empties the list, so a copy without a block keeps the old
  // contents.
  if (!BlockValid(&window)) {
    ui::Beep();
    return false;
  }
  if (FillClipboard(window)) return true;
  ui::ReportError(ui::kErrorNoMemory);
  return false;
}

}  // namespace

ClipboardState& Clipboard() {
  return g_clipboard;
}

// Forgets the pointers without freeing them; a filled clipboard has to go through ClipboardEmpty
// instead.
void ClipboardInit() {
  g_clipboard = ClipboardState{};
}

void ClipboardEmpty() {
  for (uint16_t i = 0; i < g_clipboard.count; ++i) host::MemFree(g_clipboard.entries[i].text);
  host::MemFree(g_clipboard.entries);
  // With the count back at 0, a second call finds no texts to free twice.
  g_clipboard = ClipboardState{};
}

void CopyToClipboard(EditWindow& window) {
  CopyBlockToClipboard(window);
}

void PasteClipboard(EditWindow& window) {
  const uint16_t count = g_clipboard.count;
  if (count == 0) return;
  const TextPosition at = window.cursor();
  const LineRecord* entries = g_clipboard.entries;
  const LineRecord& last = entries[count - 1];
  bool pasted;
  TextPosition end;
  if (count == 1) {
    // With one entry, `last` is also the first, and the line is not split. Pasting 4 characters at
    // column 10 ends the block at column 14.
    pasted = InsertText(&window, at.line, at.column, &last);
    end = TextPosition{static_cast<uint16_t>(
                           std::min<uint32_t>(uint32_t{at.column} + last.length, kMaxLineLength)),
                       at.line};
  } else {
    // The first and last entries join the two halves of the cursor's line, so only count - 2 are
    // whole lines. The old rest of the line follows directly after `last`, where the block ends.
    pasted = InsertBlockText(window, at, entries[0], entries + 1, static_cast<uint16_t>(count - 2),
                             last, last.length);
    end = TextPosition{last.length, static_cast<uint16_t>(at.line + count - 1)};
  }
  if (!pasted) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  window.blockBegin() = at;
  window.blockEnd() = end;
  window.flags |= kModifiedFlag | kRedrawFlag;
}

void EditCut(EditWindow& window) {
  // The deletion depends on the copy having succeeded.
  if (CopyBlockToClipboard(window)) DeleteBlock(window);
}

}  // namespace editor
