#pragma once
// The file selection dialog: every file the program loads or writes by name
// is chosen here (editor set resource 10).
#include <cstdint>

#include "host/dos.h"

namespace ui {

inline constexpr uint16_t kFileSelectResource = 10;

// The current mask: directory and mask the dialog opens with. The editor
// options set it from their default mask; every accepted selection replaces
// it with the final path field. It is never saved.
struct FileSelectState {
  char currentMask[host::kDosPathSize];
};
FileSelectState& FileSelectModule();
// The current mask "*.TEX", as the default mask of the editor options is.
void FileSelectInit();
// Sets the current mask (cut at 139 characters).
void SetCurrentMask(const char* mask);

// Shows *name (when set) and returns true when the user accepted a file;
// *name is then a new host::MemAlloc string with the chosen full name and
// the old one is released (when the new one cannot be allocated, *name is
// null, "Not enough memory." is reported and the result is false). On Cancel,
// or when the dialog cannot be shown, returns false and leaves *name as it
// was. `name` and `title` may be null.
bool FileSelectDialog(char** name, const char* title);

}  // namespace ui
