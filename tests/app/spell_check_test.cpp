// The spell check on the installed English Hunspell dictionary: the words it
// stops at in a TeX source, each button of its dialog, the personal word
// list, and a dictionary that is not installed.
#include "app/spell_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/personal_words.h"
#include "app/spell_settings.h"
#include "editor/line_code_points.h"
#include "ring_test_support.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"

namespace app {
namespace {

using testing::ReadFile;
using testing::RingTest;
using testing::WriteFile;
using testsupport::Stroke;
using TextLines = std::vector<std::string>;
using Keys = std::vector<uint16_t>;

// An array rather than a pointer, so that sizeof in Asked gives its length with the closing NUL.
constexpr char kAskedPrefix[] = "Not in the dictionary: ";
constexpr char kEndOfText[] = "The spell check has reached the end of the text.";

// Presses a dialog button by its letter: i ignores, g ignores all, a replaces all, d adds and c
// cancels. It also types into the word field.
uint16_t Letter(char c) {
  return host::BiosKeystrokeForChar(c, 0);
}

// The same two misspellings stand in prose and in places the check must pass over: the arguments
// of \label and \cite, a formula, a comment and \verb. Only three are to be asked about:
// "paragrah" and "sentance" in the second line, and "paragrah" in the last.
const TextLines kSource = {
    "\\section{Intro}\\label{sec:paragrah}",
    "This paragrah has a sentance \\cite{paragrah} and $x_{sentance}$.",
    "% paragrah in a comment, \\verb|sentance| too",
    "Another paragrah.",
};

class SpellCheckTest : public RingTest {
 protected:
  void SetUp() override {
    // Names the environment variables these tests change. It is made before the base's set-up and
    // released after its tear-down, so the two scratch folders nest.
    variables_.emplace("velkrum-spell", std::initializer_list<const char*>{
                                            "XDG_DATA_HOME", "DICPATH", kDictionaryVariable});
    RingTest::SetUp();
    // Has to follow the base's SetUp, which provides root_.
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    unsetenv(kDictionaryVariable);
    // Forgets the words learnt earlier in this process, so no test depends on the ones before it.
    SpellCheckInit();
  }
  void TearDown() override {
    SpellCheckInit();
    RingTest::TearDown();
    variables_.reset();
  }

  // The words the dialog showed, in order.
  std::vector<std::string> Asked() const {
    // Takes the word from behind the prefix up to the next blank. Screens without the prefix, such
    // as the message at the end of the text, are passed over.
    std::vector<std::string> words;
    for (const std::string& screen : screens_) {
      const std::size_t at = screen.find(kAskedPrefix);
      if (at == std::string::npos) continue;
      const std::size_t from = at + sizeof kAskedPrefix - 1;
      words.push_back(screen.substr(from, screen.find(' ', from) - from));
    }
    return words;
  }

  // The file name carries the dictionary; en_US is the one chosen when neither the variable nor
  // the settings name another.
  std::string ListFile() const { return ReadFile(root_ / "data/velkrum/words-en_US.txt"); }

 private:
  std::optional<testsupport::ScratchDirectory> variables_;
};

TEST_F(SpellCheckTest, EachButtonOfTheDialog) {
  const Keys replace = {Stroke(ui::keys::Enter)};
  const Keys ignore = {Letter('i')};
  const struct {
    const char* name;
    editor::TextPosition start;
    // One entry for each wait, with all its keys fed at once. Tab, "pass" and Enter therefore fill
    // the word field and confirm it in the same dialog, before the next word comes up.
    std::vector<Keys> answers;
    std::vector<std::string> asked;
    TextLines lines;
    const char* list;
  } cases[] = {
      {"Replace takes the first suggestion",
       {0, 0},
       {replace, replace, replace},
       {"paragrah", "sentance", "paragrah"},
       {kSource[0], "This paragraph has a sentence \\cite{paragrah} and $x_{sentance}$.",
        kSource[2], "Another paragraph."},
       ""},
      {"Replace takes a typed word",
       {0, 0},
       {{Stroke(ui::keys::Tab), Letter('p'), Letter('a'), Letter('s'), Letter('s'),
         Stroke(ui::keys::Enter)},
        ignore,
        ignore},
       {"paragrah", "sentance", "paragrah"},
       {kSource[0], "This pass has a sentance \\cite{paragrah} and $x_{sentance}$.", kSource[2],
        kSource[3]},
       ""},
      {"Replace takes the suggestion chosen in the list",
       {0, 0},
       {ignore,
        {Stroke(ui::keys::Tab), Stroke(ui::keys::Tab), Stroke(ui::keys::Down),
         Stroke(ui::keys::Enter)},
        ignore},
       {"paragrah", "sentance", "paragrah"},
       {kSource[0], "This paragrah has a sentience \\cite{paragrah} and $x_{sentance}$.",
        kSource[2], kSource[3]},
       ""},
      {"Replace all answers for the later ones",
       {0, 0},
       {{Letter('a')}, ignore},
       {"paragrah", "sentance"},
       {kSource[0], "This paragraph has a sentance \\cite{paragrah} and $x_{sentance}$.",
        kSource[2], "Another paragraph."},
       ""},
      {"Ignore goes on",
       {0, 0},
       {ignore, ignore, ignore},
       {"paragrah", "sentance", "paragrah"},
       kSource,
       ""},
      {"Ignore all asks no more",
       {0, 0},
       {{Letter('g')}, ignore},
       {"paragrah", "sentance"},
       kSource,
       ""},
      {"Add keeps the word",
       {0, 0},
       {{Letter('d')}, ignore},
       {"paragrah", "sentance"},
       kSource,
       "paragrah\n"},
      {"Cancel stops", {0, 0}, {{Letter('c')}}, {"paragrah"}, kSource, ""},
      {"Esc stops", {0, 0}, {{Stroke(ui::keys::Esc)}}, {"paragrah"}, kSource, ""},
      {"from the cursor on", {13, 1}, {ignore, ignore}, {"sentance", "paragrah"}, kSource, ""},
      {"a word the cursor stands in",
       {7, 1},
       {ignore, ignore, ignore},
       {"paragrah", "sentance", "paragrah"},
       kSource,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpellCheckInit();
    // An added word is kept in a file under this folder and would silence the question in later
    // rows, even after SpellCheckInit.
    std::filesystem::remove_all(root_ / "data");
    screens_.clear();
    answers_.clear();
    for (const Keys& answer : c.answers) Answer(answer);
    editor::EditWindow& text = Open("T.TEX", kSource);
    text.cursor() = c.start;
    SpellCheck(text);
    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(Lines(text), c.lines);
    EXPECT_EQ(ListFile(), c.list);
    // Cancel and Esc end the check early, so the rows that finish with either must not reach the
    // message at the end of the text.
    const bool stopped =
        c.answers.back() == Keys{Letter('c')} || c.answers.back() == Keys{Stroke(ui::keys::Esc)};
    // No answer is queued for that message; the fixture's Esc closes it.
    EXPECT_EQ(Shown(kEndOfText), !stopped);
    if (stopped) {
      // A stopped check leaves the word it stopped at marked, with the cursor on its first letter.
      // Both stopping rows stop at the first "paragrah", whose eight letters from column 5 put the
      // block's end at 13.
      EXPECT_EQ(text.cursor(), (editor::TextPosition{5, 1}));
      EXPECT_EQ(text.blockBegin(), (editor::TextPosition{5, 1}));
      EXPECT_EQ(text.blockEnd(), (editor::TextPosition{13, 1}));
    }
    // Ignoring or adding words must not mark the text as modified; only a replacement does.
    EXPECT_EQ((text.flags & editor::kModifiedFlag) != 0, Lines(text) != kSource);
    CloseCurrent(ring_);
  }
}

// Ignore all holds until the program ends; an added word also for the
// next start, which reads the list.
TEST_F(SpellCheckTest, WhatIsLearntLastsAsLongAsItShould) {
  const struct {
    const char* name;
    char answer;
    std::vector<std::string> askedAgain;
    std::vector<std::string> askedAfterRestart;
  } cases[] = {
      {"ignored for good", 'g', {"sentance"}, {"paragrah", "sentance", "paragrah"}},
      {"added", 'd', {"sentance"}, {"sentance"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpellCheckInit();
    std::filesystem::remove_all(root_ / "data");
    editor::EditWindow& text = Open("T.TEX", kSource);
    Answer({Letter(c.answer)});
    // Cancels at "sentance", so "paragrah" is the only word learnt before the two runs.
    Answer({Letter('c')});
    SpellCheck(text);
    for (int run = 0; run < 2; ++run) {
      // The first run goes on in the same program. Here SpellCheckInit plays the restart: it drops
      // ignored words, while root_/data stays, so an added word is read from its list again.
      if (run == 1) SpellCheckInit();
      screens_.clear();
      answers_.clear();
      // Three are enough for the longest list expected. A plain Ignore teaches nothing, so the
      // first run does not influence the second.
      for (int i = 0; i < 3; ++i) Answer({Letter('i')});
      text.cursor() = {0, 0};
      SpellCheck(text);
      EXPECT_EQ(Asked(), run == 0 ? c.askedAgain : c.askedAfterRestart);
    }
    CloseCurrent(ring_);
  }
}

// A dictionary of the test's own: its letters beyond the code page show as
// the stand-in, and its suggestion goes into the text as it is written.
TEST_F(SpellCheckTest, LettersBeyondTheCodePageAreShownAndReplaced) {
  std::filesystem::create_directories(root_ / "dicts");
  // TRY lists the letters Hunspell puts in when it looks for suggestions; the last letter of the
  // right word must be among them, since the text has an x in its place. The d is written \x64
  // because a plain d after \xB3 would be read as part of that escape.
  WriteFile(root_ / "dicts/xx_PL.aff", "SET UTF-8\nTRY \xC5\xBA\xC3\xB3\x64\xC5\x81\n");
  // The leading 2 is the number of words that follow.
  WriteFile(root_ / "dicts/xx_PL.dic", "2\n\xC5\x81\xC3\xB3\x64\xC5\xBA\nok\n");
  setenv("DICPATH", (root_ / "dicts").c_str(), 1);
  setenv(kDictionaryVariable, "xx_PL", 1);
  editor::EditWindow& text = Open("T.TEX", {""});
  std::u16string characters;
  // Turns the code points into the characters a line stores. The record below points into
  // `characters`, which therefore has to stay alive and unchanged until ReplaceLine returns.
  ASSERT_TRUE(editor::LineCharactersOf(U"\u0141\u00F3dx ok", characters));
  const editor::LineRecord line{static_cast<uint16_t>(characters.size()), characters.data()};
  ASSERT_TRUE(editor::ReplaceLine(&text, 0, &line));
  Answer({Stroke(ui::keys::Enter)});
  SpellCheck(text);
  // The screen shows U+25A0 for the letter outside the code page and U+00F3 as itself. The literal
  // is split because "d" would otherwise continue the escape before it.
  EXPECT_TRUE(Shown(std::string(kAskedPrefix) + "\xE2\x96\xA0\xC3\xB3"
                                                "dx"));
  std::u32string points;
  // Reads the line back as code points, which shows that the real letters went into the text and
  // not the square from the screen.
  editor::LineCodePoints(text.lines[0], points);
  EXPECT_EQ(points, U"\u0141\u00F3d\u017A ok");
}

TEST_F(SpellCheckTest, NoDictionarySaysWhichPackageToInstall) {
  setenv(kDictionaryVariable, "xx_YY", 1);
  editor::EditWindow& text = Open("T.TEX", kSource);
  SpellCheck(text);
  // The package name is made from the dictionary's in lower case with a hyphen for the underscore:
  // xx_YY gives hunspell-xx-yy.
  EXPECT_TRUE(Shown("No dictionary xx_YY is installed: install the package hunspell-xx-yy."));
  EXPECT_TRUE(Asked().empty());
  EXPECT_EQ(Lines(text), kSource);
}

// Each row sets what its source needs and clears the rest. A setting that is no well-formed name,
// such as "de DE;rm", counts as none, so the edition's en_US is taken.
TEST_F(SpellCheckTest, TheDictionaryIsChosenByVariableThenSettingsThenEdition) {
  const struct {
    const char* name;
    const char* variable;
    const char* settings;
    const char* chosen;
  } cases[] = {
      {"the edition's", nullptr, nullptr, "en_US"},
      {"the settings'", nullptr, "# mine\ndictionary = de_DE\n", "de_DE"},
      {"the variable's", "en_GB", "dictionary = de_DE\n", "en_GB"},
      {"a damaged setting", nullptr, "dictionary = de DE;rm\n", "en_US"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise a row without settings would still read the file of the row before it.
    std::filesystem::remove_all(root_ / "config");
    if (c.settings != nullptr) {
      std::filesystem::create_directories(root_ / "config/velkrum");
      WriteFile(root_ / "config/velkrum/velkrum.conf", c.settings);
    }
    if (c.variable != nullptr) {
      setenv(kDictionaryVariable, c.variable, 1);
    } else {
      unsetenv(kDictionaryVariable);
    }
    EXPECT_EQ(ChosenDictionary(), c.chosen);
  }
}

// The key has to match as a whole, and blanks and a CR around the value are dropped. A later good
// line replaces an earlier one, but a malformed one does not: de_DE stays when control characters
// follow. An empty result means that nothing is set.
TEST(DictionaryInSettings, TakesTheLastWellFormedLine) {
  const struct {
    const char* text;
    const char* value;
  } cases[] = {
      {"", ""},
      {"dictionary=de_AT", "de_AT"},
      {"  dictionary  =  en_GB  \r\nother = x\n", "en_GB"},
      {"dictionary = de_DE\ndictionary = fr_FR\n", "fr_FR"},
      {"dictionary = de_DE\ndictionary = \x01\x02\n", "de_DE"},
      {"# dictionary = de_DE\n", ""},
      {"dictionaries = de_DE\n", ""},
      {"dictionary de_DE\n", ""},
      {"dictionary = /home/ann/dicts/de_CH\n", "/home/ann/dicts/de_CH"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DictionaryInSettings(c.text), c.value) << c.text;
  }
}

TEST(ParsePersonalWords, PassesOverDamagedLines) {
  const struct {
    const char* name;
    // A string and not a char pointer, because one row holds a NUL: its length of 24 is given
    // explicitly, since the constructor would otherwise stop at the NUL and lose the good word
    // after it.
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"one a line", "Velkrum\nTeXnik\n", {"Velkrum", "TeXnik"}},
      {"CR LF and no last line end", "Velkrum\r\nKn\xC3\xB6pfe", {"Velkrum", "Kn\xC3\xB6pfe"}},
      {"not UTF-8", "caf\xE9\nok\n", {"ok"}},
      {"blanks, controls and NUL", std::string("two words\nta\tb\nn\0ul\n\nok\n", 24), {"ok"}},
      {"too long", std::string(kLongestPersonalWord + 1, 'a') + "\nok", {"ok"}},
      {"repeated", "ok\nok\n", {"ok"}},
  };
  // A bad line costs only itself. A word one byte over kLongestPersonalWord is dropped and not
  // cut, and a repeated word is kept once.
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePersonalWords(c.text), c.words) << c.name;
  }
}

TEST_F(SpellCheckTest, APersonalListIsWrittenAndReadBack) {
  char path[host::kDosPathSize];
  // Nothing in this test makes data/velkrum beforehand, so the folder has to be made by this call
  // or by the writing.
  ASSERT_TRUE(PersonalWordsPath("de_DE", path));
  EXPECT_EQ(std::string(path), testsupport::DosName(root_ / "data/velkrum/words-de_DE.txt"));
  const std::vector<std::string> words = {"Velkrum", "Kn\xC3\xB6pfe"};
  ASSERT_TRUE(WritePersonalWords(path, words));
  EXPECT_EQ(ReadFile(root_ / "data/velkrum/words-de_DE.txt"), "Velkrum\nKn\xC3\xB6pfe\n");
  EXPECT_EQ(ReadPersonalWords(path), words);
}

// A damaged list gives its good words, and an added word writes it anew
// with these.
TEST_F(SpellCheckTest, ADamagedListKeepsItsGoodWords) {
  std::filesystem::create_directories(root_ / "data/velkrum");
  // Written after SetUp's SpellCheckInit, so the test holds only if the list is read later than
  // that. Of its three lines just "sentance" is a good word; the others are not UTF-8 and a pair
  // of words.
  WriteFile(root_ / "data/velkrum/words-en_US.txt", std::string("sentance\n\xFF\xFE\nbad word\n"));
  editor::EditWindow& text = Open("T.TEX", kSource);
  Answer({Letter('d')});
  SpellCheck(text);
  // "sentance" is known from the list, and once "paragrah" is added its second occurrence is not
  // asked about either, so a single answer is enough.
  EXPECT_EQ(Asked(), std::vector<std::string>{"paragrah"});
  EXPECT_EQ(ListFile(), "sentance\nparagrah\n");
}

}  // namespace
}  // namespace app
