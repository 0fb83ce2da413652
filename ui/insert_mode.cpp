/*
 * Keeps the one mutable insert mode state, handed out by reference.
 */
#include "ui/insert_mode.h"

namespace ui {
namespace {
InsertModeState g_insertMode;
}  // namespace

InsertModeState& InsertMode() { return g_insertMode; }
void InsertModeInit() { g_insertMode = InsertModeState{}; }

}  // namespace ui
