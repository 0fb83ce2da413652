#include "editor/key_table.h"

#include "editor/block_file.h"
#include "editor/blocks.h"
#include "editor/clipboard.h"
#include "editor/cursor_movement.h"
#include "editor/editing.h"
#include "editor/editor_window.h"
#include "editor/go_to.h"
#include "editor/markers.h"
#include "editor/search.h"
#include "editor/tabs.h"
#include "ui/char_convert.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace editor {

// The order is the lookup order; a key appears once.
const EditorKey EditorKeyTable[] = {
    {ui::keys::Del, DeleteKey, "Del: delete the character at the cursor"},
    {ui::keys::Backspace, BackspaceKey, "Backspace: delete left, join lines, unindent"},
    {ui::keys::Tab, TabKey, "Tab: to the next tab stop"},
    {ui::keys::Enter, EnterKey, "Enter: split the line, auto-indent"},
    {ui::keys::CtrlBackspace, DeleteLine, "^Y, Ctrl+Backspace: delete the line"},
    {ui::keys::Up, CursorUp, "Up: cursor up"},
    {ui::keys::Down, CursorDown, "Down: cursor down"},
    {ui::keys::Left, CursorLeft, "Left: cursor left"},
    {ui::keys::Right, CursorRight, "Right: cursor right"},
    {ui::keys::Home, LineStart, "Home: start of the line"},
    {ui::keys::End, LineEnd, "End: end of the line"},
    {ui::keys::CtrlPgUp, TextStart, "Ctrl+PgUp: start of the text"},
    {ui::keys::CtrlPgDn, TextEnd, "Ctrl+PgDn: end of the text"},
    {ui::keys::CtrlHome, WindowTop, "Ctrl+Home: first row of the window"},
    {ui::keys::CtrlEnd, WindowBottom, "Ctrl+End: last row of the window"},
    {ui::keys::PgUp, PageUp, "PgUp: page up"},
    {ui::keys::PgDn, PageDown, "PgDn: page down"},
    {ui::keys::CtrlLeft, WordLeft, "Ctrl+Left: word left"},
    {ui::keys::CtrlRight, WordRight, "Ctrl+Right: word right"},
    {ui::keys::Ins, ToggleInsertMode, "Ins: insert or overwrite"},
    {kSetBlockBegin, SetBlockBegin, "^K^B: set the block begin"},
    {kSetBlockEnd, SetBlockEnd, "^K^K: set the block end"},
    {kSetMarker1, SetMarkerCommand<1>, "^K1: set marker 1"},
    {kSetMarker1 + 1, SetMarkerCommand<2>, "^K2: set marker 2"},
    {kSetMarker1 + 2, SetMarkerCommand<3>, "^K3: set marker 3"},
    {kSetMarker1 + 3, SetMarkerCommand<4>, "^K4: set marker 4"},
    {kSetMarker1 + 4, SetMarkerCommand<5>, "^K5: set marker 5"},
    {kSetMarker1 + 5, SetMarkerCommand<6>, "^K6: set marker 6"},
    {kSetMarker1 + 6, SetMarkerCommand<7>, "^K7: set marker 7"},
    {kGoToBlockBegin, GoToBlockBegin, "^Q^B: go to the block begin"},
    {kGoToBlockEnd, GoToBlockEnd, "^Q^K: go to the block end"},
    {kGoToMarker1, GoToMarkerCommand<1>, "^Q1: go to marker 1"},
    {kGoToMarker1 + 1, GoToMarkerCommand<2>, "^Q2: go to marker 2"},
    {kGoToMarker1 + 2, GoToMarkerCommand<3>, "^Q3: go to marker 3"},
    {kGoToMarker1 + 3, GoToMarkerCommand<4>, "^Q4: go to marker 4"},
    {kGoToMarker1 + 4, GoToMarkerCommand<5>, "^Q5: go to marker 5"},
    {kGoToMarker1 + 5, GoToMarkerCommand<6>, "^Q6: go to marker 6"},
    {kGoToMarker1 + 6, GoToMarkerCommand<7>, "^Q7: go to marker 7"},
    {kDeleteBlock, DeleteBlock, "^K^Y: delete the block"},
    {kCopyBlock, CopyBlock, "^K^C: copy the block to the cursor"},
    {kMoveBlock, MoveBlock, "^K^V: move the block to the cursor"},
    {kIndentBlock, IndentBlock, "^K^I: indent the block by one column"},
    {kIndentBlockBy, IndentBlockBy, "^K^O: indent the block by n columns"},
    {kUnindentBlock, UnindentBlock, "^K^U: unindent the block by one column"},
    {kUnindentBlockBy, UnindentBlockBy, "^K^Z: unindent the block by n columns"},
    {kReadBlock, ReadBlockFile, "^K^R: read a file into the text at the cursor"},
    {kWriteBlock, WriteBlockFile, "^K^W: write the block to a file"},
    {kPrintBlock, PrintBlock, "^K^P: print the block"},
    {kPasteClipboard, PasteClipboard, "^K^A: paste the clipboard"},
    {kCopyToClipboard, CopyToClipboard, "^K^F: copy the block to the clipboard"},
    {kDeleteWord, DeleteWord, "^T: delete the word"},
    {kDeleteToLineEnd, DeleteToLineEnd, "^Q^Y: delete to the end of the line"},
    {kRestoreDeleted, RestoreDeleted, "^Q^L: restore deleted text"},
    {kSearch, Search, "^Q^F: search"},
    {kGoTo, GoToRowAndColumn, "^Q^G: go to row and column"},
    {kSearchReplace, Replace, "^Q^A: search and replace"},
    {kRepeatSearch, RepeatSearch, "^L: repeat the search or replacement"},
    {kBlanksToTabs, BlanksToTabs, "^K^X: blanks to tabs"},
    {kTabsToBlanks, TabsToBlanks, "^K^E: tabs to blanks"},
    {kToggleFixedTab, ToggleFixedTabulator, "^Q^T: fixed tabulator on or off"},
    {kToggleAutoIndent, ToggleAutoIndent, "^Q^I: auto-indent on or off"},
    {kToggleUnindent, ToggleUnindent, "^Q^U: unindent on or off"},
    {kTabSize, TabSizeDialog, "^Q^S: size of the tabulator"},
    {ui::keys::MouseLeftPress, MouseLeftPress, "left mouse press: cursor, scroll bar"},
    {ui::keys::MouseLeftHeld, MouseLeftHeld, "left mouse button held: mark the block"},
    {0, nullptr, nullptr},
};

namespace {

// Second keys, as upper-case characters (control characters count as
// their letters).
struct SecondKey {
  uint8_t character;
  uint16_t code;
};

constexpr SecondKey kBlockKeys[] = {
    {'1', kSetMarker1},     {'2', kSetMarker1 + 1},  {'3', kSetMarker1 + 2},
    {'4', kSetMarker1 + 3}, {'5', kSetMarker1 + 4},  {'6', kSetMarker1 + 5},
    {'7', kSetMarker1 + 6}, {'A', kPasteClipboard},  {'B', kSetBlockBegin},
    {'C', kCopyBlock},      {'E', kTabsToBlanks},    {'F', kCopyToClipboard},
    {'I', kIndentBlock},    {'K', kSetBlockEnd},     {'O', kIndentBlockBy},
    {'P', kPrintBlock},     {'R', kReadBlock},       {'U', kUnindentBlock},
    {'V', kMoveBlock},      {'W', kWriteBlock},      {'X', kBlanksToTabs},
    {'Y', kDeleteBlock},    {'Z', kUnindentBlockBy}, {0, 0},
};

constexpr SecondKey kQuickKeys[] = {
    {'1', kGoToMarker1},
    {'2', kGoToMarker1 + 1},
    {'3', kGoToMarker1 + 2},
    {'4', kGoToMarker1 + 3},
    {'5', kGoToMarker1 + 4},
    {'6', kGoToMarker1 + 5},
    {'7', kGoToMarker1 + 6},
    {'A', kSearchReplace},
    {'B', kGoToBlockBegin},
    {'F', kSearch},
    {'G', kGoTo},
    {'I', kToggleAutoIndent},
    {'K', kGoToBlockEnd},
    {'L', kRestoreDeleted},
    {'S', kTabSize},
    {'T', kToggleFixedTab},
    {'U', kToggleUnindent},
    {'Y', kDeleteToLineEnd},
    {0, 0},
};

struct PrefixKey {
  uint16_t key;
  const SecondKey* seconds;
};
constexpr PrefixKey kPrefixKeys[] = {
    {ui::keys::CtrlK, kBlockKeys},
    {ui::keys::CtrlQ, kQuickKeys},
    {ui::keys::CtrlO, kQuickKeys},
};

struct ControlKey {
  uint16_t key;
  uint16_t code;
};
constexpr ControlKey kControlKeys[] = {
    {ui::keys::CtrlL, kRepeatSearch},
    {ui::keys::CtrlT, kDeleteWord},
    {ui::keys::CtrlY, ui::keys::CtrlBackspace},
};

// ^B, b and B are one second key; an extended key (low byte 0) becomes '@'.
uint8_t SecondKeyCharacter(uint16_t key) {
  auto c = static_cast<uint8_t>(ui::UpperChar(key & 0xFF));
  if (c < 0x20) c = static_cast<uint8_t>(c + 0x40);
  return c;
}

uint16_t ReadSecondKey(const SecondKey* seconds) {
  const uint8_t c = SecondKeyCharacter(ui::ReadKey());
  for (const SecondKey* s = seconds; s->character != 0; ++s) {
    if (s->character == c) return s->code;
  }
  ui::Beep();
  return c;
}

}  // namespace

const EditorKey* FindEditorKey(uint16_t key) {
  for (const EditorKey* entry = EditorKeyTable; entry->command != nullptr; ++entry) {
    if (entry->key == key) return entry;
  }
  return nullptr;
}

uint16_t ReadEditorKey() {
  const uint16_t key = ui::ReadKey();
  for (const PrefixKey& prefix : kPrefixKeys) {
    if (prefix.key == key) return ReadSecondKey(prefix.seconds);
  }
  for (const ControlKey& control : kControlKeys) {
    if (control.key == key) return control.code;
  }
  return key;
}

bool Dispatch(EditWindow& window, uint16_t key) {
  if (const EditorKey* entry = FindEditorKey(key); entry != nullptr) {
    entry->command(window);
    return ui::Input().lastKey != ui::keys::MouseLeftPress;
  }
  if (ui::IsExitKey(key)) return false;
  TypeChar(window, key);
  return true;
}

}  // namespace editor
