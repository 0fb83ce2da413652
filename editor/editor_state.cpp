/*
 * Keeps the single settings object shared by all texts.
 */
#include "editor/editor_state.h"

namespace editor {
namespace {

EditorState g_editor;

}  // namespace

EditorState& Editor() {
  return g_editor;
}

void EditorStateInit() {
  // Zeroes everything first, so only non-zero defaults follow.
  g_editor = EditorState{};
  g_editor.tabSize = 8;
  g_editor.modeFlags = kModeAutoIndent | kModeUnindent | kModeSearchFromTop | kModeIgnoreCase;
  g_editor.optionFlags = kOptionBackupCopies;
}

}  // namespace editor
