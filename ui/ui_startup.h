#pragma once
// The user interface's modules started and stopped as one. The program, the
// test fixtures and the benchmarks all bring the interface up through here,
// so none of them can miss a module or start them in another order.
#include <cstdint>

namespace ui {

// Every module back to its initial state: the key source, the resource
// sources, the insert mode, the control class table, the path operations
// and the file selection's mask. Needs nothing else started; a second run
// of the program (a test) sees nothing of the first.
void ResetUiModules();

// The part of the start-up that can fail, in the order it is tried.
enum class UiStart : uint8_t { kStarted, kNoScreen, kNoMouse, kNoWindows, kNoKeySets };

// The screen, the mouse, the window stack and the dialog engine's key sets,
// in this order; stops at the first that fails and says which.
[[nodiscard]] UiStart StartUi();
// Gives back what StartUi took that outlives the windows: the key sets and
// the mouse driver.
void StopUi();

}  // namespace ui
