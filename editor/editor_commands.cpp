/*
 * Binds each editor command id to a record holding its name, flags, function and description, in
 * one table built at compile time. The id doubles as the index, so a lookup is a plain array
 * access with no search. Two compile-time checks guard that link: one compares every record's id
 * with its position, the other compares the number of records with the last id. Callers reach the
 * table through two functions, one giving the whole list and the other a single record; both hand
 * out views of the same constant data.
 */
#include "editor/editor_commands.h"

#include <array>

#include "editor/block_file.h"
#include "editor/blocks.h"
#include "editor/bracket_match.h"
#include "editor/clipboard.h"
#include "editor/cursor_movement.h"
#include "editor/editing.h"
#include "editor/editor_window.h"
#include "editor/go_to.h"
#include "editor/markers.h"
#include "editor/reflow.h"
#include "editor/search.h"
#include "editor/tabs.h"
#include "editor/undo.h"

namespace editor {
namespace {

using Id = EditorCommandId;

// A record's place must equal the value of its id, so a new command goes at the same position here
// and in EditorCommandId. The flag says what a command may do, not what it does each time:
// RepeatSearch carries kChangesText because it can repeat a replacement, while Search has 0.
// Commands that only move the cursor, set markers or switch modes have 0 too. The run field takes
// a plain function with an EditWindow& parameter, so the numbered marker commands are template
// instances with their number fixed at compile time; SetMarkerCommand<3> needs no further
// argument.
constexpr EditorCommandRecord kCommands[] = {
    {Id::DeleteChar, "DeleteChar", kChangesText, DeleteKey, "delete the character at the cursor"},
    {Id::Backspace, "Backspace", kChangesText, BackspaceKey, "delete left, join lines, unindent"},
    {Id::Tab, "Tab", kChangesText, TabKey, "to the next tab stop"},
    {Id::Enter, "Enter", kChangesText, EnterKey, "split the line, auto-indent"},
    {Id::DeleteLine, "DeleteLine", kChangesText, DeleteLine, "delete the line"},
    {Id::CursorUp, "CursorUp", 0, CursorUp, "cursor up"},
    {Id::CursorDown, "CursorDown", 0, CursorDown, "cursor down"},
    {Id::CursorLeft, "CursorLeft", 0, CursorLeft, "cursor left"},
    {Id::CursorRight, "CursorRight", 0, CursorRight, "cursor right"},
    {Id::LineStart, "LineStart", 0, LineStart, "start of the line"},
    {Id::LineEnd, "LineEnd", 0, LineEnd, "end of the line"},
    {Id::TextStart, "TextStart", 0, TextStart, "start of the text"},
    {Id::TextEnd, "TextEnd", 0, TextEnd, "end of the text"},
    {Id::WindowTop, "WindowTop", 0, WindowTop, "first row of the window"},
    {Id::WindowBottom, "WindowBottom", 0, WindowBottom, "last row of the window"},
    {Id::PageUp, "PageUp", 0, PageUp, "page up"},
    {Id::PageDown, "PageDown", 0, PageDown, "page down"},
    {Id::WordLeft, "WordLeft", 0, WordLeft, "word left"},
    {Id::WordRight, "WordRight", 0, WordRight, "word right"},
    {Id::ToggleInsertMode, "ToggleInsertMode", 0, ToggleInsertMode, "insert or overwrite"},
    {Id::SetBlockBegin, "SetBlockBegin", 0, SetBlockBegin, "set the block begin"},
    {Id::SetBlockEnd, "SetBlockEnd", 0, SetBlockEnd, "set the block end"},
    {Id::SetMarker1, "SetMarker1", 0, SetMarkerCommand<1>, "set marker 1"},
    {Id::SetMarker2, "SetMarker2", 0, SetMarkerCommand<2>, "set marker 2"},
    {Id::SetMarker3, "SetMarker3", 0, SetMarkerCommand<3>, "set marker 3"},
    {Id::SetMarker4, "SetMarker4", 0, SetMarkerCommand<4>, "set marker 4"},
    {Id::SetMarker5, "SetMarker5", 0, SetMarkerCommand<5>, "set marker 5"},
    {Id::SetMarker6, "SetMarker6", 0, SetMarkerCommand<6>, "set marker 6"},
    {Id::SetMarker7, "SetMarker7", 0, SetMarkerCommand<7>, "set marker 7"},
    {Id::GoToBlockBegin, "GoToBlockBegin", 0, GoToBlockBegin, "go to the block begin"},
    {Id::GoToBlockEnd, "GoToBlockEnd", 0, GoToBlockEnd, "go to the block end"},
    {Id::GoToMarker1, "GoToMarker1", 0, GoToMarkerCommand<1>, "go to marker 1"},
    {Id::GoToMarker2, "GoToMarker2", 0, GoToMarkerCommand<2>, "go to marker 2"},
    {Id::GoToMarker3, "GoToMarker3", 0, GoToMarkerCommand<3>, "go to marker 3"},
    {Id::GoToMarker4, "GoToMarker4", 0, GoToMarkerCommand<4>, "go to marker 4"},
    {Id::GoToMarker5, "GoToMarker5", 0, GoToMarkerCommand<5>, "go to marker 5"},
    {Id::GoToMarker6, "GoToMarker6", 0, GoToMarkerCommand<6>, "go to marker 6"},
    {Id::GoToMarker7, "GoToMarker7", 0, GoToMarkerCommand<7>, "go to marker 7"},
    {Id::DeleteBlock, "DeleteBlock", kChangesText, DeleteBlock, "delete the block"},
    {Id::CopyBlock, "CopyBlock", kChangesText, CopyBlock, "copy the block to the cursor"},
    {Id::MoveBlock, "MoveBlock", kChangesText, MoveBlock, "move the block to the cursor"},
    {Id::IndentBlock, "IndentBlock", kChangesText, IndentBlock, "indent the block by one column"},
    {Id::IndentBlockBy, "IndentBlockBy", kChangesText, IndentBlockBy,
     "indent the block by n columns"},
    {Id::UnindentBlock, "UnindentBlock", kChangesText, UnindentBlock,
     "unindent the block by one column"},
    {Id::UnindentBlockBy, "UnindentBlockBy", kChangesText, UnindentBlockBy,
     "unindent the block by n columns"},
    {Id::ReadBlockFile, "ReadBlockFile", kChangesText, ReadBlockFile,
     "read a file into the text at the cursor"},
    {Id::WriteBlockFile, "WriteBlockFile", 0, WriteBlockFile, "write the block to a file"},
    {Id::PrintBlock, "PrintBlock", 0, PrintBlock, "print the block"},
    {Id::PasteClipboard, "PasteClipboard", kChangesText, PasteClipboard, "paste the clipboard"},
    {Id::CopyToClipboard, "CopyToClipboard", 0, CopyToClipboard, "copy the block to the clipboard"},
    {Id::DeleteWord, "DeleteWord", kChangesText, DeleteWord, "delete the word"},
    {Id::DeleteToLineEnd, "DeleteToLineEnd", kChangesText, DeleteToLineEnd,
     "delete to the end of the line"},
    {Id::RestoreDeleted, "RestoreDeleted", kChangesText, RestoreDeleted, "restore deleted text"},
    {Id::Search, "Search", 0, Search, "search"},
    {Id::GoToRowAndColumn, "GoToRowAndColumn", 0, GoToRowAndColumn, "go to row and column"},
    {Id::Replace, "Replace", kChangesText, Replace, "search and replace"},
    {Id::RepeatSearch, "RepeatSearch", kChangesText, RepeatSearch,
     "repeat the search or replacement"},
    {Id::BlanksToTabs, "BlanksToTabs", kChangesText, BlanksToTabs, "blanks to tabs"},
    {Id::TabsToBlanks, "TabsToBlanks", kChangesText, TabsToBlanks, "tabs to blanks"},
    {Id::ToggleFixedTabulator, "ToggleFixedTabulator", 0, ToggleFixedTabulator,
     "fixed tabulator on or off"},
    {Id::ToggleAutoIndent, "ToggleAutoIndent", 0, ToggleAutoIndent, "auto-indent on or off"},
    {Id::ToggleUnindent, "ToggleUnindent", 0, ToggleUnindent, "unindent on or off"},
    {Id::TabSizeDialog, "TabSizeDialog", 0, TabSizeDialog, "size of the tabulator"},
    {Id::MousePress, "MousePress", 0, MouseLeftPress,
     "place the cursor, or work the scroll bar"},
    {Id::MouseHeld, "MouseHeld", 0, MouseLeftHeld, "mark the block by dragging, or repeat the scroll bar"},
    {Id::WheelUp, "WheelUp", 0, MouseWheelUp, "wheel up: scroll the text three lines back"},
    {Id::WheelDown, "WheelDown", 0, MouseWheelDown, "wheel down: scroll the text three lines on"},
    {Id::JumpToPartner, "JumpToPartner", 0, JumpToPartner,
     "to the partner of the brace, bracket or parenthesis at the cursor"},
    {Id::Undo, "Undo", kChangesText, UndoStep, "undo the last change"},
    {Id::Redo, "Redo", kChangesText, RedoStep, "redo the last change undone"},
    {Id::ReflowParagraph, "ReflowParagraph", kChangesText, ReflowParagraph,
     "fill the paragraph at the cursor to the wrap column"},
};

// Walks the table and stops at the first record whose id differs from its index. If Tab (2) and
// Enter (3) changed places, the record at index 2 would have id 3 and the result would be false.
// Being constexpr, it can run inside the static_assert below and costs nothing at run time. Only
// ids are compared: a wrong name, flag or function in a record still passes.
constexpr bool RecordsInIdOrder() {
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    // The cast is needed because a scoped enum does not convert to a number by itself.
    if (static_cast<std::size_t>(kCommands[i].id) != i) return false;
  }
  return true;
}
// A record left out, doubled or misplaced in the middle stops the build here, since an id then no
// longer matches its index.
static_assert(RecordsInIdOrder(), "kCommands is indexed by EditorCommandId");
// Catches records missing at the end, which the order check cannot see because it looks only at
// records that exist. Ids count from 0, so the last one, ReflowParagraph with value 70, calls for
// 71 records. A command appended after it must be named here instead; otherwise its record makes
// 72 against 71 and the build stops.
static_assert(std::size(kCommands) == static_cast<std::size_t>(Id::ReflowParagraph) + 1);

}  // namespace

// The span points at the static table and copies nothing, so it stays valid for the whole run. Its
// element i is the command with id i.
std::span<const EditorCommandRecord> EditorCommands() {
  return kCommands;
}

// Id::Tab has value 2 and so gives kCommands[2]. The index is not checked at run time, so a number
// cast to EditorCommandId must first be known to be one of the enumerators.
const EditorCommandRecord& EditorCommandOf(EditorCommandId id) {
  return kCommands[static_cast<std::size_t>(id)];
}

}  // namespace editor
