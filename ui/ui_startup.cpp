/*
 * Resets the interface modules, starts the parts that can fail one after another, and releases the
 * key sets and mouse at the end.
 */
#include "ui/ui_startup.h"

#include "ui/control_class.h"
#include "ui/controls/file_select.h"
#include "ui/controls/path_ops.h"
#include "ui/insert_mode.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {

void ResetUiModules() {
  InputInit();
  ResourceSetInit();
  InsertModeInit();
  InitControlClasses();
  PathOpsInit();
  FileSelectInit();
}

UiStart StartUi() {
  if (!ScrInit()) return UiStart::kNoScreen;
  if (!MouseInit()) return UiStart::kNoMouse;
  // Window 0 gets its size from ScrMaxPos, so ScrInit must have run.
  if (!WinInit()) return UiStart::kNoWindows;
  if (!InitKeySets()) return UiStart::kNoKeySets;
  return UiStart::kStarted;
}

void StopUi() {
  FreeKeySets();
  MouseShutdown();
}

}  // namespace ui
