// UTF-8 texts whatever characters they hold, edited as characters: loaded,
// typed into, cut by ^T, a block moved across their characters, searched,
// saved, and the bytes on disk compared; and a file that is not UTF-8 kept
// byte for byte.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/blocks.h"
#include "editor/editing.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/search.h"
#include "editor/text_file.h"
#include "host/code_points.h"
#include "host/memory.h"
#include "tests/editor/editing_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"

namespace editor {
namespace {

std::string Repeat(const std::string& part, size_t n) {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += part;
  return text;
}

class Utf8TextTest : public EditingTest {
 protected:
  // The text of the file `name` in the scratch directory.
  EditWindow& Loaded(const std::string& name) {
    EditWindow& window = Load({""});
    window.fileName = static_cast<char*>(host::MemAlloc(name.size() + 1));
    std::copy_n(name.c_str(), name.size() + 1, window.fileName);
    EXPECT_EQ(LoadText(&window), 0);
    return window;
  }

  testsupport::ScratchDirectory scratch_{"velkrum-utf8-text", {"LANG", "LC_ALL", "LC_CTYPE"}};
};

TEST_F(Utf8TextTest, EditedAsCharactersAndSavedExactly) {
  // Each file: "Wort " and the characters of the case, then " Ende". At
  // its start "ä" and "€" are typed, ^T takes "Wort ", the typed
  // characters are moved as a block to the line's end, and the first "ä"
  // after the start is searched for, ignoring case.
  struct Case {
    const char* name;
    std::string file;
    unsigned typed;        // of "ä€": a text of bytes refuses the euro sign
    uint16_t found;        // the column the search stops at
    std::string onScreen;  // the line as the screen shows it (UTF-8)
    std::string saved;
  };
  const Case cases[] = {
      {"code page letters", "Wort Größe Ähre Ende\n", 2, 6, "Größe Ähre Endeä€",
       "Größe Ähre Endeä€\n"},
      {"characters the code page lacks", "Wort 5€ „Zitat“ — ✓ Ende\n", 2, 19,
       "5€ „Zitat“ — ✓ Endeä€", "5€ „Zitat“ — ✓ Endeä€\n"},
      {"a wide character is one character", "Wort 中文 Ende\n", 2, 7, "■■ Endeä€", "中文 Endeä€\n"},
      {"a combining accent is a character of its own", "Wort Cafe\xCC\x81 Ende\n", 2, 10,
       "Cafe■ Endeä€", "Cafe\xCC\x81 Endeä€\n"},
      {"a byte order mark is kept and not shown", "\xEF\xBB\xBFWort Grüße Ende\n", 2, 10,
       "Grüße Endeä€", "\xEF\xBB\xBFGrüße Endeä€\n"},
      {"the section sign", "Wort 3 \xC2\xA7 Ende\n", 2, 8, "3 § Endeä€", "3 § Endeä€\n"},
      {"not UTF-8: bytes", "Wort caf\xE9 Ende\n", 1, 9, "caf\xCE\x98 Ende\xC3\xA4",
       "caf\xE9 Ende\x84\n"},
  };
  const uint16_t typedKeys[] = {0x84, host::ExtendedKeyOf(host::ExtendedCharOf(U'\u20AC'))};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile("T.TEX", c.file);
    EditWindow& window = Loaded("T.TEX");
    const int bells = backend_.Bells();
    for (const uint16_t key : typedKeys) TypeChar(window, key);
    EXPECT_EQ(backend_.Bells() - bells, 2 - static_cast<int>(c.typed));
    ASSERT_EQ(Cursor(), (TextPosition{static_cast<uint16_t>(c.typed), 0}));
    DeleteWord(window);
    window.blockBegin() = {0, 0};
    window.blockEnd() = {static_cast<uint16_t>(c.typed), 0};
    window.cursor() = {window.lines[0].length, 0};
    MoveBlock(window);
    window.cursor() = {0, 0};
    testsupport::SetTerminated(Editor().searchText, kSearchTextSize, "\x84");
    Editor().modeFlags =
        static_cast<uint8_t>((Editor().modeFlags | kModeIgnoreCase) &
                             ~(kModeReplace | kModeWholeWords | kModeSearchInBlock));
    RepeatSearch(window);
    EXPECT_EQ(Cursor(), (TextPosition{c.found, 0}));
    window.flags |= kRedrawFlag;
    window.firstColumn = 0;
    window.topLine = 0;
    RedrawText(window, false);
    host::IdleWait();
    EXPECT_EQ(backend_.RowText(1).substr(0, backend_.RowText(1).find_last_not_of(' ') + 1),
              c.onScreen);
    ASSERT_EQ(SaveText(&window), 0);
    EXPECT_EQ(testsupport::ReadFile("T.TEX"), c.saved);
  }
}

TEST_F(Utf8TextTest, LongLinesOfExtendedCharactersRoundTrip) {
  const struct {
    const char* name;
    std::string file;
    size_t characters;  // of the first line
  } cases[] = {
      {"700 characters on one line", Repeat("ä€", 350) + "\n", 700},
      {"the longest line", Repeat("€", kMaxLineLength) + "\n", kMaxLineLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile("L.TEX", c.file);
    EditWindow& window = Loaded("L.TEX");
    EXPECT_EQ(window.lineCount, 2);
    EXPECT_EQ(window.lines[0].length, c.characters);
    EXPECT_FALSE(window.partialLoad);
    ASSERT_EQ(SaveText(&window), 0);
    EXPECT_EQ(testsupport::ReadFile("L.TEX"), c.file);
  }
}

TEST_F(Utf8TextTest, AFileThatIsNotUtf8SaysSoOnTheStatusLine) {
  const struct {
    const char* name;
    std::string file;
    bool told;
  } cases[] = {
      {"Latin-1", "caf\xE9\n", true},
      {"UTF-8", "caf\xC3\xA9 5\xE2\x82\xAC\n", false},
      {"ASCII", "cafe\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteFile("N.TEX", c.file);
    EditWindow& window = Loaded("N.TEX");
    DrawStatusLabels(window);
    DrawStatusNumbers(window);
    EXPECT_EQ(ScreenRow(0).find("Not UTF-8 (Latin-1?): read byte for byte") == 1, c.told)
        << ScreenRow(0);
    EXPECT_EQ(ScreenRow(0).find("Line") != std::string::npos, !c.told) << ScreenRow(0);
  }
}

}  // namespace
}  // namespace editor
