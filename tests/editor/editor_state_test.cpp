/*
 * Sets the tab size and the search text to other values first, so the checks after EditorStateInit
 * show that it resets the shared state rather than finding it untouched.
 */
#include "editor/editor_state.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>

namespace editor {
namespace {

TEST(EditorStateTest, StartsWithItsInitialValues) {
  Editor().tabSize = 3;
  testsupport::SetTerminated(Editor().searchText, kSearchTextSize, "x");
  EditorStateInit();
  const EditorState& s = Editor();
  EXPECT_EQ(testsupport::StringOfTerminated(s.searchText), "");
  EXPECT_EQ(testsupport::StringOfTerminated(s.replaceText), "");
  EXPECT_EQ(s.tabSize, 8);
  EXPECT_EQ(s.wrapColumn, 0);
  EXPECT_EQ(s.modeFlags, 0x55);
  EXPECT_EQ(s.optionFlags, 0x02);
}

}  // namespace
}  // namespace editor
