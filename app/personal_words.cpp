/*
 * Keeps a dictionary's personal words as a text file and brings them back as a list.
 * PersonalWordsPath derives the file's path, ReadPersonalWords loads the bytes and leaves the
 * filtering to ParsePersonalWords, and WritePersonalWords passes WriteWords to the safe writer as
 * its callback. Words are checked on reading alone; writing puts them out as given.
 */
#include "app/personal_words.h"

#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "host/dos_safe_write.h"
#include "host/settings_directories.h"
#include "host/utf8.h"

namespace app {
namespace {

// A list far longer than anyone types is read no further.
constexpr std::size_t kLongestList = 4 << 20;

bool IsWord(std::string_view line) {
  if (line.empty() || line.size() > kLongestPersonalWord) return false;
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if (byte <= ' ' || byte == 0x7F) return false;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    // The scan gets the rest of the line, so a character cut off by the line's end is not Complete
    // and the whole line is refused.
    const host::Utf8Scan scan = host::ScanUtf8(line.substr(i));
    if (scan.status != host::Utf8Scan::Status::Complete) return false;
    i += scan.length;
  }
  return true;
}

bool WriteWords(std::FILE* file, const void* context) {
  // The context must be the vector whose address WritePersonalWords passes, since the cast cannot
  // check it.
  for (const std::string& word : *static_cast<const std::vector<std::string>*>(context)) {
    if (std::fwrite(word.data(), 1, word.size(), file) != word.size() ||
        std::fputc('\n', file) == EOF) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool PersonalWordsPath(std::string_view dictionary, char (&path)[host::kDosPathSize]) {
  // "dict/german" gives "german"; a name ending in a slash leaves nothing and is refused below.
  const std::size_t slash = dictionary.rfind('/');
  if (slash != std::string_view::npos) dictionary.remove_prefix(slash + 1);
  char folder[host::kDosPathSize];
  if (dictionary.empty() || !host::DosUserDataDirectory(folder)) return false;
  const std::string whole = std::string(folder) + "\\words-" + std::string(dictionary) + ".txt";
  // The size leaves out the terminator, so a path of exactly kDosPathSize characters is already
  // one too long.
  if (whole.size() >= host::kDosPathSize) return false;
  std::memcpy(path, whole.c_str(), whole.size() + 1);
  return true;
}

std::vector<std::string> ParsePersonalWords(std::string_view text) {
  std::vector<std::string> words;
  // These views point into the caller's text. Views of the strings in words could dangle when the
  // vector grows and moves them.
  std::unordered_set<std::string_view> seen;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF has end at npos, where end + 1 would wrap to 0 and the loop would
    // never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (IsWord(line) && seen.insert(line).second) words.emplace_back(line);
  }
  return words;
}

std::vector<std::string> ReadPersonalWords(const char* dosPath) {
  std::FILE* file = host::DosOpen(dosPath, "rb");
  if (file == nullptr) return {};
  std::string text(kLongestList, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return ParsePersonalWords(text);
}

bool WritePersonalWords(const char* dosPath, const std::vector<std::string>& words) {
  char folder[host::kDosPathSize];
  std::strcpy(folder, dosPath);
  char* slash = std::strrchr(folder, '\\');
  if (slash == nullptr) return false;
  *slash = '\0';
  if (!host::DosMakeDirectories(folder)) return false;
  return host::DosWriteFileSafely(dosPath, WriteWords, &words, nullptr) ==
         host::SafeWriteResult::kWritten;
}

}  // namespace app
