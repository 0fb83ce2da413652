#include "ui/keyboard.h"

#include "host/pc.h"
#include "host/remote_requests.h"
#include "ui/key_sets.h"
#include "ui/pasted_key.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

InputState g_input;
// The character of the key WaitEvent returned last when that key was
// pasted; 0 when it was typed (or was no key).
uint8_t g_pastedCharacter = 0;
// How deeply ReadKey calls are nested (a key source may run a dialog of
// its own), and the depth of the ReadKeyOrResize waiting, 0 for none: a new
// terminal size ends only that wait, never one of a dialog inside it.
int g_readDepth = 0;
int g_resizeDepth = 0;
// Whether the innermost dialog run takes keys::ScreenResized; outside any
// run the main screen's waits do.
bool g_runTakesResize = true;
// The screen took a new size while a dialog or menu was open: the main
// screen is still to be laid out for it.
bool g_sizeTakenMeanwhile = false;
uint32_t g_keysRead = 0;
// The rest of a paste the text could not take: pasted keys are dropped
// until one that was not pasted, which is kept in `g_keptKey` (as
// WaitEvent gives it) when it was taken out early to see past them.
bool g_droppingPaste = false;
uint16_t g_keptKey = 0;

constexpr int kPixelsPerCell = 8;
// A press repeats once the clock is past press + 9, then past each repeat + 1:
// about 10 ticks for the first repeat, 2 for every further one.
constexpr uint32_t kFirstRepeatTicks = 9;
constexpr uint32_t kNextRepeatTicks = 1;

struct HeldButton {
  uint16_t bit;
  uint32_t InputState::*deadline;
  uint16_t pressKey;
  uint16_t heldKey;
};
// The left button comes first: when both go down together, it wins.
constexpr HeldButton kButtons[] = {
    {kMouseLeftButton, &InputState::leftDeadline, keys::MouseLeftPress, keys::MouseLeftHeld},
    {kMouseRightButton, &InputState::rightDeadline, keys::MouseRightPress, keys::MouseRightHeld},
};

// The repeat key of a held button whose deadline the clock has passed, or 0.
uint16_t DueRepeat(uint16_t held) {
  const uint32_t now = host::BiosTicks();
  for (const HeldButton& b : kButtons) {
    if ((held & b.bit) != 0 && now > g_input.*b.deadline) {
      g_input.mousePosition = MousePosition();
      g_input.*b.deadline = now + kNextRepeatTicks;
      return b.heldKey;
    }
  }
  return 0;
}

// The key of a wheel notch not yet taken, or 0. The pointer position is
// where the wheel was turned.
uint16_t TakeWheelKey() {
  const int notch = g_input.mousePresent ? host::MouseDriverTakeWheelNotch() : 0;
  if (notch == 0) return 0;
  g_input.mousePosition = MousePosition();
  return notch < 0 ? keys::MouseWheelUp : keys::MouseWheelDown;
}

// Repeats while the buttons held at entry stay down, no other button goes
// down and no key arrives. Returns the repeat key, or the key of a wheel
// notch turned meanwhile (input behind it waits until it is taken), or 0
// when the loop ended; `held` is then what was still held.
uint16_t RepeatWhileHeld(uint16_t& held) {
  while (!host::BiosKeyWaiting()) {
    if (const uint16_t wheel = TakeWheelKey(); wheel != 0) return wheel;
    const uint16_t now = MouseButtons();
    if (now == 0 || (now & ~held) != 0) return 0;
    held = now;
    if (const uint16_t key = DueRepeat(held); key != 0) return key;
    host::IdleWait();
  }
  return 0;
}

void SetMouseRange() {
  const uint16_t maxPos = ScrMaxPos();
  host::MouseDriverSetRangeX(0, static_cast<uint16_t>((maxPos & 0xFF) * kPixelsPerCell + 7));
  host::MouseDriverSetRangeY(0, static_cast<uint16_t>((maxPos >> 8) * kPixelsPerCell + 7));
}

// A new terminal size met by a wait: a key for the main screen's wait, else
// the open windows brought into view when the terminal has become smaller.
bool ScreenResizeIsKey() {
  const bool changed = host::BiosScreenSizeChanged();
  if (!changed && !g_sizeTakenMeanwhile) return false;
  if (g_resizeDepth != 0 && g_resizeDepth == g_readDepth && g_runTakesResize) {
    g_sizeTakenMeanwhile = false;
    return true;
  }
  if (changed && host::BiosScreenSizeShrunk() && WinFitScreen()) {
    g_sizeTakenMeanwhile = true;
    if (g_input.mousePresent) SetMouseRange();
  }
  return false;
}

// Waits for a key, a button that was not down before or a wheel notch;
// returns the key code of either.
uint16_t WaitForKeyOrPress(uint16_t previous) {
  for (;;) {
    if (ScreenResizeIsKey()) return keys::ScreenResized;
    if (host::BiosKeyWaiting()) {
      const uint16_t bios = host::BiosReadKey();
      // A pasted character the code page lacks stays its own key.
      if (host::BiosLastKeyPasted() && host::ExtendedCharOfKey(bios) == 0) {
        g_pastedCharacter = static_cast<uint8_t>(bios & 0xFF);
      }
      return TranslateKeystroke(bios);
    }
    // After the keys typed before it: they may open a dialog it then waits for.
    if (g_resizeDepth != 0 && g_resizeDepth == g_readDepth && host::RemoteRequestWaiting() &&
        IsExitKey(keys::RemoteRequest)) {
      return keys::RemoteRequest;
    }
    if (const uint16_t wheel = TakeWheelKey(); wheel != 0) return wheel;
    const uint16_t now = MouseButtons();
    const uint16_t pressed = now & ~previous;
    if (pressed != 0) {
      g_input.mousePosition = MousePosition();
      const uint32_t deadline = host::BiosTicks() + kFirstRepeatTicks;
      const HeldButton& b = (pressed & kMouseLeftButton) != 0 ? kButtons[0] : kButtons[1];
      g_input.*b.deadline = deadline;
      return b.pressKey;
    }
    previous = now;
    // Nothing here is due at a tick: a new button state, a wheel turn and
    // a new terminal size all come as input.
    host::IdleWaitForInput();
  }
}

}  // namespace

InputState& Input() {
  return g_input;
}

void InputInit() {
  g_input = InputState{};
  g_input.keySource = DefaultKeySource;
  g_pastedCharacter = 0;
  g_readDepth = 0;
  g_resizeDepth = 0;
  g_runTakesResize = true;
  g_sizeTakenMeanwhile = false;
  g_keysRead = 0;
  g_droppingPaste = false;
  g_keptKey = 0;
}

uint16_t ReadKey() {
  ++g_readDepth;
  g_input.lastKey = g_input.keySource(kKeySourceRead);
  --g_readDepth;
  ++g_keysRead;
  return g_input.lastKey;
}

uint32_t KeysRead() {
  return g_keysRead;
}

DialogResizeScope::DialogResizeScope(bool exitsOnResize) : outer_(g_runTakesResize) {
  g_runTakesResize = exitsOnResize && g_readDepth == 0;
}

DialogResizeScope::~DialogResizeScope() {
  g_runTakesResize = outer_;
}

uint16_t ReadKeyOrResize() {
  const int outer = g_resizeDepth;
  g_resizeDepth = g_readDepth + 1;
  const uint16_t key = ReadKey();
  g_resizeDepth = outer;
  return key;
}

bool KeyPressed() {
  return g_input.keySource(kKeySourceTest) != 0;
}

uint16_t DefaultKeySource(uint8_t mode) {
  if (mode == kKeySourceTest) {
    // Dropped keys are no keys waiting: a redraw that gives way to typed
    // keys must not give way to them.
    while (g_droppingPaste && host::BiosKeyWaiting()) {
      const uint16_t bios = host::BiosReadKey();
      if (!host::BiosLastKeyPasted()) {
        g_keptKey = TranslateKeystroke(bios);
        g_droppingPaste = false;
      }
    }
    return g_keptKey != 0 || host::BiosKeyWaiting() ? 1 : 0;
  }
  if (g_keptKey != 0) {
    const uint16_t kept = g_keptKey;
    g_keptKey = 0;
    return KeyCodeOfEvent(kept);
  }
  for (;;) {
    g_pastedCharacter = 0;
    const uint16_t code = WaitEvent();
    if (g_pastedCharacter == 0) {
      g_droppingPaste = false;
      return KeyCodeOfEvent(code);
    }
    if (!g_droppingPaste) return PastedKey(g_pastedCharacter);
  }
}

void DropRestOfPaste() {
  g_droppingPaste = true;
}

uint16_t WaitEvent() {
  const bool wasShown = g_input.mouseShown;
  if (!wasShown) MouseShow(true);
  uint16_t held = MouseButtons();
  uint16_t key = held != 0 ? RepeatWhileHeld(held) : 0;
  if (key == 0) key = WaitForKeyOrPress(held);
  if (!wasShown) MouseShow(false);
  return key;
}

bool MouseInit() {
  g_input.mousePresent = host::MouseDriverReset();
  g_input.mouseShown = false;
  if (g_input.mousePresent) SetMouseRange();
  return true;
}

void MouseShutdown() {
  if (!g_input.mousePresent) return;
  host::MouseDriverReset();
  g_input.mouseShown = false;
}

void MouseShow(bool on) {
  if (!g_input.mousePresent) return;
  if (on) {
    host::MouseDriverShow();
  } else {
    host::MouseDriverHide();
  }
  g_input.mouseShown = on;
}

uint16_t MouseButtons() {
  return g_input.mousePresent ? host::MouseDriverStatus().buttons : 0;
}

uint16_t MousePosition() {
  if (!g_input.mousePresent) return 0;
  const host::MouseStatus status = host::MouseDriverStatus();
  return static_cast<uint16_t>((status.y / kPixelsPerCell) << 8 | status.x / kPixelsPerCell);
}

uint16_t MouseClickPos(uint8_t mode) {
  if (mode > kScrRelative) return g_input.mousePosition;
  const ScreenState& s = Screen();
  return static_cast<uint16_t>(g_input.mousePosition - (s.originRow << 8 | s.originColumn));
}

}  // namespace ui
