#pragma once
// Undo and redo, per text. The text buffer's primitives tell this module of
// every change before they make it (the Note… hooks), and it keeps for each
// change what takes it back: the old characters of a changed line, the
// lines removed, where lines were inserted or rotated. The changes between
// two step boundaries form one step; the boundaries are set where commands
// are dispatched (BeginStep, EndStep), so no command needs undo code of its
// own. Undoing a step replays its log backwards through the same
// primitives, which records the log that redoes it.
//
// Steps: a command is one step; a run of typed characters is one step for
// as long as each character goes where the one before left the cursor and
// no pause of kTypingPauseTicks or more comes between them; a run of
// pasted characters is one step; while a macro plays, everything its keys
// do is one step (the step group source says which playback a key came
// from). A command that changes nothing leaves no step.
//
// Memory: the steps of a text hold at most kUndoMemoryLimit bytes; past it
// the oldest steps go. The newest step always stays, however large.
#include <cstddef>
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

inline constexpr std::size_t kUndoMemoryLimit = 8u << 20;
// About two seconds of the BIOS clock.
inline constexpr uint32_t kTypingPauseTicks = 36;

enum class StepKind : uint8_t {
  kCommand,
  kTyping,  // a character typed at the cursor
  kPaste,   // a pasted character
};

// No step open in any text and no step group source (start-up).
void UndoInit();

// From now on the text keeps a history (the window ring's texts do; a text
// made for a moment does not). Allocates nothing yet.
void KeepHistory(EditWindow& window);

// Before and after a command, a typed or a pasted character on `window`.
void BeginStep(EditWindow& window, StepKind kind);
void EndStep(EditWindow& window, StepKind kind);
// After a command of the main screen: the step open in any text ends,
// unless a macro's playback goes on.
void EndCommandSteps();

// Which macro playback the key read last came from: 0 for a key of the
// user, else a number that differs from one playback to the next.
using StepGroupSource = uint32_t (*)();
void SetStepGroupSource(StepGroupSource source);

// The commands: undo the last step, redo the last undone one. Without one
// they beep.
void UndoStep(EditWindow& window);
void RedoStep(EditWindow& window);

// The text now matches its file: undoing or redoing back to this state
// makes it unmodified again.
void NoteSaved(EditWindow& window);

// How many steps can be undone and redone, and the bytes the history holds.
int UndoSteps(const EditWindow& window);
int RedoSteps(const EditWindow& window);
std::size_t HistoryBytes(const EditWindow& window);
// A step of the text is being recorded and not yet closed (a typed run
// that may go on, say).
bool StepOpen(const EditWindow& window);

// The history goes, and with it every step (ClearText: a load, Clear,
// Close); `destroy` releases the record too.
void ResetHistory(EditWindow& window, bool destroy);

// The hooks of the primitives, called before the change they tell of.
void NoteLineRecorded(EditWindow* window, uint16_t line);
void NoteLinesInsertedRecorded(EditWindow* window, uint16_t at, uint16_t n);
void NoteLinesRemovedRecorded(EditWindow* window, uint16_t at, uint16_t n);
void NoteLinesRotatedRecorded(EditWindow* window, uint16_t first, uint16_t middle, uint16_t last);

inline void NoteLineChange(EditWindow* window, uint16_t line) {
  if (window->history != nullptr) NoteLineRecorded(window, line);
}
inline void NoteLinesInserted(EditWindow* window, uint16_t at, uint16_t n) {
  if (window->history != nullptr) NoteLinesInsertedRecorded(window, at, n);
}
inline void NoteLinesRemoved(EditWindow* window, uint16_t at, uint16_t n) {
  if (window->history != nullptr) NoteLinesRemovedRecorded(window, at, n);
}
inline void NoteLinesRotated(EditWindow* window, uint16_t first, uint16_t middle, uint16_t last) {
  if (window->history != nullptr) NoteLinesRotatedRecorded(window, first, middle, last);
}

}  // namespace editor
