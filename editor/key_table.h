#pragma once
// The editor's keys: the table that maps key codes to commands, the key
// reading that turns the two-key commands (^K x, ^Q x, ^O x) and ^L, ^T, ^Y
// into private codes so that every command is one table entry, and the
// dispatch of a key to its command or into the text.
#include <cstdint>
#include <span>
#include <string>

#include "editor/editor_commands.h"
#include "editor/text_buffer.h"

namespace editor {

struct EditorKeyBinding {
  uint16_t key;
  EditorCommandId command;
};

// The private codes of the two-key commands and the translated control keys.
enum PrefixCommand : uint16_t {
  kSetBlockBegin = 0xF015,     // ^K^B
  kSetBlockEnd = 0xF016,       // ^K^K
  kSetMarker1 = 0xF017,        // ^K1 to ^K7: 0xF017 to 0xF01D
  kGoToBlockBegin = 0xF01E,    // ^Q^B
  kGoToBlockEnd = 0xF01F,      // ^Q^K
  kGoToMarker1 = 0xF020,       // ^Q1 to ^Q7: 0xF020 to 0xF026
  kDeleteBlock = 0xF027,       // ^K^Y
  kCopyBlock = 0xF028,         // ^K^C
  kMoveBlock = 0xF029,         // ^K^V
  kIndentBlock = 0xF02A,       // ^K^I
  kIndentBlockBy = 0xF02B,     // ^K^O
  kUnindentBlock = 0xF02C,     // ^K^U
  kUnindentBlockBy = 0xF02D,   // ^K^Z
  kReadBlock = 0xF02E,         // ^K^R
  kWriteBlock = 0xF02F,        // ^K^W
  kPrintBlock = 0xF030,        // ^K^P
  kDeleteWord = 0xF031,        // ^T
  kDeleteToLineEnd = 0xF032,   // ^Q^Y
  kRestoreDeleted = 0xF033,    // ^Q^L
  kSearch = 0xF034,            // ^Q^F
  kGoTo = 0xF035,              // ^Q^G
  kSearchReplace = 0xF036,     // ^Q^A
  kRepeatSearch = 0xF037,      // ^L
  kBlanksToTabs = 0xF038,      // ^K^X
  kTabsToBlanks = 0xF039,      // ^K^E
  kToggleFixedTab = 0xF03A,    // ^Q^T
  kToggleAutoIndent = 0xF03B,  // ^Q^I
  kToggleUnindent = 0xF03C,    // ^Q^U
  kTabSize = 0xF03D,           // ^Q^S
  kPasteClipboard = 0xF03E,    // ^K^A
  kCopyToClipboard = 0xF03F,   // ^K^F
  kJumpToPartner = 0xF040,     // ^Q[ and ^Q]
  kReflowParagraph = 0xF060,   // ^K^J
};

// Which key runs which command, in lookup order; a key appears once.
std::span<const EditorKeyBinding> EditorKeyBindings();

// The command of `key`, or null when no binding has it.
const EditorCommandRecord* FindEditorKey(uint16_t key);

// Reads a key (it becomes the last key) and, for ^K, ^Q and ^O, the second
// key of the command. A second key that makes no command sounds the beep
// and comes back as its converted character, to be typed.
uint16_t ReadEditorKey();

// How the user types the key or code `key` that the bindings hold: "^K^B"
// for a two-key command, "^L" for a translated control key, "Ctrl+PgUp";
// ", " between several ways ("^Y, Ctrl+Backspace").
std::string EditorKeyLabel(uint16_t key);

// Runs the command of `key` or types it. False when the key ends the
// editor's run instead: a key of the exit key set that the table does not
// hold, or a press outside the text area (the last key is then still the
// press).
bool Dispatch(EditWindow& window, uint16_t key);

}  // namespace editor
