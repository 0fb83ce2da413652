/*
 * Keeps a small text file of main file names and finds the one that applies to a given text. No
 * list stays in memory between calls: a lookup or a change reads the whole file again, and a
 * change writes it whole. The folder of a name is its key, taken from the name itself and compared
 * without regard to case.
 */
#include "app/main_file_memory.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_commands.h"
#include "host/dos_safe_write.h"
#include "host/settings_directories.h"
#include "ui/char_convert.h"
#include "ui/controls/path_ops.h"

namespace app {
namespace {

constexpr std::string_view kHeader = "velkrum main files 1";
constexpr std::size_t kMaxMemorySize = 64 * 1024;

using Names = std::vector<std::string>;

// The folder of a full name, with its final '\'.
std::string_view FolderOf(std::string_view name) {
  const std::size_t separator = name.rfind('\\');
  return separator == std::string_view::npos ? std::string_view{} : name.substr(0, separator + 1);
}

// A full DOS name of a file: "C:\" and more, nothing below a blank but the
// tab, fitting a path field.
bool IsFullName(std::string_view line) {
  if (line.size() < 4 || line.size() >= host::kDosPathSize || line.substr(1, 2) != ":\\" ||
      line.back() == '\\') {
    return false;
  }
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < ' ') return false;
  }
  return true;
}

// The names the memory holds; none when it is missing or damaged.
Names ReadMemory() {
  char name[host::kDosPathSize];
  if (!MainFileMemoryName(name)) return {};
  std::FILE* file = host::DosOpen(name, "rb");
  if (file == nullptr) return {};
  std::string text;
  char piece[4096];
  for (std::size_t got;
       text.size() <= kMaxMemorySize && (got = std::fread(piece, 1, sizeof piece, file)) > 0;) {
    text.append(piece, got);
  }
  std::fclose(file);
  // The last byte must be a line end; the loop below relies on it, since each search for one then
  // succeeds and `end + 1` stays within the text.
  if (text.size() > kMaxMemorySize || text.empty() || text.back() != '\n') return {};
  Names names;
  std::string_view rest(text);
  bool first = true;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (first) {
      if (line != kHeader) return {};
      first = false;
      continue;
    }
    // One bad line, or one name too many, drops the names already read as well.
    if (!IsFullName(line) || names.size() >= kMaxRememberedMainFiles) return {};
    names.emplace_back(line);
  }
  return names;
}

bool WriteNames(std::FILE* file, const void* context) {
  const Names& names = *static_cast<const Names*>(context);
  std::string text(kHeader);
  text += '\n';
  for (const std::string& name : names) text += name + '\n';
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

bool MainFileMemoryName(char (&name)[host::kDosPathSize]) {
  char folder[host::kDosPathSize];
  if (!host::DosUserStateDirectory(folder)) return false;
  const std::string full = std::string(folder) + "\\main-files";
  if (full.size() >= sizeof name) return false;
  std::memcpy(name, full.c_str(), full.size() + 1);
  return true;
}

bool RememberedMainFile(const char* text, char (&mainFile)[host::kDosPathSize]) {
  char full[host::kDosPathSize] = "";
  ui::ResolvePath(full, text);
  const std::string_view folder = FolderOf(full);
  std::size_t best = 0;
  bool found = false;
  for (const std::string& name : ReadMemory()) {
    const std::string_view its = FolderOf(name);
    if (its.size() <= best || its.size() > folder.size() ||
        !ui::SameIgnoringCase(folder.substr(0, its.size()), its)) {
      continue;
    }
    uint8_t attributes = 0;
    // A name that is gone or is now a directory leaves `best` alone, so a folder farther up can
    // still supply the main file.
    if (!host::DosGetAttributes(name.c_str(), &attributes) ||
        (attributes & host::kDosDirectory) != 0) {
      continue;
    }
    best = its.size();
    ui::CopyPath(mainFile, name.c_str());
    found = true;
  }
  return found;
}

bool RememberMainFile(const char* mainFile, const char* folderOf) {
  char memory[host::kDosPathSize];
  if (!MainFileMemoryName(memory)) return false;
  Names names = ReadMemory();
  const std::string_view folder = FolderOf(mainFile != nullptr ? mainFile : folderOf);
  // Replacing and forgetting both start by removing the folder's entry; entries for folders above
  // or below it stay.
  std::erase_if(
      names, [&](const std::string& name) { return ui::SameIgnoringCase(FolderOf(name), folder); });
  if (mainFile != nullptr) {
    // New names go to the end, so the first is the one chosen longest ago, and it makes room when
    // the list is full.
    if (names.size() >= kMaxRememberedMainFiles) names.erase(names.begin());
    names.emplace_back(mainFile);
  }
  char state[host::kDosPathSize];
  // The write says whether the folder could be made.
  if (host::DosUserStateDirectory(state)) static_cast<void>(host::DosMakeDirectories(state));
  return host::DosWriteFileSafely(memory, WriteNames, &names, nullptr) ==
         host::SafeWriteResult::kWritten;
}

}  // namespace app
