#include "macros/macro_key_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory.h"
#include "macros/macro_list.h"
#include "tests/macros/macro_test_support.h"
#include "ui/pasted_key.h"

namespace macrotest {
namespace {

using macros::TriggerPair;

// Keys as the key source below the macro module delivers them.
using namespace ui::keys;

std::vector<uint16_t> Letters(const std::string& text) {
  return std::vector<uint16_t>(text.begin(), text.end());
}

TEST_F(MacroTest, SingleKeyMacroPlaysAndKeyPressedHoldsUntilItsLastKey) {
  Define("sig", {F2, 0}, {'a', 'b', Enter});
  Type({F2});
  std::vector<bool> waiting;
  std::vector<uint16_t> received;
  for (int i = 0; i < 3; ++i) {
    received.push_back(ui::ReadKey());
    waiting.push_back(ui::KeyPressed());
  }
  EXPECT_EQ(received, (std::vector<uint16_t>{'a', 'b', Enter}));
  EXPECT_EQ(waiting, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(macros::IsPlaying());
  EXPECT_EQ(ui::Input().lastKey, Enter);
}

// What the program receives for what is typed, with these macros defined
// (oldest first): "pair" on ^K X, "single" on F2, "outer" on F3 whose keys
// hold F2 and ^K X, "empty" on F4 without keys, and on F5 first "solo"
// alone, then "duo" with a second key Y.
TEST_F(MacroTest, TriggersAsTheProgramReceivesThem) {
  struct Case {
    const char* what;
    std::vector<uint16_t> typed;
    std::vector<uint16_t> received;
  };
  const std::vector<Case> cases = {
      {"a key of no macro", {'q'}, {'q'}},
      {"a single trigger", {F2}, {'s', '1'}},
      {"a pair", {CtrlK, 'x'}, {'p', '1', '2'}},
      {"a failed pair: both keys in order", {CtrlK, 'y'}, {CtrlK, 'y'}},
      {"a failed pair whose second key begins a pair", {CtrlK, CtrlK, 'x'}, {CtrlK, 'p', '1', '2'}},
      {"a failed pair whose second key is a trigger", {CtrlK, F2}, {CtrlK, 's', '1'}},
      {"played keys are not triggers", {F3}, {F2, CtrlK, 'x'}},
      {"a macro without keys", {F4, 'q'}, {'q'}},
      {"the newest macro of a first key decides", {F5, 'z'}, {F5, 'z'}},
      {"so the older single trigger never plays", {F5, 'y'}, {'d'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    macros::MacroInit();
    Define("pair", {CtrlK, 'x'}, Letters("p12"));
    Define("single", {F2, 0}, Letters("s1"));
    Define("outer", {F3, 0}, {F2, CtrlK, 'x'});
    Define("empty", {F4, 0}, {});
    Define("solo", {F5, 0}, Letters("s"));
    Define("duo", {F5, 'y'}, Letters("d"));
    Typed().clear();
    Type(c.typed);
    EXPECT_EQ(Receive(c.received.size()), c.received);
    EXPECT_TRUE(Typed().empty());
    EXPECT_FALSE(macros::IsPlaying());
  }
}

// Undo groups what one playback does by the playback its keys came from.
TEST_F(MacroTest, EachPlaybackMarksItsKeysAsItsOwn) {
  Define("sig", {F2, 0}, {'a', 'b'});
  Type({F2, 'q', F2});
  std::vector<uint32_t> playbacks;
  for (int i = 0; i < 5; ++i) {
    ui::ReadKey();
    playbacks.push_back(macros::PlaybackOfLastKey());
  }
  EXPECT_NE(playbacks[0], 0u);
  EXPECT_EQ(playbacks[1], playbacks[0]);
  EXPECT_EQ(playbacks[2], 0u);
  EXPECT_NE(playbacks[3], 0u);
  EXPECT_NE(playbacks[3], playbacks[0]);
  EXPECT_EQ(playbacks[4], playbacks[3]);
}

TEST_F(MacroTest, HeldFirstKeyIsNotSeenUntilTheNextKeyIsTyped) {
  Define("pair", {CtrlK, 'x'}, Letters("p"));
  Type({CtrlK});
  EXPECT_TRUE(ui::KeyPressed());
  Type({'y'});
  EXPECT_EQ(ui::ReadKey(), CtrlK);
  EXPECT_TRUE(ui::KeyPressed()) << "the held second key is waiting";
  EXPECT_EQ(ui::ReadKey(), 'y');
  EXPECT_FALSE(ui::KeyPressed());
}

TEST_F(MacroTest, StartAndDeleteRefuseWhatIsBusy) {
  Define("a", {F2, 0}, Letters("xy"));
  Define("b", {F3, 0}, Letters("z"));
  EXPECT_EQ(macros::StartMacro("none", {}), macros::kMacroNotFound);
  EXPECT_EQ(macros::StartMacro(nullptr, {F6, 0}), macros::kMacroNotFound);
  ASSERT_EQ(macros::StartMacro("a", {}), macros::kMacroDone);
  EXPECT_EQ(macros::StartMacro("b", {}), macros::kMacroPlaying);
  EXPECT_EQ(macros::DeleteMacro("a", {}), macros::kMacroPlaying);
  EXPECT_EQ(Receive(2), Letters("xy"));
  EXPECT_EQ(macros::DeleteMacro("a", {}), macros::kMacroDone);
  EXPECT_EQ(macros::DeleteMacro("a", {}), macros::kMacroNotFound);
  macros::StartRecording("r", {F6, 0});
  EXPECT_EQ(macros::StartMacro("b", {}), macros::kMacroRecording);
}

TEST_F(MacroTest, RecordingPassesKeysOnAndAltF1EndsItWithTheMessage) {
  Define("pair", {CtrlK, 'x'}, Letters("p"));
  macros::StartRecording("rec", {F6, 0});
  // Triggers are not examined while recording: ^K X arrives as typed.
  std::vector<uint16_t> keys = Letters("hello world, forty-one keys recorded!!!");
  keys.insert(keys.end(), {CtrlK, 'x'});
  ASSERT_EQ(keys.size(), 41u);
  Type(keys);
  host::MemResetCounters();
  EXPECT_EQ(Receive(keys.size()), keys);
  EXPECT_EQ(host::MemAllocCount(), 2) << "the buffer grows at 0 and at 40 keys";
  Type({AltF1, Enter, 'q'});  // Enter answers "Macro recording finished."
  EXPECT_EQ(ui::ReadKey(), 'q');
  EXPECT_FALSE(macros::IsRecording());
  EXPECT_EQ(KeysOf("rec"), keys);
  EXPECT_TRUE(ShownAtARead("Macro recording finished."));
  EXPECT_EQ(backend_.Bells(), 0);
}

// A macro holds 255 keys: the 256th key ends the recording as Alt+F1 would
// and reaches the program unrecorded; a count is never stored wrapped.
TEST_F(MacroTest, RecordingEndsAtTheKeyAfter255) {
  macros::StartRecording("long", {F6, 0});
  std::vector<uint16_t> keys;
  for (int i = 0; i < 300; ++i) keys.push_back(static_cast<uint16_t>('a' + i % 26));
  std::vector<uint16_t> typed(keys.begin(), keys.begin() + 256);
  typed.push_back(Enter);  // answers the message
  typed.insert(typed.end(), keys.begin() + 256, keys.end());
  Type(typed);
  EXPECT_EQ(Receive(keys.size()), keys);
  EXPECT_FALSE(macros::IsRecording());
  EXPECT_EQ(KeysOf("long"), std::vector<uint16_t>(keys.begin(), keys.begin() + 255));
  EXPECT_TRUE(ShownAtARead("Macro recording finished."));
}

TEST_F(MacroTest, NoMemoryToGrowEndsTheRecordingWithWhatItHas) {
  macros::StartRecording("short", {F6, 0});
  std::vector<uint16_t> keys = Letters("0123456789012345678901234567890123456789");
  Type(keys);
  EXPECT_EQ(Receive(keys.size()), keys);
  host::MemFailAt(1);       // the second buffer
  Type({'x', Enter, 'y'});  // Enter answers "Not enough memory to record macro."
  EXPECT_EQ(Receive(2), Letters("xy"));
  EXPECT_FALSE(macros::IsRecording());
  EXPECT_EQ(KeysOf("short"), keys);
  EXPECT_TRUE(ShownAtARead("Not enough memory to record macro."));
}

TEST_F(MacroTest, RecordingUnderAnExistingNameIsDiscardedWithABeep) {
  Define("dup", {F2, 0}, Letters("old"));
  macros::StartRecording("dup", {F3, 0});
  Type({'n', AltF1, Enter});
  EXPECT_EQ(ui::ReadKey(), 'n');
  Type({'q'});
  EXPECT_EQ(ui::ReadKey(), 'q');
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_TRUE(ShownAtARead("Macro recording finished."));
  EXPECT_EQ(KeysOf("dup"), Letters("old"));
  EXPECT_EQ(macros::MacroCount(), 1);
}

// Alt+F1 typed after a key that begins a pair: the held key goes out first,
// and the management dialog follows on the next read.
TEST_F(MacroTest, AltF1AfterAHeldKeyDeliversTheHeldKeyFirst) {
  Define("pair", {CtrlK, 'x'}, Letters("p"));
  Type({CtrlK, AltF1});
  EXPECT_EQ(ui::ReadKey(), CtrlK);
  Type({ui::keys::Esc, 'q'});  // Esc leaves the management dialog
  EXPECT_EQ(ui::ReadKey(), 'q');
  EXPECT_TRUE(ShownAtARead("Makro Management"));
  EXPECT_TRUE(Typed().empty());
}

// Pasted keys are keys like any other; a new terminal size is none.
TEST_F(MacroTest, PastedKeysAreRecordedAndANewSizeIsNot) {
  macros::StartRecording("paste", {F6, 0});
  const std::vector<uint16_t> typed = {ui::PastedKey('p'), ScreenResized, ui::PastedKey(0x0D), 'k'};
  Type(typed);
  EXPECT_EQ(Receive(typed.size()), typed);
  Type({AltF1, Enter});
  Define("pair", {CtrlK, 'x'}, Letters("p"));
  Type({CtrlK, ScreenResized, 'x'});
  EXPECT_EQ(Receive(2), (std::vector<uint16_t>{ScreenResized, 'p'}));
  EXPECT_EQ(KeysOf("paste"), (std::vector<uint16_t>{ui::PastedKey('p'), ui::PastedKey(0x0D), 'k'}));
}

// A request from outside ends the main screen's wait as a new size does:
// no key of the recording, nor the second key of a pair.
TEST_F(MacroTest, ARequestFromOutsideIsNoKeyOfARecording) {
  using ui::keys::RemoteRequest;
  macros::StartRecording("rec", {F6, 0});
  const std::vector<uint16_t> typed = {'a', RemoteRequest, 'b'};
  Type(typed);
  EXPECT_EQ(Receive(typed.size()), typed);
  Type({AltF1, Enter});
  Define("pair", {CtrlK, 'x'}, Letters("p"));
  Type({CtrlK, RemoteRequest, 'x'});
  EXPECT_EQ(Receive(2), (std::vector<uint16_t>{RemoteRequest, 'p'}));
  EXPECT_EQ(KeysOf("rec"), (std::vector<uint16_t>{'a', 'b'}));
}

TEST_F(MacroTest, ListOrderAndTriggerKinds) {
  Define("one", {F2, 0}, {});
  Define("two", {CtrlK, 'x'}, {});
  Define("three", {CtrlK, 'y'}, {});
  EXPECT_EQ(macros::AddMacro("two", {F6, 0}, nullptr, 0), macros::kMacroNameExists);
  EXPECT_EQ(macros::MacroCount(), 3);
  EXPECT_STREQ(macros::NthMacro(0)->name, "three");
  EXPECT_STREQ(macros::NthMacro(2)->name, "one");
  EXPECT_EQ(macros::NthMacro(3), nullptr);
  EXPECT_EQ(macros::NthMacro(-1), nullptr);
  EXPECT_EQ(macros::MacroTriggerKind(F2), 1);
  EXPECT_EQ(macros::MacroTriggerKind(CtrlK), 2);
  EXPECT_EQ(macros::MacroTriggerKind('x'), 0);
  EXPECT_TRUE(macros::MacroExists(nullptr, {CtrlK, 'y'}));
  EXPECT_FALSE(macros::MacroExists("One", {}));
  EXPECT_EQ(macros::DeleteMacro(nullptr, {CtrlK, 'x'}), macros::kMacroDone);
  EXPECT_STREQ(macros::NthMacro(1)->name, "one");
}

TEST_F(MacroTest, AddMacroLeavesNothingWhenMemoryFails) {
  const std::vector<uint16_t> keys = Letters("abc");
  for (long failing = 1; failing <= 2; ++failing) {
    host::MemFailAt(failing);
    EXPECT_EQ(macros::AddMacro("m", {F2, 0}, keys.data(), 3), macros::kMacroNoMemory);
    EXPECT_EQ(macros::MacroCount(), 0);
  }
}

}  // namespace
}  // namespace macrotest
