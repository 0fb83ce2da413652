/*
 * Checks that SetBuiltInToolTable writes the whole default table and clears the slots behind it.
 * The table is filled with 0x55 bytes first, so that a field the function leaves untouched shows
 * up as a difference.
 */
#include "tools/tool_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace tools {
namespace {

TEST(ToolTableTest, BuiltInToolTableIsTheTenEntriesOfTheTexMenu) {
  struct Row {
    std::string name;
    const char* program;
    const char* options;
    uint16_t hotKey;
    uint16_t flags;
  };
  // \370 is octal because an octal escape ends after three digits; a hex escape would swallow the
  // F that follows. The hot key has its scan code in the high byte, 0x4100 for the F7 shown in the
  // name.
  const Row rows[] = {
      {" TeX:             ", "", "", 0, 0x00},
      {" - ~TeX         F7 ", "TEX.EXE", "&lplaing", 0x4100, 0x11},
      {" - ~BigTeX     \370F7 ", "BTEX.EXE", "&lplaing", 0x6E00, 0x11},
      {" ~View          F8 ", "DVIDRV.EXE", "dviscr @lj.cnf /o3 /pt /h11.5 /ocr=1 /fl=-1 /fb",
       0x4200, 0x82},
      {" ~Print         F9 ", "DVIDRV.EXE", "dvihplj @lj.cnf /h12 /om512 /po=prn /fb", 0x4300,
       0x83},
      {" ---------------- ", "", "", 0, 0x00},
      {" B~ibTeX       \370F8 ", "BIBTEX.EXE", "", 0x6F00, 0x11},
      {" ~MakeIndex    \370F9 ", "MAKEIDX.EXE", "", 0x7000, 0x11},
      {" ---------------- ", "", "", 0, 0x00},
      {" MF-~Job      \370F10 ", "MFJOB.EXE", "x", 0x7100, 0x04},
  };
  ToolTable table;
  std::memset(&table, 0x55, sizeof table);
  SetBuiltInToolTable(table);
  // Stops the test on a wrong count, since the loops below take their bounds from it.
  ASSERT_EQ(table.count, std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const ToolEntry& entry = table.entries[i];
    EXPECT_EQ(entry.name, rows[i].name);
    EXPECT_STREQ(entry.program, rows[i].program);
    EXPECT_STREQ(entry.options, rows[i].options);
    EXPECT_EQ(uint16_t{entry.hotKey}, rows[i].hotKey);
    EXPECT_EQ(uint16_t{entry.flags}, rows[i].flags);
  }
  // The unused slots are empty, so that nothing of an earlier table shows.
  const ToolEntry empty{};
  // Compares whole slots byte for byte, so junk behind a string's final zero is noticed too.
  for (int i = table.count; i < kMaxToolEntries; ++i) {
    EXPECT_EQ(std::memcmp(&table.entries[i], &empty, sizeof empty), 0) << i;
  }
}

}  // namespace
}  // namespace tools
