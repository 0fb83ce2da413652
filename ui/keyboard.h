#pragma once
// Keyboard, mouse and timer: the BIOS keyboard and the mouse driver as one
// stream of 16-bit key codes, read through a replaceable key source so that
// macros can record and play back everything the user types.
#include <cstdint>

#include "ui/key_names.h"

namespace ui {

// Mouse button bits, as the driver reports them.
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
// How many keys ReadKey has handed out: a run that moved it used a key.
uint32_t KeysRead();
// ReadKey for the main screen's own waits: while it waits, a new terminal
// size ends the wait with keys::ScreenResized, also when it came while a
// dialog or menu was open in front of it. Only a dialog run whose exit keys
// take that key is handed it (DialogResizeScope); every other wait goes on
// with the screen as it is, and when the terminal is smaller than the
// screen, the screen takes its size and the open windows are brought into
// view at once (WinFitScreen). A waiting request from outside ends it with
// keys::RemoteRequest, once the keys typed before it are read, while the
// key is an exit key (the command loop's run of the main screen); anywhere
// else it waits until the main screen reads again.
uint16_t ReadKeyOrResize();

// For the time of one dialog run: whether its exit keys take
// keys::ScreenResized. A run opened from inside a wait for a key (a
// macro's dialog, say) has its caller's exit keys, not its own, and never
// takes it.
class DialogResizeScope {
 public:
  explicit DialogResizeScope(bool exitsOnResize);
  ~DialogResizeScope();
  DialogResizeScope(const DialogResizeScope&) = delete;
  DialogResizeScope& operator=(const DialogResizeScope&) = delete;

 private:
  bool outer_;
};
bool KeyPressed();
// Character keys come out as the character alone (KeyCodeOfEvent); a pasted
// one as its pasted key (pasted_key.h).
uint16_t DefaultKeySource(uint8_t mode);
// The pasted keys that follow are dropped, up to the first key that was not
// pasted (which comes as usual): the rest of a paste the text cannot take.
void DropRestOfPaste();
// The next key (full BIOS code, six keys translated: TranslateKeystroke)
// or mouse pseudo key.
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
