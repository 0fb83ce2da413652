#pragma once
// The file selection dialog: every file the program loads or writes by name
// is chosen here (editor set resource 10).

namespace ui {

// Shows *name (when set) and returns true when the user accepted a file;
// *name is then a new host::MemAlloc string with the chosen full name and
// the old one is released. On Cancel (or a failure, which is reported)
// returns false and leaves *name as it was. `title` may be null.
bool FileSelectDialog(char** name, const char* title);

}  // namespace ui
