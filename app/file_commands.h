#pragma once
// The File menu's commands on the current text and the ring: loading,
// saving, clearing, the windows made for new texts, and the main file.
// "Noname.TEX" marks a text that was never named: Save asks for a name for
// it as for a text without one.
#include <cstdint>

#include "app/window_ring.h"
#include "editor/text_buffer.h"

namespace app {

// File names compare as DOS compares them: without regard to case.
bool SameNameIgnoringCase(const char* a, const char* b);

// The text's name becomes a copy of `name`; false, with the old name kept,
// when memory is short.
[[nodiscard]] bool NameText(editor::EditWindow& text, const char* name);

// Without a name, or named "Noname.TEX" in any mix of cases.
bool IsUnnamed(const editor::EditWindow& text);

// F2 (ask only for an unnamed text) and Alt+F2 (`alwaysAsk`): the file
// selection dialog "Save" when a name is wanted, then the text is written.
// 1 when written, and also on an unexpected result of the write (the text
// then stays marked modified); 0 on Cancel, and when the file cannot be
// created or the disk is full (both reported).
uint8_t SaveFile(editor::EditWindow& text, bool alwaysAsk);

// Before a tool run: the current text as F2 saves it, when modified, then
// every other modified text that has a name, each after its own questions
// (a partial load, a file changed on disk). Texts without a name are left
// alone; a question cancelled leaves that text unsaved and goes on. Each
// text is current while it is saved, and `show` (may be null) shows it
// first, so that a question is seen with its text; the current text is
// the same afterwards.
void SaveModifiedTexts(WindowRing& ring, void (*show)(void* context), void* context);

// Loads the file of the text's name, not modified afterwards. A missing
// file is reported and gives 0, the text empty under that name so that
// saving creates the file; running out of memory is reported and gives 1,
// the text holding what fitted.
uint8_t LoadByName(editor::EditWindow& text);

// True when `dosPath` names nothing yet in a folder that exists: the name of
// a new file, which loading opens empty.
bool NamesNewFile(const char* dosPath);

// F3: the file selection dialog "Load" on the text's name; then unsaved
// changes are asked about (so that Save writes the old text under its old
// name) and the chosen file is loaded. A name that NamesNewFile gives an
// empty text of that name, said in the status line, and 1. 0 when
// cancelled, with the text unchanged; else LoadByName's result.
uint8_t LoadIntoText(editor::EditWindow& text);

// Clear: after the question, the text is one empty line called
// "Noname.TEX", not modified. A cancelled question changes nothing.
void ClearWindow(editor::EditWindow& text);

// Alt+F3: a new window after the current one, loaded with LoadIntoText; a
// cancelled or failed load closes it again, and the text that followed the
// old current one becomes current.
void LoadIntoNewWindow(WindowRing& ring, uint16_t capacity);

// New File: a new empty window "Noname.TEX" after the current one.
void NewFile(WindowRing& ring, uint16_t capacity);

// Main file: the file selection dialog "Select Mainfile" on *mainFile. Ok
// makes the chosen file the main file; Cancel leaves no main file.
void ChooseMainFile(char** mainFile);

}  // namespace app
