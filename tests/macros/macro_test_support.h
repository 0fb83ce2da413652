#pragma once
// The macro module on the headless user interface, in front of a scripted
// key source: the keys a test types are what the macro module reads as real
// keys (its own dialogs read them too), and ReadKey shows what the program
// would receive.
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/pc.h"
#include "macros/macro_key_source.h"
#include "macros/macro_list.h"
#include "tests/support/headless_ui_test.h"
#include "ui/keyboard.h"

namespace macrotest {

inline std::deque<uint16_t>& Typed() {
  static std::deque<uint16_t> keys;
  return keys;
}

// The characters of the screen each time a key was read, rows joined.
inline std::vector<std::string>& ScreensAtReads() {
  static std::vector<std::string> screens;
  return screens;
}

inline std::string ScreenNow() {
  std::string text;
  for (uint16_t cell : host::Video().cells) text += static_cast<char>(cell & 0xFF);
  return text;
}

// Esc when the script has run out, so that a dialog the test did not
// expect still ends.
inline uint16_t ScriptedKeySource(uint8_t mode) {
  if (mode == ui::kKeySourceTest) return Typed().empty() ? 0 : 1;
  if (Typed().empty()) {
    ADD_FAILURE() << "a key was read after the script ended";
    return ui::keys::Esc;
  }
  ScreensAtReads().push_back(ScreenNow());
  const uint16_t key = Typed().front();
  Typed().pop_front();
  return key;
}

class MacroTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    Typed().clear();
    ScreensAtReads().clear();
    ui::Input().keySource = ScriptedKeySource;
    macros::MacroInit();
  }
  void TearDown() override {
    macros::MacroShutdown();
    Typed().clear();
    HeadlessUiTest::TearDown();
  }

  static void Type(std::initializer_list<uint16_t> keys) { Typed().insert(Typed().end(), keys); }
  static void Type(const std::vector<uint16_t>& keys) {
    Typed().insert(Typed().end(), keys.begin(), keys.end());
  }
  // What the program receives while `count` keys are read.
  static std::vector<uint16_t> Receive(size_t count) {
    std::vector<uint16_t> keys;
    for (size_t i = 0; i < count; ++i) keys.push_back(ui::ReadKey());
    return keys;
  }
  static void Define(const char* name, macros::TriggerPair trigger,
                     const std::vector<uint16_t>& keys) {
    ASSERT_EQ(macros::AddMacro(name, trigger, keys.data(), static_cast<uint8_t>(keys.size())),
              macros::kMacroDone);
  }
  // Whether `text` was on the screen when one of the keys was read.
  static bool ShownAtARead(const std::string& text) {
    for (const std::string& screen : ScreensAtReads()) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::vector<uint16_t> KeysOf(const char* name) {
    const macros::Macro* macro = macros::FindMacro(name, {}).macro;
    if (macro == nullptr) return {};
    return std::vector<uint16_t>(macro->keys, macro->keys + macro->count);
  }
};

}  // namespace macrotest
