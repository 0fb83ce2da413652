#pragma once
// The editor's commands as records: a name, what the command does, whether
// it changes the text, and the function that runs it. Which key runs which
// command is the binding table's business (editor/key_table.h); a command
// is added here and bound there.
#include <cstdint>
#include <span>

#include "editor/text_buffer.h"

namespace editor {

using EditorCommand = void (*)(EditWindow& window);

// In the order of the records below.
enum class EditorCommandId : uint8_t {
  DeleteChar,
  Backspace,
  Tab,
  Enter,
  DeleteLine,
  CursorUp,
  CursorDown,
  CursorLeft,
  CursorRight,
  LineStart,
  LineEnd,
  TextStart,
  TextEnd,
  WindowTop,
  WindowBottom,
  PageUp,
  PageDown,
  WordLeft,
  WordRight,
  ToggleInsertMode,
  SetBlockBegin,
  SetBlockEnd,
  SetMarker1,
  SetMarker2,
  SetMarker3,
  SetMarker4,
  SetMarker5,
  SetMarker6,
  SetMarker7,
  GoToBlockBegin,
  GoToBlockEnd,
  GoToMarker1,
  GoToMarker2,
  GoToMarker3,
  GoToMarker4,
  GoToMarker5,
  GoToMarker6,
  GoToMarker7,
  DeleteBlock,
  CopyBlock,
  MoveBlock,
  IndentBlock,
  IndentBlockBy,
  UnindentBlock,
  UnindentBlockBy,
  ReadBlockFile,
  WriteBlockFile,
  PrintBlock,
  PasteClipboard,
  CopyToClipboard,
  DeleteWord,
  DeleteToLineEnd,
  RestoreDeleted,
  Search,
  GoToRowAndColumn,
  Replace,
  RepeatSearch,
  BlanksToTabs,
  TabsToBlanks,
  ToggleFixedTabulator,
  ToggleAutoIndent,
  ToggleUnindent,
  TabSizeDialog,
  MousePress,
  MouseHeld,
  WheelUp,
  WheelDown,
  JumpToPartner,
  Undo,
  Redo,
  ReflowParagraph,
};

// Command flags.
inline constexpr uint8_t kChangesText = 0x01;  // may change the text (a macro replays it)

struct EditorCommandRecord {
  EditorCommandId id;
  const char* name;
  uint8_t flags;
  EditorCommand run;
  const char* description;
};

// Every command once, indexed by EditorCommandId.
std::span<const EditorCommandRecord> EditorCommands();
const EditorCommandRecord& EditorCommandOf(EditorCommandId id);

}  // namespace editor
