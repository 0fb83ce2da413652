#pragma once
// The colours of TeX sources in the editor: which texts get them, the state
// each line begins in (kept per text beside its lines and recomputed only
// from an edited line on, as far as the states change), and the classes of
// a line for drawing.
#include <cstdint>

#include "editor/tex_highlight.h"
#include "editor/text_buffer.h"

namespace editor {

// What the text primitives did to a text's lines; they report every change.
enum class LineChange : uint8_t {
  kEdited,     // the characters of `line` changed
  kInserted,   // `count` lines were inserted before `line`
  kDeleted,    // `count` lines were removed from `line` on
  kCleared,    // the text was emptied (and may be filled again bypassing the primitives)
  kDestroyed,  // the record goes away
};
void TexLinesChanged(const EditWindow* window, LineChange change, uint16_t line,
                     uint16_t count = 1);

// The Editor Options choice and the default mask, whose extension names TeX
// sources beside .sty .cls .ltx .dtx. Colours are on, for "*.TEX", after
// TexColoursInit.
void SetTexColours(bool on, const char* defaultMask);
void TexColoursInit();

enum class SourceKind : uint8_t { kNone, kTex, kBib };
// By the text's name alone, whatever the choice and the screen.
SourceKind SourceKindOf(const EditWindow& window);
// The kind of colours the window is drawn with now: none when they are
// turned off or the screen is monochrome.
SourceKind ColouredKind(const EditWindow& window);

// The state `line` begins in; computes what is stale above it.
TexLineState TexEntryState(const EditWindow& window, uint16_t line);
// The classes of the line's characters for a text of `kind` (not kNone):
// a buffer of the line's length, valid until the next call.
const TexClass* TexClassesOf(const EditWindow& window, uint16_t line, SourceKind kind);

// Lines highlighted to bring entry states up to date since the start (for
// the tests of how little an edit costs).
uint32_t TexLinesComputed();

}  // namespace editor
