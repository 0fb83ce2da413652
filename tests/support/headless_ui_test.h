#pragma once
// The user interface brought up on the headless backend as the program's
// start-up brings it up, and taken down again after each test, so that every
// test starts from the same fresh state. Fixtures derive from it and call
// its SetUp first.
#include <gtest/gtest.h>

#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "ui/control_class.h"
#include "ui/controls/file_select.h"
#include "ui/controls/path_ops.h"
#include "ui/insert_mode.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace testsupport {

class HeadlessUiTest : public ::testing::Test {
 protected:
  HeadlessUiTest() = default;
  explicit HeadlessUiTest(host::HeadlessBackend::Options options) : backend_(options) {}

  void SetUp() override {
    host::MemFailAt(0);
    host::PcInit(backend_);
    ASSERT_TRUE(ui::ScrInit());
    ui::InputInit();
    ASSERT_TRUE(ui::MouseInit());
    ASSERT_TRUE(ui::WinInit());
    ui::ResourceSetInit();
    ASSERT_TRUE(ui::InitKeySets());
    ui::InitControlClasses();
    ui::InsertModeInit();
    ui::PathOpsInit();
    ui::FileSelectInit();
  }
  void TearDown() override {
    host::MemFailAt(0);
    ui::ResourceSetInit();
    ui::WinCloseAll();
    ui::FreeKeySets();
    ui::MouseShutdown();
    host::PcShutdown();
  }

  host::HeadlessBackend backend_;
};

}  // namespace testsupport
