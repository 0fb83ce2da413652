#pragma once
// What the tests of the editing commands share: a headless PC with screen,
// keyboard, windows and key sets, one text built from lines and shown in the
// whole screen below row 0, and the check that a command answers every
// failed allocation with "Not enough memory." and an unchanged text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "editor/clipboard.h"
#include "editor/editing.h"
#include "editor/editor_startup.h"
#include "editor/editor_state.h"
#include "editor/text_buffer.h"
#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "tests/support/text_lines.h"
#include "ui/control_class.h"
#include "ui/insert_mode.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace editor {

using testsupport::Stroke;

inline std::ostream& operator<<(std::ostream& os, TextPosition p) {
  return os << "(" << p.column << "," << p.line << ")";
}

using Lines = std::vector<std::string>;

// Makes the lines of a new (one empty line) text `lines`, at least one.
inline void SetTextLines(EditWindow* window, const Lines& lines) {
  if (!InsertLines(window, 1, static_cast<uint16_t>(lines.size() - 1))) std::abort();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::u16string line = testsupport::CharsOf(lines[i]);
    const LineRecord record = testsupport::RecordOf(line);
    if (!ReplaceLine(window, static_cast<uint16_t>(i), &record)) std::abort();
  }
}

class EditingTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    ResetEditorModules();
  }
  void TearDown() override {
    host::MemFailAt(0);
    StopEditorModules();
    if (window_ != nullptr) ClearText(window_, true);
    HeadlessUiTest::TearDown();
  }

  // A text of `lines` (at least one) with the cursor at `cursor`, viewed
  // from (0, 0) in 79 columns and 23 rows of the screen.
  EditWindow& Load(const Lines& lines, TextPosition cursor = {}, uint32_t capacity = 50) {
    if (window_ != nullptr) ClearText(window_, true);
    window_ = CreateText(capacity);
    if (window_ == nullptr) std::abort();
    SetTextLines(window_, lines);
    window_->width = 79;
    window_->height = 23;
    window_->cursor() = cursor;
    return *window_;
  }

  EditWindow& Window() { return *window_; }
  TextPosition Cursor() const { return window_->positions[kCursor]; }
  bool Modified() const { return (window_->flags & kModifiedFlag) != 0; }
  bool RedrawAsked() const { return (window_->flags & kRedrawFlag) != 0; }

  Lines Text() const { return testsupport::LinesOf(window_); }

  // The characters of a screen row as the program drew them.
  std::string ScreenRow(int row, int columns = 80) const {
    const uint16_t* cells = host::VideoMemory() + row * 80;
    std::string text;
    for (int i = 0; i < columns; ++i) text += static_cast<char>(cells[i] & 0xFF);
    return text;
  }

  // Runs `command`, answering with Enter every message box it waits on;
  // true when the last box said "Not enough memory.".
  template <typename Command>
  bool ReportsNoMemory(Command command) {
    return AnswerEachWait(Stroke(ui::keys::Enter), command).find("Not enough memory.") !=
           std::string::npos;
  }

  // Makes the 1st, 2nd, ... allocation of `command` fail in turn, up to the
  // number a run on the same text takes when all succeed; `check` runs each
  // failing command on a text fresh from `prepare`.
  template <typename Prepare, typename Command, typename Check>
  void ForEachFailingAllocation(Prepare prepare, Command command, Check check) {
    prepare();
    host::MemResetCounters();
    command();
    const long needed = host::MemAllocCount();
    ASSERT_GT(needed, 0);
    for (long n = 1; n <= needed; ++n) {
      SCOPED_TRACE(::testing::Message() << "allocation " << n << " of " << needed << " fails");
      prepare();
      check([&] {
        host::MemFailAt(n);
        command();
        host::MemFailAt(0);
      });
    }
  }

  // Each failing run must report code 3 and leave text and cursor as
  // `prepare` made them.
  template <typename Prepare, typename Command>
  void FailEachAllocation(Prepare prepare, Command command) {
    ForEachFailingAllocation(prepare, command, [&](auto failingRun) {
      const Lines before = Text();
      const TextPosition cursor = Cursor();
      EXPECT_TRUE(ReportsNoMemory(failingRun));
      EXPECT_EQ(Text(), before);
      EXPECT_EQ(Cursor(), cursor);
    });
  }

 private:
  EditWindow* window_ = nullptr;
};

// Texts with a marked block; the clipboard is fresh for every test.
class BlockTest : public EditingTest {
 protected:
  EditWindow& LoadBlock(const Lines& lines, TextPosition begin, TextPosition end,
                        TextPosition cursor = {}, uint32_t capacity = 50) {
    EditWindow& window = Load(lines, cursor, capacity);
    window.blockBegin() = begin;
    window.blockEnd() = end;
    return window;
  }
};

}  // namespace editor
