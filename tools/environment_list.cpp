#include "tools/environment_list.h"

#include <cstring>

#include "editor/text_file.h"
#include "host/code_points.h"
#include "host/memory.h"
#include "ui/message_box.h"

namespace tools {

editor::EditWindow* OpenEnvironmentText(const char* fileName) {
  editor::EditWindow* text = editor::CreateText(kEnvironmentCapacity);
  if (text == nullptr) return nullptr;
  text->fileName = const_cast<char*>(fileName);
  // A file longer than the list may be is as much too big as one that
  // memory cannot hold.
  const uint8_t result = editor::LoadText(text);
  if (result == ui::kErrorNoMemory || result == ui::kErrorTooManyLines) {
    CloseEnvironmentText(text);
    return nullptr;
  }
  text->flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
  return text;
}

void CloseEnvironmentText(editor::EditWindow* text) {
  text->fileName = nullptr;  // the caller's string
  editor::ClearText(text, true);
}

void FreeEnvironmentList(char** list) {
  if (list == nullptr) return;
  // Relies on the null entry at the end, so a partly built list has to carry one too.
  for (char** entry = list; *entry != nullptr; ++entry) host::MemFree(*entry);
  host::MemFree(list);
}

namespace {

// A line's characters as the file holds them: the child is a host program
// and sees the strings as they were written, so a UTF-8 file's characters,
// decoded for editing, are encoded back. At most four bytes each; the
// length of what was written.
size_t CopyAsInFile(const editor::TextChar* text, size_t count, bool utf8, char* out) {
  const char* end =
      utf8 ? host::EncodeTextAsUtf8(text, count, out) : host::EncodeTextAsBytes(text, count, out);
  return static_cast<size_t>(end - out);
}

}  // namespace

char** ReadEnvironmentList(const char* fileName) {
  editor::EditWindow* text = OpenEnvironmentText(fileName);
  if (text == nullptr) return nullptr;
  auto** list = static_cast<char**>(host::MemAlloc(sizeof(char*) * (text->lineCount + 1u)));
  if (list == nullptr) {
    CloseEnvironmentText(text);
    return nullptr;
  }
  const bool utf8 = text->format.utf8;
  size_t count = 0;
  list[0] = nullptr;
  for (uint16_t i = 0; i < text->lineCount; ++i) {
    const editor::LineRecord& line = text->lines[i];
    if (line.length == 0) continue;
    const bool continues = line.text[0] == '+' && count > 0;
    const size_t before = continues ? std::strlen(list[count - 1]) : 0;
    const editor::TextChar* piece = continues ? line.text + 1 : line.text;
    const size_t pieceLength = continues ? line.length - 1u : line.length;
    auto* string = static_cast<char*>(host::MemAlloc(before + pieceLength * 4 + 1));
    if (string == nullptr) {
      FreeEnvironmentList(list);
      CloseEnvironmentText(text);
      return nullptr;
    }
    if (continues) std::memcpy(string, list[count - 1], before);
    const size_t added = CopyAsInFile(piece, pieceLength, utf8, string + before);
    string[before + added] = '\0';
    if (continues) {
      host::MemFree(list[count - 1]);
      list[count - 1] = string;
    } else {
      list[count++] = string;
      list[count] = nullptr;
    }
  }
  CloseEnvironmentText(text);
  return list;
}

}  // namespace tools
