// The TeX Live set-ups shipped in examples/: each reads whole, every entry
// of its TeX menu can be chosen by its own letter, and the German one runs
// exactly what the English one runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/config_file.h"
#include "config_test_support.h"
#include "tools/tool_table.h"
#include "ui/char_convert.h"

namespace app {
namespace {

using testing::ConfigTest;
namespace fs = std::filesystem;

const fs::path kExamples = fs::path(VELKRUM_SOURCE_DIR) / "examples";

// The letter the TeX pull-down underlines: the one after '~', else the
// first of the name.
char HotLetterOf(const tools::ToolEntry& entry) {
  const std::string name = entry.name;
  const std::size_t tilde = name.find('~');
  return tilde != std::string::npos && tilde + 1 < name.size() ? name[tilde + 1] : name[0];
}

class ExampleSetupsTest : public ConfigTest {
 protected:
  // The tool table of one example's EDIT.CFG.
  tools::ToolTable Read(const char* folder) {
    ReadConfiguration(*settings_, (kExamples / folder / "EDIT.CFG").c_str());
    return settings_->tools;
  }
};

TEST_F(ExampleSetupsTest, EveryTexMenuEntryHasALetterOfItsOwn) {
  for (const char* folder : {"texlive", "texlive-de"}) {
    SCOPED_TRACE(folder);
    const tools::ToolTable tools = Read(folder);
    ASSERT_GT(tools.count, 8);
    std::set<uint8_t> letters;
    for (int i = 0; i < tools.count; ++i) {
      const tools::ToolEntry& entry = tools.entries[i];
      if (tools::ToolKindOf(entry.flags) == tools::kToolSeparator) continue;
      const char letter = HotLetterOf(entry);
      EXPECT_NE(letter, ' ') << entry.name;
      EXPECT_TRUE(letters.insert(ui::UpperChar(static_cast<uint8_t>(letter))).second) << entry.name;
    }
  }
}

TEST_F(ExampleSetupsTest, TheGermanSetUpRunsWhatTheEnglishOneRuns) {
  const tools::ToolTable english = Read("texlive");
  const std::string englishRest = std::string(settings_->keyWords.scanProgram) + "|" +
                                  settings_->keyWords.parameters + "|" +
                                  settings_->editor.defaultMask;
  const tools::ToolTable german = Read("texlive-de");
  ASSERT_EQ(german.count, english.count);
  for (int i = 0; i < english.count; ++i) {
    const tools::ToolEntry& e = english.entries[i];
    const tools::ToolEntry& g = german.entries[i];
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(g.program, e.program);
    EXPECT_STREQ(g.options, e.options);
    // The table is packed: the fields are read as values, not bound.
    EXPECT_EQ(unsigned{g.hotKey}, unsigned{e.hotKey});
    EXPECT_EQ(unsigned{g.flags}, unsigned{e.flags});
  }
  EXPECT_EQ(std::string(settings_->keyWords.scanProgram) + "|" + settings_->keyWords.parameters +
                "|" + settings_->editor.defaultMask,
            englishRest);
}

}  // namespace
}  // namespace app
