#include "app/main_file.h"

#include <cstring>
#include <string>

#include "app/file_commands.h"
#include "app/main_file_memory.h"
#include "app/tex_root_comment.h"
#include "editor/status_notice.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "ui/controls/path_ops.h"

namespace app {
namespace {

// The main file that applies to the current text without this run's
// choice; false when none does.
bool ImpliedMainFile(const CommandLoop& loop, char (&file)[host::kDosPathSize]) {
  const editor::EditWindow* text = CurrentText(loop.ring);
  if (text == nullptr) return false;
  if (TexRootOfText(*text, file)) return true;
  return RememberedMainFile(text->fileName != nullptr ? text->fileName : "", file);
}

// "Main file: C:\...\thesis.tex", its start given up when it is too long.
void TellMainFile(const char* mainFile) {
  const lang::EditionTexts& words = lang::Texts();
  if (mainFile == nullptr) {
    editor::ShowStatusNotice(words.mainFileNone);
    return;
  }
  std::string name(mainFile);
  const std::size_t room = editor::kStatusNoticeSize - 1 - std::strlen(words.mainFileChosen) - 1;
  constexpr std::size_t kMinimum = 20;
  constexpr std::string_view kCut = "...";
  if (name.size() > room && room > kMinimum)
    name = std::string(kCut) + name.substr(name.size() - (room - kCut.size()));
  editor::ShowStatusNotice((std::string(words.mainFileChosen) + " " + name).c_str());
}

}  // namespace

void ToolFileOf(const CommandLoop& loop, char (&file)[host::kDosPathSize]) {
  if (loop.mainFile != nullptr) {
    ui::CopyPath(file, loop.mainFile);
    return;
  }
  if (ImpliedMainFile(loop, file)) return;
  const editor::EditWindow* text = CurrentText(loop.ring);
  ui::CopyPath(file, text != nullptr && text->fileName != nullptr ? text->fileName : "");
}

void ChooseMainFileCommand(CommandLoop& loop) {
  char applies[host::kDosPathSize] = "";
  if (loop.mainFile == nullptr && ImpliedMainFile(loop, applies)) {
    const std::size_t size = std::strlen(applies) + 1;
    loop.mainFile = static_cast<char*>(host::MemAlloc(size));
    if (loop.mainFile != nullptr) std::memcpy(loop.mainFile, applies, size);
  } else if (loop.mainFile != nullptr) {
    ui::CopyPath(applies, loop.mainFile);
  }
  ChooseMainFile(&loop.mainFile);
  if (loop.mainFile != nullptr) {
    // The memory is a convenience: a state directory that cannot be
    // written leaves this run's choice as it is.
    static_cast<void>(RememberMainFile(loop.mainFile, nullptr));
  } else if (applies[0] != '\0') {
    static_cast<void>(RememberMainFile(nullptr, applies));
  }
  TellMainFile(loop.mainFile);
}

}  // namespace app
