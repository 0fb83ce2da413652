#include "tools/menu_definition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/keystrokes.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"

namespace tools {
namespace {

using host::BiosKeystroke;
using host::PcKey;
constexpr uint16_t kEnter = BiosKeystroke(PcKey::Enter, 0);
constexpr uint16_t kEsc = BiosKeystroke(PcKey::Esc, 0);
constexpr uint16_t kRight = BiosKeystroke(PcKey::Right, 0);
constexpr uint16_t kDown = BiosKeystroke(PcKey::Down, 0);
constexpr uint16_t kTab = BiosKeystroke(PcKey::Tab, 0);
constexpr uint16_t kCtrlA = BiosKeystroke(PcKey::A, host::kModCtrl);
constexpr uint16_t kF7 = BiosKeystroke(PcKey::F7, 0);

class MenuDefinitionTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    testsupport::HeadlessUiTest::SetUp();
    ASSERT_TRUE(ui::PushMainSet(lang::MainSet()));
    SetBuiltInToolTable(table_);
  }
  void Keys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) backend_.Key(key);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < table_.count; ++i) names.emplace_back(table_.entries[i].name);
    return names;
  }

  ToolTable table_;
};

// The list's buttons in order from Ok: each Right moves one further.
TEST_F(MenuDefinitionTest, ListButtonsActOnTheFirstEntry) {
  ToolTable builtIn;
  SetBuiltInToolTable(builtIn);
  const std::string first = builtIn.entries[0].name;
  const std::string second = builtIn.entries[1].name;

  // Insert, a name, Ok; then Ok ends: the new entry comes first.
  Keys({kRight, kEnter});
  backend_.Text("New");
  Keys({kEnter, kEnter});
  MenuDefinition(table_);
  ASSERT_EQ(table_.count, 11);
  EXPECT_STREQ(table_.entries[0].name, "New");
  EXPECT_EQ(table_.entries[1].name, first);
  EXPECT_TRUE(backend_.ScriptDone());

  // Delete twice at once (no question), then Esc, which counts as Ok.
  Keys({kRight, kRight, kRight, kRight, kEnter, kRight, kRight, kRight, kRight, kEnter, kEsc});
  MenuDefinition(table_);
  ASSERT_EQ(table_.count, 9);
  EXPECT_EQ(table_.entries[0].name, second);

  // Append with a name, then Defaults: the built-in table again.
  Keys({kRight, kRight, kEnter});
  backend_.Text("Last");
  Keys({kEnter});
  Keys({kRight, kRight, kRight, kRight, kRight, kEnter, kEnter});
  MenuDefinition(table_);
  EXPECT_EQ(std::memcmp(&table_, &builtIn, sizeof table_), 0);
}

TEST_F(MenuDefinitionTest, InsertAndAppendDoNothingOnAFullTable) {
  table_.count = kMaxToolEntries;
  for (int i = 0; i < kMaxToolEntries; ++i) table_.entries[i] = table_.entries[1];
  const ToolTable before = table_;
  Keys({kRight, kEnter, kRight, kRight, kEnter, kEnter});
  MenuDefinition(table_);
  EXPECT_EQ(std::memcmp(&table_, &before, sizeof table_), 0);
  EXPECT_TRUE(backend_.ScriptDone());
}

TEST_F(MenuDefinitionTest, AnEmptyTableOpensTheEntryDialogOnTheFirstSlot) {
  // Delete the only entry: the next pass edits the first slot directly,
  // which still holds the deleted entry; Cancel leaves the TeX menu empty.
  table_.count = 1;
  Keys({kRight, kRight, kRight, kRight, kEnter, kEsc});
  MenuDefinition(table_);
  EXPECT_EQ(table_.count, 0);
  EXPECT_TRUE(backend_.ScriptDone());

  // Ok there makes it the one entry, and the list follows.
  Keys({kEnter, kEnter});
  MenuDefinition(table_);
  EXPECT_EQ(table_.count, 1);
  EXPECT_TRUE(backend_.ScriptDone());
}

TEST_F(MenuDefinitionTest, CtrlACapturesTheNextKeyAsTheHotKey) {
  ToolEntry entry{};
  Keys({kCtrlA, kF7, kEnter});
  ASSERT_TRUE(EditEntry(entry));
  EXPECT_EQ(uint16_t{entry.hotKey}, 0x4100);
  // ^A is no exit character and an allowed one again afterwards.
  EXPECT_FALSE(ui::KeySetHas(*ui::KeySets().exitChars, 0x01));
}

// A key that reaches the command loop as a character (^B as 2, k as 107)
// or a mouse key can never be matched as captured: it is refused with the
// bell and the hot key stays.
TEST_F(MenuDefinitionTest, CaptureRefusesKeysThatCannotBeHotKeys) {
  struct Case {
    const char* name;
    std::function<void()> capture;
    uint16_t hotKey;
  };
  const Case cases[] = {
      {"Alt+K", [&] { Keys({BiosKeystroke(PcKey::K, host::kModAlt)}); }, 0x2500},
      {"Ctrl+Enter", [&] { Keys({BiosKeystroke(PcKey::Enter, host::kModCtrl)}); }, 0x0A00},
      {"Ctrl+B", [&] { Keys({BiosKeystroke(PcKey::B, host::kModCtrl)}); }, 0},
      {"Ctrl+Z", [&] { Keys({BiosKeystroke(PcKey::Z, host::kModCtrl)}); }, 0},
      {"k", [&] { Keys({BiosKeystroke(PcKey::K, 0)}); }, 0},
      {"Shift+4", [&] { Keys({BiosKeystroke(PcKey::Digit4, host::kModShift)}); }, 0},
      {"a click",
       [&] {
         backend_.Mouse(ui::kMouseLeftButton, 1, 1);
         backend_.Mouse(0, 1, 1);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolEntry entry{};
    entry.hotKey = 0x4100;
    const int bells = backend_.Bells();
    Keys({kCtrlA});
    c.capture();
    Keys({kEnter});
    ASSERT_TRUE(EditEntry(entry));
    EXPECT_EQ(uint16_t{entry.hotKey}, c.hotKey != 0 ? c.hotKey : 0x4100);
    EXPECT_EQ(backend_.Bells() - bells, c.hotKey != 0 ? 0 : 1);
  }
}

TEST_F(MenuDefinitionTest, ChoosingAKindPresetsItsCheckBoxes) {
  struct Case {
    int downs;  // from Separator
    uint16_t flags;
  };
  const Case cases[] = {
      {0, 0x0040}, {1, 0x0011}, {2, 0x0082}, {3, 0x0083}, {4, 0x0004}, {5, 0x00E5}, {6, 0x0046},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downs);
    ToolEntry entry{};
    entry.flags = 0x0F70;  // start options and check boxes the kind replaces
    Keys({kTab, kTab, kTab, kTab});
    for (int i = 0; i < c.downs; ++i) Keys({kDown});
    Keys({kEnter});
    ASSERT_TRUE(EditEntry(entry));
    EXPECT_EQ(uint16_t{entry.flags}, c.flags);
  }
}

TEST_F(MenuDefinitionTest, CancelLeavesTheEntryAsItWas) {
  ToolEntry entry = table_.entries[1];
  const ToolEntry before = entry;
  backend_.Text("changed");
  Keys({kEsc});
  EXPECT_FALSE(EditEntry(entry));
  EXPECT_EQ(std::memcmp(&entry, &before, sizeof entry), 0);
}

TEST(KindDefaultsTest, EveryKindHasItsCheckBoxes) {
  const uint8_t expected[] = {0x4, 0x1, 0x8, 0x8, 0x0, 0xE, 0x4};
  for (uint16_t kind = 0; kind < 7; ++kind) EXPECT_EQ(KindDefaultCheckBoxes(kind), expected[kind]);
}

}  // namespace
}  // namespace tools
