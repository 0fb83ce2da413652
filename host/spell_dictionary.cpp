/*
 * Finds a Hunspell dictionary's pair of files, opens it and translates between UTF-8 and the
 * dictionary's encoding. Open settles the encoding once, and a dictionary in an encoding the table
 * lacks is not opened. Knows, Suggest and Add all send their word through ToDictionary first, so a
 * word the encoding cannot hold never reaches Hunspell. Suggestions take the way back through
 * CharacterOf.
 */
#include "host/spell_dictionary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <hunspell.hxx>
#include <iterator>

#include "host/utf8.h"

namespace host {
namespace {

constexpr const char* kSystemFolders[] = {
    "/usr/share/hunspell",
    "/usr/share/myspell",
    "/usr/share/myspell/dicts",
};

bool IsReadableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

// The path of the dictionary's files without their extension; "" when no
// folder has both.
std::string FindDictionary(std::string_view name) {
  // Both files must be in the same folder; a lone .aff in an earlier folder does not stop the
  // search.
  const auto both = [](const std::string& stem) {
    return IsReadableFile(stem + ".aff") && IsReadableFile(stem + ".dic");
  };
  if (name.find('/') != std::string_view::npos) {
    const std::string stem(name);
    return both(stem) ? stem : "";
  }
  std::vector<std::string> folders;
  if (const char* path = std::getenv("DICPATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // Empty entries are skipped, as they would otherwise look in the root: ":/a::/b" gives "/a"
      // and "/b". Without a further colon, substr takes all that is left.
      if (colon != 0) folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  // The system folders come last, so a dictionary in DICPATH wins over an installed one of the
  // same name.
  folders.insert(folders.end(), std::begin(kSystemFolders), std::end(kSystemFolders));
  for (const std::string& folder : folders) {
    const std::string stem = folder + "/" + std::string(name);
    if (both(stem)) return stem;
  }
  return "";
}

struct EncodingName {
  std::string_view name;
  SpellDictionary::Encoding encoding;
};
// Names are compared exactly, hence both spellings of the ISO names.
constexpr EncodingName kEncodings[] = {
    {"UTF-8", SpellDictionary::Encoding::kUtf8},
    {"ISO8859-1", SpellDictionary::Encoding::kLatin1},
    {"ISO-8859-1", SpellDictionary::Encoding::kLatin1},
    {"ISO8859-15", SpellDictionary::Encoding::kLatin9},
    {"ISO-8859-15", SpellDictionary::Encoding::kLatin9},
};

// The eight places where ISO 8859-15 differs from Latin-1.
struct Latin9Letter {
  uint8_t byte;
  char32_t character;
};
constexpr Latin9Letter kLatin9[] = {
    {0xA4, U'€'}, {0xA6, U'Š'}, {0xA8, U'š'}, {0xB4, U'Ž'},
    {0xB8, U'ž'}, {0xBC, U'Œ'}, {0xBD, U'œ'}, {0xBE, U'Ÿ'},
};

// The byte of `c` in the 8-bit encoding; -1 where it has none.
int ByteOf(char32_t c, SpellDictionary::Encoding encoding) {
  if (encoding == SpellDictionary::Encoding::kLatin9) {
    for (const Latin9Letter& l : kLatin9) {
      if (l.character == c) return l.byte;
      // The Latin-1 character that gave up its place has no byte here: '€' maps to 0xA4, while
      // U+00A4 gives -1. Characters outside the table, such as U+00E9, keep their Latin-1 value.
      if (l.byte == c) return -1;
    }
  }
  return c <= 0xFF ? static_cast<int>(c) : -1;
}

char32_t CharacterOf(uint8_t byte, SpellDictionary::Encoding encoding) {
  if (encoding == SpellDictionary::Encoding::kLatin9) {
    for (const Latin9Letter& l : kLatin9) {
      if (l.byte == byte) return l.character;
    }
  }
  return byte;
}

}  // namespace

std::unique_ptr<SpellDictionary> SpellDictionary::Open(std::string_view name) {
  const std::string stem = FindDictionary(name);
  if (stem.empty()) return nullptr;
  auto hunspell = std::make_unique<Hunspell>((stem + ".aff").c_str(), (stem + ".dic").c_str());
  for (const EncodingName& e : kEncodings) {
    if (hunspell->get_dict_encoding() == e.name) {
      // The constructor is private, which std::make_unique cannot reach, hence the plain new.
      return std::unique_ptr<SpellDictionary>(new SpellDictionary(std::move(hunspell), e.encoding));
    }
  }
  return nullptr;
}

SpellDictionary::SpellDictionary(std::unique_ptr<Hunspell> hunspell, Encoding encoding)
    : hunspell_(std::move(hunspell)), encoding_(encoding) {}

// Defined here because the header only declares Hunspell, and unique_ptr needs the whole type to
// delete it.
SpellDictionary::~SpellDictionary() = default;

// A UTF-8 dictionary gets the word unchecked. Otherwise each character becomes one byte: "é" (C3
// A9) is scanned as U+00E9, stored as E9, and the position moves on by 2. After a false return
// `out` may hold part of the word.
bool SpellDictionary::ToDictionary(std::string_view word, std::string& out) const {
  if (encoding_ == Encoding::kUtf8) {
    out.assign(word);
    return true;
  }
  out.clear();
  for (std::size_t i = 0; i < word.size();) {
    const auto byte = static_cast<uint8_t>(word[i]);
    char32_t c = byte;
    std::size_t length = 1;
    if (byte >= 0x80) {
      const Utf8Scan scan = ScanUtf8(word.substr(i));
      // Malformed or cut-off UTF-8 fails like a character without a byte.
      if (scan.status != Utf8Scan::Status::Complete) return false;
      c = scan.character;
      length = scan.length;
    }
    const int mapped = ByteOf(c, encoding_);
    if (mapped < 0) return false;
    out.push_back(static_cast<char>(mapped));
    i += length;
  }
  return true;
}

// A word that cannot be converted counts as unknown.
bool SpellDictionary::Knows(std::string_view word) const {
  std::string converted;
  return ToDictionary(word, converted) && hunspell_->spell(converted);
}

std::vector<std::string> SpellDictionary::Suggest(std::string_view word) const {
  std::string converted;
  if (!ToDictionary(word, converted)) return {};
  std::vector<std::string> suggestions = hunspell_->suggest(converted);
  if (encoding_ == Encoding::kUtf8) return suggestions;
  for (std::string& suggestion : suggestions) {
    std::string utf8;
    for (const char byte : suggestion) {
      // The cast to uint8_t matters where char is signed: E9 would otherwise be negative and not
      // the character's number.
      AppendUtf8(utf8, CharacterOf(static_cast<uint8_t>(byte), encoding_));
    }
    suggestion = std::move(utf8);
  }
  return suggestions;
}

// A word the encoding lacks is dropped without notice, and Knows goes on denying it.
void SpellDictionary::Add(std::string_view word) {
  std::string converted;
  if (ToDictionary(word, converted)) hunspell_->add(converted);
}

// A path is cut to its last part first, so "/opt/dicts/de_DE" also gives "hunspell-de-de". Letters
// are lowered by hand (A to Z, plus 32), independent of the locale. Whether such a package exists
// is not checked.
std::string DictionaryPackage(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string package = "hunspell-";
  for (const char c : name) {
    package.push_back(c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
  }
  return package;
}

}  // namespace host
