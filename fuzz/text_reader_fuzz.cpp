// Feeds arbitrary bytes to the text file reader as a text file, loads it
// into a text with a small line table and into one with a large table,
// checks the buffer's invariants, saves the text, and checks that the saved
// file loads back as the same lines and saves again as the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/editor_state.h"
#include "editor/text_buffer.h"
#include "editor/text_file.h"
#include "fuzz/input_file.h"
#include "host/memory.h"
#include "ui/message_box.h"

namespace {

void CheckInvariants(const editor::EditWindow* window) {
  if (window->lineCount < 1 || window->lineCount > window->allocated ||
      window->allocated > window->capacity) {
    std::abort();
  }
  for (uint32_t i = 0; i < window->allocated; ++i) {
    const editor::LineRecord& line = window->lines[i];
    if ((line.text == nullptr) != (line.length == 0)) std::abort();
    if (i >= window->lineCount && line.length != 0) std::abort();
    if (line.length > editor::kMaxLineLength) std::abort();
    if (line.length > 0 && line.text[line.length - 1] == ' ') std::abort();
    for (uint32_t k = 0; k < line.length; ++k) {
      if (line.text[k] == '\r' || line.text[k] == '\n' || line.text[k] == '\x1a' ||
          line.text[k] == '\0') {
        std::abort();
      }
    }
  }
}

bool SameLines(const editor::EditWindow* a, const editor::EditWindow* b) {
  if (a->lineCount != b->lineCount) return false;
  for (uint32_t i = 0; i < a->lineCount; ++i) {
    const editor::LineRecord& x = a->lines[i];
    const editor::LineRecord& y = b->lines[i];
    if (x.length != y.length || (x.length > 0 && std::memcmp(x.text, y.text, x.length) != 0)) {
      return false;
    }
  }
  return true;
}

std::string Contents(const std::string& name) {
  std::string bytes;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) std::abort();
  char block[4096];
  while (const std::size_t count = std::fread(block, 1, sizeof block, file)) {
    bytes.append(block, count);
  }
  std::fclose(file);
  return bytes;
}

void Name(editor::EditWindow* window, const std::string& name) {
  host::MemFree(window->fileName);
  window->fileName = static_cast<char*>(host::MemAlloc(name.size() + 1));
  std::memcpy(window->fileName, name.c_str(), name.size() + 1);
}

editor::EditWindow* TextNamed(uint32_t capacity, const std::string& name) {
  editor::EditWindow* window = editor::CreateText(capacity);
  if (window == nullptr) std::abort();
  Name(window, name);
  return window;
}

void LoadSaveReload(uint32_t capacity, const std::string& input, const std::string& output) {
  editor::EditWindow* text = TextNamed(capacity, input);
  const uint8_t loaded = editor::LoadText(text);
  if (loaded != 0 && loaded != ui::kErrorTooManyLines) std::abort();
  CheckInvariants(text);
  Name(text, output);
  if (editor::SaveText(text) != 0) std::abort();

  // What was kept of the file, saved, reads back as itself when it is read
  // the same way. What was kept can be UTF-8 where the whole file was not,
  // and then reads back decoded; saved once more it gives the same bytes.
  const std::string saved = Contents(output);
  editor::EditWindow* again = TextNamed(capacity, output);
  if (editor::LoadText(again) != 0) std::abort();
  if (again->format.utf8 == text->format.utf8 && !SameLines(text, again)) std::abort();
  if (editor::SaveText(again) != 0 || Contents(output) != saved) std::abort();
  editor::ClearText(again, true);
  editor::ClearText(text, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  editor::EditorStateInit();
  editor::Editor().optionFlags = 0;
  const fuzz::InputFile input(data, size, ".tex");
  const std::string output = input.Beside(".out");
  if (input.written()) {
    LoadSaveReload(3, input.path(), output);
    LoadSaveReload(2000, input.path(), output);
  }
  std::remove(output.c_str());
  return 0;
}
