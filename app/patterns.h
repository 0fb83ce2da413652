#pragma once
// Patterns: up to 20 named template files kept in the PatternTable of the
// settings. Select fills a text with a pattern's file; define, change and
// delete keep the table (in memory; Save options writes it).
#include <cstdint>

#include "app/pattern_table.h"
#include "app/window_ring.h"
#include "editor/text_buffer.h"

namespace app {

// Returned by PatternSelect when nothing was chosen.
inline constexpr uint8_t kNoPattern = kMaxPatterns;

// The pattern list starts again at its first entry.
void PatternsInit();

// The selection dialog over the table's names: the chosen index, or
// kNoPattern (Esc, Cancel, an empty table after its message, a dialog that
// could not be shown).
uint8_t PatternSelect(const PatternTable& table);
// The definition dialog on copies of slot `index`; only Ok copies them
// back. True when the slot was changed.
bool PatternDefine(PatternTable& table, uint8_t index);

// Pattern define: a new slot at the end, unless 20 exist (then a message).
void DefineNewPattern(PatternTable& table);
// Pattern change: the chosen pattern's definition.
void ChangePattern(PatternTable& table);
// Pattern delete: the chosen pattern goes at once; the later ones move down.
void DeletePattern(PatternTable& table);

// Pattern select into `text`: after the unsaved-text question, the text
// is replaced by the chosen pattern's file and counts as unchanged; it
// keeps its own name. True when the text now holds the pattern (or as
// much of it as memory allowed, reported); false when nothing was chosen,
// the question was cancelled, or the file was missing ("Patern not found.",
// the text then empty).
bool InsertPattern(const PatternTable& table, editor::EditWindow& text);
// Command 512: with "Insert patterns in new window" a new window is opened
// first and closed again when nothing was inserted.
void PatternSelectCommand(WindowRing& ring, const PatternTable& table, uint16_t capacity,
                          bool inNewWindow);

}  // namespace app
