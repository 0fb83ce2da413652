#pragma once
// Message boxes: one line of text over a row of buttons in a small centred
// window, answering with the index of the chosen button; and the error
// reporter, which shows one of the editor set's error messages.
#include <cstdint>

namespace ui {

// Returned when no box could be shown (memory short, a resource missing,
// or the window would not fit the screen).
inline constexpr uint8_t kNoMessageBox = 0xFF;

// `buttons` is a button row node as an ItemGroup reads it. Returns the
// chosen button (0 = first); Esc and Enter answer with the button that has
// the focus. The screen shows afterwards what it showed before.
uint8_t MessageBox(const char* text, void* buttons);
// Loads both resources from the set on top of the source stack.
uint8_t MessageBoxRes(uint16_t textIndex, uint16_t buttonsIndex);

// The error reporter's codes: the index of the message in the editor set.
enum ErrorCode : uint8_t {
  kErrorFileNotFound = 1,
  kErrorCannotCreate = 2,
  kErrorNoMemory = 3,
  kErrorDiskFull = 4,
  kErrorNoSearchString = 5,
  kErrorSearchStringNotFound = 6,
  kErrorInvalidColumn = 7,
  kErrorInvalidRow = 8,
  kErrorTooManyLines = 14,  // a file longer than a text can be
};

// Shows the message with its "Ok" button; true when it was shown and Ok
// chosen. A message that cannot be shown becomes a beep, so even running
// out of memory is signalled.
bool ReportError(uint8_t code);

}  // namespace ui
