/*
 * Turns raw keys into editor actions. ReadEditorKey folds a prefix key and its second key, or a
 * translated control key, into one 16-bit code, so the rest of the editor sees single codes only.
 * Dispatch takes such a code, looks it up in kBindings through FindEditorKey and runs the command,
 * types the character, or returns false to end the run. EditorKeyLabel walks the same tables
 * backwards to tell the user what to press, so a change to a table changes both the keys and their
 * labels.
 */
#include "editor/key_table.h"

#include <span>
#include <string>

#include "editor/editing.h"
#include "editor/undo.h"
#include "ui/char_convert.h"
#include "ui/key_label.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/pasted_key.h"
#include "ui/screen.h"

namespace editor {
namespace {

using Id = EditorCommandId;

// The order is the lookup order; a key appears once.
constexpr EditorKeyBinding kBindings[] = {
    {ui::keys::Del, Id::DeleteChar},
    {ui::keys::Backspace, Id::Backspace},
    {ui::keys::Tab, Id::Tab},
    {ui::keys::Enter, Id::Enter},
    {ui::keys::CtrlBackspace, Id::DeleteLine},
    {ui::keys::Up, Id::CursorUp},
    {ui::keys::Down, Id::CursorDown},
    {ui::keys::Left, Id::CursorLeft},
    {ui::keys::Right, Id::CursorRight},
    {ui::keys::Home, Id::LineStart},
    {ui::keys::End, Id::LineEnd},
    {ui::keys::CtrlPgUp, Id::TextStart},
    {ui::keys::CtrlPgDn, Id::TextEnd},
    {ui::keys::CtrlHome, Id::WindowTop},
    {ui::keys::CtrlEnd, Id::WindowBottom},
    {ui::keys::PgUp, Id::PageUp},
    {ui::keys::PgDn, Id::PageDown},
    {ui::keys::CtrlLeft, Id::WordLeft},
    {ui::keys::CtrlRight, Id::WordRight},
    {ui::keys::Ins, Id::ToggleInsertMode},
    {kSetBlockBegin, Id::SetBlockBegin},
    {kSetBlockEnd, Id::SetBlockEnd},
    {kSetMarker1, Id::SetMarker1},
    {kSetMarker1 + 1, Id::SetMarker2},
    {kSetMarker1 + 2, Id::SetMarker3},
    {kSetMarker1 + 3, Id::SetMarker4},
    {kSetMarker1 + 4, Id::SetMarker5},
    {kSetMarker1 + 5, Id::SetMarker6},
    {kSetMarker1 + 6, Id::SetMarker7},
    {kGoToBlockBegin, Id::GoToBlockBegin},
    {kGoToBlockEnd, Id::GoToBlockEnd},
    {kGoToMarker1, Id::GoToMarker1},
    {kGoToMarker1 + 1, Id::GoToMarker2},
    {kGoToMarker1 + 2, Id::GoToMarker3},
    {kGoToMarker1 + 3, Id::GoToMarker4},
    {kGoToMarker1 + 4, Id::GoToMarker5},
    {kGoToMarker1 + 5, Id::GoToMarker6},
    {kGoToMarker1 + 6, Id::GoToMarker7},
    {kDeleteBlock, Id::DeleteBlock},
    {kCopyBlock, Id::CopyBlock},
    {kMoveBlock, Id::MoveBlock},
    {kIndentBlock, Id::IndentBlock},
    {kIndentBlockBy, Id::IndentBlockBy},
    {kUnindentBlock, Id::UnindentBlock},
    {kUnindentBlockBy, Id::UnindentBlockBy},
    {kReadBlock, Id::ReadBlockFile},
    {kWriteBlock, Id::WriteBlockFile},
    {kPrintBlock, Id::PrintBlock},
    {kPasteClipboard, Id::PasteClipboard},
    {kCopyToClipboard, Id::CopyToClipboard},
    {kDeleteWord, Id::DeleteWord},
    {kDeleteToLineEnd, Id::DeleteToLineEnd},
    {kRestoreDeleted, Id::RestoreDeleted},
    {kSearch, Id::Search},
    {kGoTo, Id::GoToRowAndColumn},
    {kSearchReplace, Id::Replace},
    {kRepeatSearch, Id::RepeatSearch},
    {kBlanksToTabs, Id::BlanksToTabs},
    {kTabsToBlanks, Id::TabsToBlanks},
    {kToggleFixedTab, Id::ToggleFixedTabulator},
    {kToggleAutoIndent, Id::ToggleAutoIndent},
    {kToggleUnindent, Id::ToggleUnindent},
    {kTabSize, Id::TabSizeDialog},
    {kJumpToPartner, Id::JumpToPartner},
    {ui::keys::MouseLeftPress, Id::MousePress},
    {ui::keys::MouseLeftHeld, Id::MouseHeld},
    {ui::keys::MouseWheelUp, Id::WheelUp},
    {ui::keys::MouseWheelDown, Id::WheelDown},
    {ui::keys::CtrlUnderscore, Id::Undo},
    {ui::keys::CtrlCaret, Id::Redo},
    {kReflowParagraph, Id::ReflowParagraph},
};

// Second keys, as upper-case characters (control characters count as
// their letters).
struct SecondKey {
  // Compared with the result of SecondKeyCharacter, which is already in upper case: an entry in
  // lower case would not match.
  uint8_t character;
  // Needs a row in kBindings. Without one Dispatch finds no command and goes on to treat the code
  // as an exit key or as text.
  uint16_t code;
};

// The second keys after ^K. Marker codes are consecutive, so '3' gives kSetMarker1 + 2 = 0xF019.
constexpr SecondKey kBlockKeys[] = {
    {'1', kSetMarker1},     {'2', kSetMarker1 + 1},  {'3', kSetMarker1 + 2},
    {'4', kSetMarker1 + 3}, {'5', kSetMarker1 + 4},  {'6', kSetMarker1 + 5},
    {'7', kSetMarker1 + 6}, {'A', kPasteClipboard},  {'B', kSetBlockBegin},
    {'C', kCopyBlock},      {'E', kTabsToBlanks},    {'F', kCopyToClipboard},
    {'I', kIndentBlock},    {'J', kReflowParagraph}, {'K', kSetBlockEnd},
    {'O', kIndentBlockBy},  {'P', kPrintBlock},      {'R', kReadBlock},
    {'U', kUnindentBlock},  {'V', kMoveBlock},       {'W', kWriteBlock},
    {'X', kBlanksToTabs},   {'Y', kDeleteBlock},     {'Z', kUnindentBlockBy},
};

// The second keys after ^Q and ^O alike; an entry added here works after both prefixes.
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
    {'[', kJumpToPartner},
    {']', kJumpToPartner},
};

// `seconds` is a view of one of the constant tables above, which live as long as the program.
struct PrefixKey {
  uint16_t key;
  std::span<const SecondKey> seconds;
};
// The order matters to EditorKeyLabel, which stops at the first prefix that has the code: with ^Q
// before ^O the labels name ^Q.
constexpr PrefixKey kPrefixKeys[] = {
    {ui::keys::CtrlK, kBlockKeys},
    {ui::keys::CtrlQ, kQuickKeys},
    {ui::keys::CtrlO, kQuickKeys},
};

// Single keys that stand for another code. `code` may be a private code or the code of an ordinary
// key, as long as kBindings holds it.
struct ControlKey {
  uint16_t key;
  uint16_t code;
};
// ^Y becomes Ctrl+Backspace, so both share the one DeleteLine binding.
constexpr ControlKey kControlKeys[] = {
    {ui::keys::CtrlL, kRepeatSearch},
    {ui::keys::CtrlT, kDeleteWord},
    {ui::keys::CtrlY, ui::keys::CtrlBackspace},
};

// A terminal sends Ctrl+I, M, H and [ as the bytes of Tab, Enter,
// Backspace and Esc, which arrive as those keys: as second keys they are
// the letters again.
struct ControlByteKey {
  uint16_t key;
  uint8_t letter;
};
// Matched against the whole key code, before SecondKeyCharacter looks at the low byte. After ^K,
// Tab therefore counts as 'I' and indents the block.
constexpr ControlByteKey kControlByteKeys[] = {
    {ui::keys::Tab, 'I'},
    {ui::keys::Enter, 'M'},
    {ui::keys::Backspace, 'H'},
    {ui::keys::Esc, '['},
};

// ^B, b and B are one second key; an extended key (low byte 0) becomes '@'.
uint8_t SecondKeyCharacter(uint16_t key) {
  for (const ControlByteKey& control : kControlByteKeys) {
    if (control.key == key) return control.letter;
  }
  // A control byte moves up by 0x40: 0x02 (^B) becomes 0x42, 'B', and 0x1D becomes 0x5D, ']'. The
  // '@' of an extended key is in neither table, so such a key ends in the beep.
  auto c = static_cast<uint8_t>(ui::UpperChar(key & 0xFF));
  if (c < 0x20) c = static_cast<uint8_t>(c + 0x40);
  return c;
}

// Waits for the second key and looks it up. An unknown one comes back as a value of at most 0xFF,
// which cannot be mistaken for a private code, since those start at 0xF015.
uint16_t ReadSecondKey(std::span<const SecondKey> seconds) {
  const uint8_t c = SecondKeyCharacter(ui::ReadKey());
  for (const SecondKey& s : seconds) {
    if (s.character == c) return s.code;
  }
  ui::Beep();
  return c;
}

}  // namespace

// The view refers to a constant table and stays valid for the whole run.
std::span<const EditorKeyBinding> EditorKeyBindings() {
  return kBindings;
}

const EditorCommandRecord* FindEditorKey(uint16_t key) {
  for (const EditorKeyBinding& binding : kBindings) {
    if (binding.key == key) return &EditorCommandOf(binding.command);
  }
  return nullptr;
}

// Only a prefix key makes this wait for a second key. What is in neither table passes through
// unchanged, the resize key included, which Dispatch handles.
uint16_t ReadEditorKey() {
  const uint16_t key = ui::ReadKeyOrResize();
  for (const PrefixKey& prefix : kPrefixKeys) {
    if (prefix.key == key) return ReadSecondKey(prefix.seconds);
  }
  for (const ControlKey& control : kControlKeys) {
    if (control.key == key) return control.code;
  }
  return key;
}

// Collects the ways in a fixed order: translated control key, two-key command, the key itself. For
// Ctrl+Backspace the first loop adds "^Y", no prefix table has the code, and its own name follows.
std::string EditorKeyLabel(uint16_t key) {
  std::string label;
  const auto add = [&label](const std::string& text) {
    label += label.empty() ? text : ", " + text;
  };
  for (const ControlKey& control : kControlKeys) {
    if (control.code == key) add(ui::KeyLabel(control.key));
  }
  // ^O repeats ^Q's second keys: the first prefix that has the code is named.
  for (const PrefixKey& prefix : kPrefixKeys) {
    for (const SecondKey& second : prefix.seconds) {
      if (second.code != key) continue;
      const bool digit = second.character >= '0' && second.character <= '9';
      // A digit is shown bare and other characters with a caret: '1' after ^K gives "^K1", 'B'
      // gives "^K^B".
      add(ui::KeyLabel(prefix.key) + (digit ? "" : "^") + static_cast<char>(second.character));
      return label;
    }
  }
  // A private code has no key of its own: KeyLabel can only write it in hex.
  const std::string own = ui::KeyLabel(key);
  // The hex form is dropped only when another way was found; a key without either still gets a
  // label.
  if (label.empty() || own.rfind("0x", 0) != 0) add(own);
  return label;
}

// The order of the tests decides: pasted characters come first, so they are text even where the
// same character typed would be a command or an exit key. The table comes before the exit key set,
// so a bound key runs its command even if it is also an exit key. Each change to the text is made
// between a BeginStep and an EndStep of the same kind.
bool Dispatch(EditWindow& window, uint16_t key) {
  if (ui::IsPastedKey(key)) {
    BeginStep(window, StepKind::kPaste);
    PasteChar(window, key);
    EndStep(window, StepKind::kPaste);
    return true;
  }
  // Leaves before the table and the typing below, so that a resize is not typed as a character.
  if (key == ui::keys::ScreenResized) return false;
  if (const EditorCommandRecord* command = FindEditorKey(key); command != nullptr) {
    BeginStep(window, StepKind::kCommand);
    command->run(window);
    EndStep(window, StepKind::kCommand);
    // Looks at the last key after the command has run, not at `key`: if it is still the press, the
    // press was outside the text area and ends the run.
    return ui::Input().lastKey != ui::keys::MouseLeftPress;
  }
  // A character the code page lacks is typed, whatever exit keys are set.
  if (host::ExtendedCharOfKey(key) == 0 && ui::IsExitKey(key)) return false;
  // Also reached by the converted character of an unknown second key, unless that character is an
  // exit key.
  BeginStep(window, StepKind::kTyping);
  TypeChar(window, key);
  EndStep(window, StepKind::kTyping);
  return true;
}

}  // namespace editor
