#pragma once
// The user interface brought up on the headless backend as the program's
// start-up brings it up, and taken down again after each test, so that every
// test starts from the same fresh state. Fixtures derive from it and call
// its SetUp first.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "ui/resource_set.h"
#include "ui/ui_startup.h"
#include "ui/windows.h"

namespace testsupport {

class HeadlessUiTest : public ::testing::Test {
 protected:
  HeadlessUiTest() = default;
  explicit HeadlessUiTest(host::HeadlessBackend::Options options) : backend_(options) {}

  void SetUp() override {
    host::MemFailAt(0);
    host::PcInit(backend_);
    ui::ResetUiModules();
    ASSERT_EQ(ui::StartUi(), ui::UiStart::kStarted);
  }
  void TearDown() override {
    host::MemFailAt(0);
    ui::ResourceSetInit();
    ui::WinCloseAll();
    ui::StopUi();
    host::PcShutdown();
  }

  // Runs `command`, answering each wait for a key (a message box, a
  // dialog) with the keystroke `answer`; the screen of the last wait, or ""
  // when the command never waited.
  template <typename Command>
  std::string AnswerEachWait(uint16_t answer, Command command) {
    std::string shown;
    backend_.OnScriptExhausted([&shown, answer](host::HeadlessBackend& backend) {
      shown = backend.ScreenText();
      backend.Key(answer);
    });
    command();
    backend_.OnScriptExhausted(nullptr);
    return shown;
  }

  host::HeadlessBackend backend_;
};

}  // namespace testsupport
