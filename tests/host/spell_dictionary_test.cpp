// Dictionaries written by the test in each encoding the wrapper converts
// from, found along DICPATH: words and suggestions go in and out as UTF-8.
#include "host/spell_dictionary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace host {
namespace {

using testsupport::WriteFile;

TEST(SpellDictionary, WordsAreUtf8WhateverTheDictionarysEncoding) {
  const testsupport::ScratchDirectory scratch("spell-dictionary", {"DICPATH"});
  const struct {
    const char* name;
    const char* set;
    // The first line is the number of words. The literals break before the e because a hexadecimal
    // escape takes in each hex digit after it, so \x9F and e would run together.
    std::string words;  // "Grüße", "Œuvre" and "Haus" in the encoding
    // ISO8859-1 has no Œ, so its list leaves the word out; ISO8859-15 has it at BC.
    bool hasOe;
  } cases[] = {
      {"xx_UT", "UTF-8",
       "3\nGr\xC3\xBC\xC3\x9F"
       "e\n\xC5\x92uvre\nHaus\n",
       true},
      {"xx_LA", "ISO8859-1",
       "2\nGr\xFC\xDF"
       "e\nHaus\n",
       false},
      {"xx_NI", "ISO8859-15",
       "3\nGr\xFC\xDF"
       "e\n\xBCuvre\nHaus\n",
       true},
  };
  for (const auto& c : cases) {
    WriteFile(
        scratch.Root() / (std::string(c.name) + ".aff"),
        std::string("SET ") + c.set + "\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ\n");
    WriteFile(scratch.Root() / (std::string(c.name) + ".dic"), c.words);
  }
  // The first directory is not one the test has made, so the search has to go on to the second.
  setenv("DICPATH", ("/nowhere:" + scratch.Root().string()).c_str(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto dictionary = SpellDictionary::Open(c.name);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_TRUE(
        dictionary->Knows("Gr\xC3\xBC\xC3\x9F"
                          "e"));
    EXPECT_TRUE(dictionary->Knows("Haus"));
    EXPECT_FALSE(dictionary->Knows("Gr\xC3\xBCse"));
    EXPECT_EQ(dictionary->Knows("\xC5\x92uvre"), c.hasOe);
    // The word is in no list, and ISO8859-1 has not even a byte for the euro sign: there the
    // answer must be no as well.
    EXPECT_FALSE(dictionary->Knows("\xE2\x82\xACuro")) << "a character the encoding lacks";
    // One missing e parts this from Grüße, and TRY lists that letter.
    const std::vector<std::string> suggestions = dictionary->Suggest("Gr\xC3\xBC\xC3\x9F");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    dictionary->Add("Velkrum");
    // None of the lists has this word, so only Add can have made it known.
    EXPECT_TRUE(dictionary->Knows("Velkrum"));
  }
  EXPECT_EQ(SpellDictionary::Open("xx_NONE"), nullptr);
  EXPECT_NE(SpellDictionary::Open((scratch.Root() / "xx_UT").string()), nullptr)
      << "a path names the files";
}

// A path counts by its last part only, which goes to lower case with a hyphen for the underscore.
TEST(DictionaryPackage, IsHunspellsDebianName) {
  EXPECT_EQ(DictionaryPackage("en_US"), "hunspell-en-us");
  EXPECT_EQ(DictionaryPackage("de_DE"), "hunspell-de-de");
  EXPECT_EQ(DictionaryPackage("/home/ann/de_CH"), "hunspell-de-ch");
}

}  // namespace
}  // namespace host
