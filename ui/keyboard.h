#pragma once
// Keyboard, mouse and timer: the BIOS keyboard and the mouse driver as one
// stream of 16-bit key codes, read through a replaceable key source so that
// macros can record and play back everything the user types.
#include <cstdint>

namespace ui {

// Keys without a character are their scan code × 256; the six below are
// translated from the BIOS codes that carry a control character.
inline constexpr uint16_t kKeyEsc = 0x1B00;
inline constexpr uint16_t kKeyEnter = 0x0D00;
inline constexpr uint16_t kKeyCtrlEnter = 0x0A00;
inline constexpr uint16_t kKeyTab = 0x0900;
inline constexpr uint16_t kKeyBackspace = 0x0800;
inline constexpr uint16_t kKeyCtrlBackspace = 0x1600;
inline constexpr uint16_t kKeyShiftTab = 0x0F00;
inline constexpr uint16_t kKeyF1 = 0x3B00;
inline constexpr uint16_t kKeyUp = 0x4800;
inline constexpr uint16_t kKeyDown = 0x5000;
inline constexpr uint16_t kKeyLeft = 0x4B00;
inline constexpr uint16_t kKeyRight = 0x4D00;
inline constexpr uint16_t kKeyAltX = 0x2D00;
// Mouse pseudo keys: a press, and a button still held (repeating).
inline constexpr uint16_t kMouseLeftPress = 0xFD00;
inline constexpr uint16_t kMouseRightPress = 0xFE00;
inline constexpr uint16_t kMouseLeftHeld = 0xFB00;
inline constexpr uint16_t kMouseRightHeld = 0xFC00;
// The wheel, one notch per key, at the pointer position (MouseClickPos).
inline constexpr uint16_t kMouseWheelUp = 0xF900;
inline constexpr uint16_t kMouseWheelDown = 0xFA00;
// Only from ReadKeyOrResize: the terminal has a new size, and the main
// screen is to be laid out anew before anything else is drawn.
inline constexpr uint16_t kKeyScreenResized = 0xF800;

inline constexpr uint16_t kMouseLeftButton = 1;
inline constexpr uint16_t kMouseRightButton = 2;

// Key source modes.
inline constexpr uint8_t kKeySourceRead = 0;  // wait for and return the next key code
inline constexpr uint8_t kKeySourceTest = 1;  // non-zero when a key is available
using KeySource = uint16_t (*)(uint8_t mode);

struct InputState {
  KeySource keySource;
  uint16_t lastKey;  // the controls store into it as well
  bool mousePresent;
  bool mouseShown;
  uint16_t mousePosition;  // row × 256 + column, absolute, at the last mouse pseudo key
  uint32_t leftDeadline;   // tick after which a held button repeats
  uint32_t rightDeadline;
};

InputState& Input();

// Key source = DefaultKeySource, no mouse, everything else cleared.
void InputInit();

uint16_t ReadKey();
// ReadKey for the main screen's own waits: while it waits, a new terminal
// size ends the wait with kKeyScreenResized. Everywhere else (an open
// dialog or menu) the new size waits until the main screen reads again.
uint16_t ReadKeyOrResize();
bool KeyPressed();
// Character keys come out as the character alone (0x1E61 → 0x0061); a
// pasted one as its pasted key (pasted_key.h).
uint16_t DefaultKeySource(uint8_t mode);
// The next key (full BIOS code, six keys translated) or mouse pseudo key.
uint16_t WaitEvent();

// Needs ScrInit first (the mouse range is the screen). Always succeeds.
bool MouseInit();
// Resets the driver at the end of the run.
void MouseShutdown();
void MouseShow(bool on);
uint16_t MouseButtons();
uint16_t MousePosition();
// The position of the last mouse pseudo key, relative to the current window
// unless the mode is 2. Left of or above the window the value wraps.
uint16_t MouseClickPos(uint8_t mode);

}  // namespace ui
