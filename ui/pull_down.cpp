#include "ui/keyboard.h"
#include "ui/menu_node.h"
#include "ui/menus.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

// A title without an open pull-down still waits for a key that ends the
// menu bar's pass; the entry part of its value means nothing then.
uint16_t ReadUntilExit(uint8_t* entry) {
  uint16_t key;
  do {
    key = ReadKey();
  } while (!IsExitKey(key) && !IsExitChar(key));
  *entry = 0;
  return key;
}

uint16_t RunOpenPullDown(void* pullDown, uint8_t* entry, uint8_t* changed) {
  MenuListDraw(pullDown, *entry);
  // The key that opened the pull-down is no choice within it.
  Input().lastKey = 0;
  uint8_t moved = 0;
  uint16_t key = MenuListRun(pullDown, entry, &moved);
  if (moved != 0) *changed = 1;
  if (key == keys::UseLast) key = ReadUntilExit(entry);
  return key;
}

}  // namespace

uint16_t PullDown(uint8_t titleColumn, void* menuBar, uint8_t title, uint8_t* entry,
                  uint8_t* changed) {
  void* pullDown = static_cast<void**>(menuBar)[title + 1];
  if (pullDown == nullptr) return ReadUntilExit(entry);

  // While its own menu is open, Alt plus the title's letter has nothing to
  // switch to and must not end the run.
  const MenuNode titles(static_cast<void**>(menuBar)[0]);
  const uint8_t altScan = static_cast<uint8_t>(titles.AltKey(title) >> 8);
  KeySet& exitKeys = *KeySets().exitKeys;
  if (altScan != 0) KeySetRemove(exitKeys, altScan);

  const ScreenState& screen = Screen();
  const PullDownHeader& header = MenuNode(pullDown).AsPullDown();
  const uint8_t window =
      WinOpen(static_cast<uint8_t>(screen.originColumn + titleColumn - header.columnShift),
              static_cast<uint8_t>(screen.originRow + titles.Header().row + 2), header.width,
              header.height, screen.scheme.normal);
  uint16_t key;
  if (Windows().error == kWinOk) {
    WinSetFrame(window, screen.scheme.normal, screen.scheme.accent, nullptr, nullptr);
    key = RunOpenPullDown(pullDown, entry, changed);
    WinClose(window);
  } else {
    // Without a window the menu cannot be shown; the bar still has to end.
    key = ReadUntilExit(entry);
  }

  if (altScan != 0) KeySetAdd(exitKeys, altScan);
  return key;
}

}  // namespace ui
