// How a text file's bytes become a text and come back: UTF-8 or bytes,
// byte order marks, names without an extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor/text_buffer.h"
#include "editor/text_file.h"
#include "host/memory.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"
#include "ui/message_box.h"

namespace editor {
namespace {

namespace fs = std::filesystem;
using testsupport::LinesOf;
using testsupport::ReadFile;
using testsupport::WriteFile;
using Lines = std::vector<std::string>;

constexpr char kUtf8Locale[] = "de_DE.UTF-8";
constexpr char kPlainLocale[] = "C";

std::string Repeat(const std::string& part, int n) {
  std::string whole;
  for (int i = 0; i < n; ++i) whole += part;
  return whole;
}

class TextFileFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::MemFailAt(0);
    EditorStateInit();
    // The locale decides only through these; LC_ALL and LC_CTYPE would
    // override LANG.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    setenv("LANG", kUtf8Locale, 1);
  }
  void TearDown() override {
    host::MemFailAt(0);
    for (EditWindow* window : windows_) ClearText(window, true);
  }

  EditWindow* NewText(const std::string& dosName, uint32_t capacity = 2000) {
    EditWindow* window = CreateText(capacity);
    windows_.push_back(window);
    window->fileName = static_cast<char*>(host::MemAlloc(dosName.size() + 1));
    std::memcpy(window->fileName, dosName.c_str(), dosName.size() + 1);
    return window;
  }

  testsupport::ScratchDirectory scratch_{"velkrum-text-format", {"LANG", "LC_ALL", "LC_CTYPE"}};
  std::vector<EditWindow*> windows_;
};

TEST_F(TextFileFormatTest, UtfEightFilesAreDecodedAndOthersKeptByteForByte) {
  // Every case is loaded, gets an "ä" (0x84) typed at its start, and is
  // saved.
  struct Case {
    const char* name;
    const char* locale;
    std::string file;
    Lines lines;  // as loaded, in code page bytes
    std::string saved;
  };
  // Two-byte characters every 201 bytes: some of them are cut by the end
  // of the 256 KiB read block.
  const std::string manyLines = Repeat(Repeat("\xC3\xA4", 100) + "\n", 1400);
  Lines manyLinesLoaded(1400, std::string(100, '\x84'));
  manyLinesLoaded.emplace_back();
  const Case cases[] = {
      {"ASCII only, UTF-8 locale", kUtf8Locale, "Hallo\n", {"Hallo", ""}, "\xC3\xA4Hallo\n"},
      {"ASCII only, another locale", kPlainLocale, "Hallo\n", {"Hallo", ""}, "\x84Hallo\n"},
      {"UTF-8 with code page letters", kPlainLocale, "Gr\xC3\xBC\xC3\x9F" "e\r\n",
       {"Gr\x81\xE1" "e", ""}, "\xC3\xA4Gr\xC3\xBC\xC3\x9F" "e\r\n"},
      {"three-byte glyphs and the no-break space", kPlainLocale, "\xE2\x94\x80\xE2\x88\x9E\xC2\xA0x",
       {"\xC4\xEC\xFFx"}, "\xC3\xA4\xE2\x94\x80\xE2\x88\x9E\xC2\xA0x"},
      {"UTF-8 with an em dash", kPlainLocale, "\xC3\xA4\xE2\x80\x94",
       {"\x84\xE2\x80\x94"}, "\xC3\xA4\xC3\xA4\xE2\x80\x94"},
      {"UTF-8 with the euro sign", kPlainLocale, "5 \xE2\x82\xAC", {"5 \xE2\x82\xAC"},
       "\xC3\xA4" "5 \xE2\x82\xAC"},
      {"a control glyph is a character beyond the code page", kPlainLocale, "\xE2\x98\xBA",
       {"\xE2\x98\xBA"}, "\xC3\xA4\xE2\x98\xBA"},
      {"the section sign is no control byte", kPlainLocale, "\xC2\xA7 3\x15",
       {"\xC2\xA7 3\x15"}, "\xC3\xA4\xC2\xA7 3\x15"},
      {"four-byte characters", kPlainLocale, "\xF0\x9F\x98\x80!", {"\xF0\x9F\x98\x80!"},
       "\xC3\xA4\xF0\x9F\x98\x80!"},
      {"invalid UTF-8", kUtf8Locale, "caf\xE9\n", {"caf\xE9", ""}, "\x84" "caf\xE9\n"},
      {"a character cut by the end of the file", kUtf8Locale, "ab\xC3", {"ab\xC3"}, "\x84" "ab\xC3"},
      {"a byte order mark", kPlainLocale, "\xEF\xBB\xBF\xC3\xA4" "b", {"\x84" "b"},
       "\xEF\xBB\xBF\xC3\xA4\xC3\xA4" "b"},
      {"a byte order mark and ASCII", kPlainLocale, "\xEF\xBB\xBF" "ab", {"ab"},
       "\xEF\xBB\xBF\xC3\xA4" "ab"},
      {"a byte order mark before invalid UTF-8", kUtf8Locale, "\xEF\xBB\xBF\xE9",
       {"\xEF\xBB\xBF\xE9"}, "\x84\xEF\xBB\xBF\xE9"},
      {"a line of 200 \xC3\xA4 is one line", kPlainLocale, Repeat("\xC3\xA4", 200),
       {std::string(200, '\x84')}, Repeat("\xC3\xA4", 201)},
      {"a line of 700 \xC3\xA4 is one line", kPlainLocale, Repeat("\xC3\xA4", 700),
       {std::string(700, '\x84')}, Repeat("\xC3\xA4", 701)},
      {"characters cut by the read blocks", kPlainLocale, manyLines, manyLinesLoaded,
       "\xC3\xA4" + manyLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("LANG", c.locale, 1);
    WriteFile("T.TEX", c.file);
    EditWindow* window = NewText("T.TEX");
    ASSERT_EQ(LoadText(window), 0);
    EXPECT_EQ(LinesOf(window), c.lines);
    const LineRecord umlaut{1, const_cast<char16_t*>(u"\x84")};
    ASSERT_TRUE(InsertText(window, 0, 0, &umlaut));
    ASSERT_EQ(SaveText(window), 0);
    EXPECT_EQ(ReadFile("T.TEX"), c.saved);
  }
}

TEST_F(TextFileFormatTest, ALongFileIsJudgedByWhatATextCanTakeInOfIt) {
  // A text of one line takes in at most the bytes of the longest line: the
  // first read block decides, and the character it cuts is none that does
  // not fit. Further on, the file is not UTF-8, which is beyond what is
  // loaded.
  const std::string file = "a" + Repeat("\xC3\xA4", 200000) + "\xFF";
  WriteFile("T.TEX", file);
  EditWindow* window = NewText("T.TEX", 1);
  EXPECT_EQ(LoadText(window), ui::kErrorTooManyLines);
  EXPECT_EQ(LinesOf(window), Lines{"a" + std::string(kMaxLineLength - 1, '\x84')});
  EXPECT_TRUE(window->format.utf8);
}

TEST_F(TextFileFormatTest, NewTextsFollowTheLocale) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    std::string saved;  // "é" typed into a new text
  };
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "\xC3\xA9"},
      {nullptr, nullptr, "en_US.utf8", "\xC3\xA9"},
      {nullptr, nullptr, "C", "\x82"},
      {nullptr, nullptr, nullptr, "\x82"},
      {"C", nullptr, "de_DE.UTF-8", "\x82"},
      {nullptr, "C.UTF-8", "C", "\xC3\xA9"},
      {"", "de_DE.ISO-8859-1", "de_DE.UTF-8", "\x82"},
  };
  auto set = [](const char* name, const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " "
                                    << (c.lcCtype ? c.lcCtype : "-") << " "
                                    << (c.lang ? c.lang : "-"));
    set("LC_ALL", c.lcAll);
    set("LC_CTYPE", c.lcCtype);
    set("LANG", c.lang);
    fs::remove("NEW.TEX");
    fs::remove("MISSING.TEX");
    // Both kinds of new text: a fresh one, and one whose file is not there.
    EditWindow* fresh = NewText("NEW.TEX");
    EditWindow* missing = NewText("MISSING.TEX");
    ASSERT_EQ(LoadText(missing), ui::kErrorFileNotFound);
    for (EditWindow* window : {fresh, missing}) {
      const LineRecord typed{1, const_cast<char16_t*>(u"\x82")};
      ASSERT_TRUE(InsertText(window, 0, 0, &typed));
      ASSERT_TRUE(InsertLines(window, 1, 1));
      ASSERT_EQ(SaveText(window), 0);
      EXPECT_EQ(ReadFile(window->fileName), c.saved + "\n");
    }
  }
}

TEST_F(TextFileFormatTest, BlockFilesFollowTheUtfEightRule) {
  struct Case {
    const char* name;
    std::string text;   // the file the text is loaded from
    std::string block;  // the file read at the cursor
    Lines lines;
    std::string written;  // the whole text written as a block
  };
  const Case cases[] = {
      {"UTF-8 into UTF-8", "\xC3\xB6x\n", "\xC3\xA4\ny", {"\x84", "y\x94x", ""},
       "\xC3\xA4\ny\xC3\xB6x\n"},
      {"UTF-8 into bytes", "\xF6x\r\n", "\xC3\xA4\ny", {"\x84", "y\xF6x", ""},
       "\x84\r\ny\xF6x\r\n"},
      // A file of bytes holds code page characters: 0xE9 is the Theta.
      {"bytes into UTF-8", "\xC3\xB6x", "\xE9\r\n", {"\xE9", "\x94x"}, "\xCE\x98\r\n\xC3\xB6x"},
      {"a byte order mark is no character", "x", "\xEF\xBB\xBF\xC3\xA4", {"\x84x"}, "\xC3\xA4x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("T.TEX", c.text);
    WriteFile("B.TEX", c.block);
    EditWindow* window = NewText("T.TEX");
    ASSERT_EQ(LoadText(window), 0);
    std::FILE* block = std::fopen("B.TEX", "rb");
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(InsertFile(window, block));
    std::fclose(block);
    EXPECT_EQ(LinesOf(window), c.lines);

    window->blockBegin() = {0, 0};
    window->blockEnd() = {window->lines[window->lineCount - 1].length,
                          static_cast<uint16_t>(window->lineCount - 1)};
    std::FILE* out = std::fopen("W.TEX", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(WriteBlock(window, out));
    std::fclose(out);
    EXPECT_EQ(ReadFile("W.TEX"), c.written);
  }
}

TEST_F(TextFileFormatTest, InsertFileLeavesAStreamCutShortWhereItsCharactersEnd) {
  // A text that can take no more lines stops the insertion after two
  // pieces; the stream stands after their bytes, in front of what follows
  // (a character of two bytes, or one byte), not within it.
  struct Case {
    std::string file;
    long position;
  };
  const Case cases[] = {
      {"\xC3\xA4\xC3\xB6\n\xC3\xBC\n\xC3\x9F", 8},
      {"\xC3\xA4\n\xC3\xBC\nx", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    WriteFile("B.TEX", c.file);
    EditWindow* window = NewText("T.TEX", 1);
    std::FILE* block = std::fopen("B.TEX", "rb");
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(InsertFile(window, block));
    EXPECT_EQ(LinesOf(window), Lines{""});
    EXPECT_EQ(std::ftell(block), c.position);
    std::fclose(block);
  }
}

TEST_F(TextFileFormatTest, ALoadThatCannotGrowItsTableKeepsWhatItRead) {
  Lines lines;
  std::string file;
  for (int i = 0; i < 300; ++i) {
    lines.push_back("line " + std::to_string(i));
    file += lines.back() + "\n";
  }
  lines.emplace_back();
  WriteFile("T.TEX", file);
  for (long n = 1;; ++n) {
    SCOPED_TRACE(n);
    EditWindow* window = NewText("T.TEX");
    host::MemFailAt(n);
    const uint8_t result = LoadText(window);
    host::MemFailAt(0);
    const Lines loaded = LinesOf(window);
    ASSERT_LE(loaded.size(), lines.size());
    if (loaded != Lines{""}) {
      EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), lines.begin()));
    }
    ASSERT_LE(window->lineCount, window->allocated);
    for (uint32_t i = window->lineCount; i < window->allocated; ++i) {
      EXPECT_EQ(window->lines[i].text, nullptr) << i;
    }
    if (result == 0) {
      EXPECT_EQ(loaded, lines);
      break;
    }
    EXPECT_EQ(result, ui::kErrorNoMemory);
  }
}

TEST_F(TextFileFormatTest, ATrailingDotIsNoExtension) {
  Editor().optionFlags |= kOptionBackupCopies;
  WriteFile("README", "old\n");
  EditWindow* window = NewText("README.");
  ASSERT_EQ(LoadText(window), 0);
  EXPECT_EQ(LinesOf(window), (Lines{"old", ""}));
  const LineRecord added{4, const_cast<char16_t*>(u"new ")};
  ASSERT_TRUE(InsertText(window, 0, 0, &added));
  ASSERT_EQ(SaveText(window), 0);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"README", "README.BAK"}));
  EXPECT_EQ(ReadFile("README"), "new old\n");
  EXPECT_EQ(ReadFile("README.BAK"), "old\n");
}

TEST_F(TextFileFormatTest, NamesWithAccentsAreUtfEightOnTheHost) {
  EditWindow* window = NewText("r\x82sum\x82.tex");
  EXPECT_EQ(LoadText(window), ui::kErrorFileNotFound);
  ASSERT_EQ(SaveText(window), 0);
  EXPECT_TRUE(fs::exists("r\xC3\xA9sum\xC3\xA9.tex"));
  // Any case, as DOS names are.
  WriteFile("r\xC3\xA9sum\xC3\xA9.tex", "x");
  EditWindow* upper = NewText("R\x90SUM\x90.TEX");
  ASSERT_EQ(LoadText(upper), 0);
  EXPECT_EQ(LinesOf(upper), Lines{"x"});
}

}  // namespace
}  // namespace editor
