/*
 * Builds the TeX pull-down from tool tables and checks its header, texts, hot letters and
 * behaviour when memory runs out. The pull-down is an array of pointers, the header first and then
 * one block per entry with its text directly behind the fixed fields. The last one built is shared
 * state that TexPullDown returns, so each test frees it at the end.
 */
#include "tools/tex_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/memory.h"
#include "ui/menus.h"

namespace tools {
namespace {

class TexMenuTest : public ::testing::Test {
 protected:
  // The simulated memory failure is switched off as well, since both it and the pull-down would
  // otherwise last into the next test.
  void TearDown() override {
    host::MemFailAt(0);
    FreeTexPullDown();
  }
  // Clears the slot before filling it, so that nothing but name and flags differs from zero. The
  // table must have a free slot, and the name must fit with its terminating zero, as strcpy checks
  // neither.
  static void Add(ToolTable& table, const char* name, uint16_t flags) {
    ToolEntry& entry = table.entries[table.count++];
    entry = ToolEntry{};
    std::strcpy(entry.name, name);
    entry.flags = flags;
  }
  // Index 0 of the array is the header, so entry i is at i + 1.
  static const ui::MenuEntry& Item(void** pullDown, int i) {
    return *static_cast<const ui::MenuEntry*>(pullDown[i + 1]);
  }
  static std::string Text(void** pullDown, int i) {
    return static_cast<const char*>(pullDown[i + 1]) + sizeof(ui::MenuEntry);
  }
};

TEST_F(TexMenuTest, TheBuiltInTableGivesTheTexPullDown) {
  ToolTable table;
  SetBuiltInToolTable(table);
  void** pullDown = BuildTexPullDown(table);
  ASSERT_NE(pullDown, nullptr);
  const auto& header = *static_cast<const ui::PullDownHeader*>(pullDown[0]);
  // Compares just the leading bytes of the header; the 10 is the number of entries.
  const uint8_t expectedHeader[] = {4, 10, 0, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(&header, expectedHeader, sizeof expectedHeader), 0);
  struct Row {
    uint8_t enabled;
    uint8_t hotIndex;
    const char* text;
  };
  // The hot index counts from 0 within the text: in " MF-Job" the J is at 4. An octal escape ends
  // after three digits, so the F after \370 is a letter of its own.
  const Row rows[] = {
      {0, 0, " TeX:             "},    {1, 3, " - TeX         F7 "},
      {1, 3, " - BigTeX     \370F7 "}, {1, 1, " View          F8 "},
      {1, 1, " Print         F9 "},    {0, 0, " ---------------- "},
      {1, 2, " BibTeX       \370F8 "}, {1, 1, " MakeIndex    \370F9 "},
      {0, 0, " ---------------- "},    {1, 4, " MF-Job      \370F10 "},
  };
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Item(pullDown, i).enabled, rows[i].enabled);
    EXPECT_EQ(Item(pullDown, i).hotIndex, rows[i].hotIndex);
    EXPECT_EQ(Text(pullDown, i), rows[i].text);
  }
}

TEST_F(TexMenuTest, TildesKindsAndSizes) {
  ToolTable table{};
  Add(table, "plain", kToolOther);
  // The first tilde marks the letter after it and is dropped, a second one stays: "two a~b" with
  // the a at index 4.
  Add(table, "two ~a~b", kToolTeX);
  Add(table, "~", kToolEditor);
  Add(table, "label", kToolSeparator);
  void** pullDown = BuildTexPullDown(table);
  ASSERT_NE(pullDown, nullptr);
  EXPECT_EQ(Text(pullDown, 0), "plain");
  EXPECT_EQ(Item(pullDown, 0).hotIndex, 0);
  EXPECT_EQ(Text(pullDown, 1), "two a~b");
  EXPECT_EQ(Item(pullDown, 1).hotIndex, 4);
  EXPECT_EQ(Text(pullDown, 2), "");
  EXPECT_EQ(Item(pullDown, 3).enabled, 0);

  // The menu computed a size for the old entries; a new build starts over.
  auto& header = *static_cast<ui::PullDownHeader*>(pullDown[0]);
  header.width = 30;
  header.height = 4;
  table.count = kMaxToolEntries;
  // Starts at 4 because Add filled the first four slots.
  for (int i = 4; i < kMaxToolEntries; ++i) table.entries[i] = table.entries[0];
  pullDown = BuildTexPullDown(table);
  ASSERT_NE(pullDown, nullptr);
  const auto& rebuilt = *static_cast<const ui::PullDownHeader*>(pullDown[0]);
  EXPECT_EQ(rebuilt.list.count, kMaxToolEntries);
  EXPECT_EQ(rebuilt.width, 0);
  EXPECT_EQ(rebuilt.height, 0);

  table.count = 0;
  EXPECT_EQ(BuildTexPullDown(table), nullptr);
}

TEST_F(TexMenuTest, NoMemoryGivesNoMenuAndTheNextBuildStartsClean) {
  ToolTable table;
  SetBuiltInToolTable(table);
  // Each step fails one allocation later than the last. All eleven must spoil the build, which
  // fits one block for the header and one for each of the ten entries.
  for (long n = 1; n <= 11; ++n) {
    host::MemFailAt(n);
    EXPECT_EQ(BuildTexPullDown(table), nullptr) << n;
    EXPECT_EQ(TexPullDown(), nullptr) << n;  // a main screen opened anew gets none either
  }
  host::MemFailAt(0);
  void** pullDown = BuildTexPullDown(table);
  ASSERT_NE(pullDown, nullptr);
  EXPECT_EQ(TexPullDown(), pullDown);
  EXPECT_EQ(static_cast<const ui::PullDownHeader*>(pullDown[0])->list.count, 10);
}

}  // namespace
}  // namespace tools
