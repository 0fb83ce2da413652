#include "tools/environment_list.h"

#include <cstring>

#include "editor/text_file.h"
#include "host/memory.h"
#include "ui/message_box.h"

namespace tools {

editor::EditWindow* OpenEnvironmentText(const char* fileName) {
  editor::EditWindow* text = editor::CreateText(kEnvironmentCapacity);
  if (text == nullptr) return nullptr;
  text->fileName = const_cast<char*>(fileName);
  if (editor::LoadText(text) == ui::kErrorNoMemory) {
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
  for (char** entry = list; *entry != nullptr; ++entry) host::MemFree(*entry);
  host::MemFree(list);
}

char** ReadEnvironmentList(const char* fileName) {
  editor::EditWindow* text = OpenEnvironmentText(fileName);
  if (text == nullptr) return nullptr;
  auto** list = static_cast<char**>(host::MemAlloc(sizeof(char*) * (text->lineCount + 1u)));
  if (list == nullptr) {
    CloseEnvironmentText(text);
    return nullptr;
  }
  size_t count = 0;
  list[0] = nullptr;
  for (uint16_t i = 0; i < text->lineCount; ++i) {
    const editor::LineRecord& line = text->lines[i];
    if (line.length == 0) continue;
    const bool continues = line.text[0] == '+' && count > 0;
    const size_t before = continues ? std::strlen(list[count - 1]) : 0;
    const size_t added = continues ? line.length - 1u : line.length;
    auto* string = static_cast<char*>(host::MemAlloc(before + added + 1));
    if (string == nullptr) {
      FreeEnvironmentList(list);
      CloseEnvironmentText(text);
      return nullptr;
    }
    if (continues) std::memcpy(string, list[count - 1], before);
    std::memcpy(string + before, continues ? line.text + 1 : line.text, added);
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
