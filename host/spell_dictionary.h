#pragma once
// A Hunspell dictionary: whether it knows a word, what it suggests for one
// it does not, and words added for the run. Words go in and come out as
// UTF-8 whatever the dictionary's own encoding.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace host {

class SpellDictionary {
 public:
  // The dictionary `name` ("en_US"): NAME.aff and NAME.dic from the folders
  // of DICPATH (separated by ':'), then /usr/share/hunspell,
  // /usr/share/myspell and /usr/share/myspell/dicts. A name holding a '/'
  // is the files' path without the extension. Null when the files cannot
  // be read or their encoding (the .aff's SET) is none of UTF-8,
  // ISO8859-1 and ISO8859-15.
  static std::unique_ptr<SpellDictionary> Open(std::string_view name);
  ~SpellDictionary();
  SpellDictionary(const SpellDictionary&) = delete;
  SpellDictionary& operator=(const SpellDictionary&) = delete;

  bool Knows(std::string_view word) const;
  // Best first; those the dictionary could not say in UTF-8 left out.
  std::vector<std::string> Suggest(std::string_view word) const;
  // Known from now on, for the dictionary's lifetime.
  void Add(std::string_view word);

  enum class Encoding : uint8_t { kUtf8, kLatin1, kLatin9 };

 private:
  SpellDictionary(std::unique_ptr<Hunspell> hunspell, Encoding encoding);
  // False when the word has a character the dictionary's encoding lacks.
  bool ToDictionary(std::string_view word, std::string& out) const;

  std::unique_ptr<Hunspell> hunspell_;
  Encoding encoding_;
};

// The Debian package of dictionary `name`: "hunspell-de-de" for de_DE.
std::string DictionaryPackage(std::string_view name);

}  // namespace host
