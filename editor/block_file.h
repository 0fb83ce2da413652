#pragma once
// The block file commands: read a file into the text at the cursor (^K^R),
// write the block to a file (^K^W) and print the block (^K^P). ^K^R and ^K^W
// share one block file name for the whole run, which the file chooser shows
// and replaces.
#include "editor/text_buffer.h"

namespace editor {

// Chooses a file as ui::FileSelectDialog does: shows *name (null for none),
// and on acceptance replaces it with a new host::MemAlloc string and answers
// true. `title` may be null.
using FileChooser = bool (*)(char** name, const char* title);

struct BlockFileState {
  char* name;  // host::MemAlloc string, or null before the first choice
  FileChooser choose;
};

// Forgets the block file name (it must have been released) and makes
// `choose` the dialog of ^K^R and ^K^W; the program gives it
// ui::FileSelectDialog.
void BlockFileInit(FileChooser choose);
// Releases the block file name (at the end of the run).
void BlockFileReset();
const BlockFileState& BlockFile();

void ReadBlockFile(EditWindow& window);   // ^K^R
void WriteBlockFile(EditWindow& window);  // ^K^W
void PrintBlock(EditWindow& window);      // ^K^P

}  // namespace editor
