#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lang/edition.h"
#include "macros/macro_key_source.h"
#include "macros/macro_list.h"
#include "macros/macro_management.h"
#include "tests/macros/macro_test_support.h"
#include "ui/key_sets.h"
#include "ui/resource_set.h"

namespace macrotest {
namespace {

using namespace ui::keys;

// As the key source runs the management's dialogs: the macro set on top and
// real keys, so that a trigger key typed here is a key, not its macro.
class MacroDefinitionTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    ASSERT_TRUE(ui::PushMemorySource(lang::MacroSet()));
    ui::Input().keySource = ScriptedKeySource;
  }
};

// Ok with a name that is empty or another macro's beeps and keeps the
// dialog open; the macro changes only on the Ok that is taken.
TEST_F(MacroDefinitionTest, OkNeedsANameOfItsOwn) {
  Define("a", {F2, 0}, {'1'});
  Define("b", {F3, 0}, {'2'});
  macros::Macro& b = *macros::FindMacro("b", {}).macro;
  Type({'a', Enter, Esc});
  EXPECT_FALSE(macros::EditMacroDefinition(b));
  EXPECT_STREQ(b.name, "b");
  EXPECT_EQ(backend_.Bells(), 1);
  Type({CtrlBackspace, Enter, 'c', Enter});
  EXPECT_TRUE(macros::EditMacroDefinition(b));
  EXPECT_STREQ(b.name, "c");
  EXPECT_EQ(backend_.Bells(), 2);
  EXPECT_TRUE(Typed().empty());
}

// A new macro may take the name of the macro whose trigger it is about to
// replace, and no other macro's.
TEST_F(MacroDefinitionTest, ANewMacroMayReplaceTheNameOfItsTrigger) {
  Define("a", {F2, 0}, {'1'});
  macros::Macro draft{};
  Type({'a', CtrlA, F4, Enter, Esc});
  EXPECT_FALSE(macros::EditMacroDefinition(draft));
  EXPECT_EQ(backend_.Bells(), 1);
  Type({'a', CtrlA, F2, Enter});
  EXPECT_TRUE(macros::EditMacroDefinition(draft));
  EXPECT_STREQ(draft.name, "a");
  EXPECT_EQ(draft.trigger, (macros::TriggerPair{F2, 0}));
}

TEST_F(MacroDefinitionTest, CtrlAAndCtrlBTakeTheNextKeysAndAreRestoredAfterwards) {
  const ui::KeySet exitChars = *ui::KeySets().exitChars;
  const ui::KeySet allowed = *ui::KeySets().allowedChars;
  macros::Macro draft{};
  Type({'m', CtrlA, CtrlK, CtrlB, 'x', Enter});
  EXPECT_TRUE(macros::EditMacroDefinition(draft));
  EXPECT_EQ(draft.trigger, (macros::TriggerPair{CtrlK, 'x'}));
  EXPECT_EQ(std::memcmp(&exitChars, ui::KeySets().exitChars, sizeof exitChars), 0);
  EXPECT_EQ(std::memcmp(&allowed, ui::KeySets().allowedChars, sizeof allowed), 0);
}

// Opened from a screen whose exit keys take the same Alt key (a menu title,
// a button of the dialog behind), the management dialog still gives a
// button's Alt letter to its button while the buttons have the focus.
TEST_F(MacroDefinitionTest, AButtonsAltLetterComesBeforeTheCallersExitKeys) {
  const struct {
    const char* name;
    bool withMacro;
    std::vector<uint16_t> keys;
    int macrosAfter;
    bool recording;
    std::vector<uint16_t> played;
  } cases[] = {
      {"Alt+A activates", true, {AltA}, 1, false, {'1'}},
      {"Alt+D deletes", true, {AltD, Enter}, 0, false, {}},
      {"Alt+R records from the dialog without macros",
       false,
       {AltR, 'n', CtrlA, F5, Enter},
       0,
       true,
       {}},
  };
  ui::KeySet& exitKeys = *ui::KeySets().exitKeys;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    macros::MacroShutdown();
    macros::MacroInit();
    if (c.withMacro) Define("m", {F2, 0}, {'1'});
    const ui::KeySet before = exitKeys;
    ui::KeySetAdd(exitKeys, static_cast<uint8_t>(c.keys.front() >> 8));
    Type(c.keys);
    macros::MacroManagement();
    exitKeys = before;
    EXPECT_TRUE(Typed().empty());
    EXPECT_EQ(macros::MacroCount(), c.macrosAfter);
    EXPECT_EQ(macros::IsRecording(), c.recording);
    Type({'x'});
    std::vector<uint16_t> expected = c.played;
    expected.push_back('x');
    EXPECT_EQ(Receive(expected.size()), expected);
  }
}

}  // namespace
}  // namespace macrotest
