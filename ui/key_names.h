#pragma once
// The one vocabulary of key codes above host/. Every name is computed at
// compile time from the host's keystroke table through the conversion the
// keyboard applies when it reads a key, so a name cannot drift from what
// ReadKey delivers. A character key is its code page 437 character (1..255);
// a key without a character is its scan code × 256; six keys that carry a
// control character get codes of their own (kKeyTranslations).
#include <cstdint>

#include "host/code_points.h"
#include "host/keystrokes.h"

namespace ui {

struct KeyTranslation {
  uint16_t keystroke;
  uint16_t key;
};
inline constexpr KeyTranslation kKeyTranslations[] = {
    {host::BiosKeystroke(host::PcKey::Esc, 0), 0x1B00},
    {host::BiosKeystroke(host::PcKey::Enter, 0), 0x0D00},
    {host::BiosKeystroke(host::PcKey::KeypadEnter, 0), 0x0D00},
    {host::BiosKeystroke(host::PcKey::Enter, host::kModCtrl), 0x0A00},
    {host::BiosKeystroke(host::PcKey::Tab, 0), 0x0900},
    {host::BiosKeystroke(host::PcKey::Backspace, 0), 0x0800},
    {host::BiosKeystroke(host::PcKey::Backspace, host::kModCtrl), 0x1600},
};

// The event WaitEvent gives for a BIOS keystroke: the keystroke itself, the
// six above translated.
constexpr uint16_t TranslateKeystroke(uint16_t keystroke) {
  for (const KeyTranslation& t : kKeyTranslations) {
    if (t.keystroke == keystroke) return t.key;
  }
  return keystroke;
}

// The key code ReadKey gives for an event: a character key is its character
// alone (0x1E61 → 0x0061), anything else stays whole, and so does the key
// of a character the code page lacks (host::ExtendedKeyOf).
constexpr uint16_t KeyCodeOfEvent(uint16_t event) {
  if (host::ExtendedCharOfKey(event) != 0) return event;
  return (event & 0xFF) != 0 ? event & 0xFF : event;
}

constexpr uint16_t KeyCodeOfKeystroke(uint16_t keystroke) {
  return KeyCodeOfEvent(TranslateKeystroke(keystroke));
}

namespace keys {

// The key code of `key` pressed with `modifiers` (host::kModShift, kModCtrl,
// kModAlt); 0 where the PC gives no keystroke.
constexpr uint16_t Of(host::PcKey key, unsigned modifiers = 0) {
  return KeyCodeOfKeystroke(host::BiosKeystroke(key, modifiers));
}

namespace detail {
using K = host::PcKey;
inline constexpr unsigned S = host::kModShift;
inline constexpr unsigned C = host::kModCtrl;
inline constexpr unsigned A = host::kModAlt;
}  // namespace detail

// Keys that carry a control character.
inline constexpr uint16_t Esc = Of(detail::K::Esc);
inline constexpr uint16_t Enter = Of(detail::K::Enter);
inline constexpr uint16_t CtrlEnter = Of(detail::K::Enter, detail::C);
inline constexpr uint16_t Tab = Of(detail::K::Tab);
inline constexpr uint16_t ShiftTab = Of(detail::K::Tab, detail::S);
inline constexpr uint16_t Backspace = Of(detail::K::Backspace);
inline constexpr uint16_t CtrlBackspace = Of(detail::K::Backspace, detail::C);
inline constexpr uint16_t Space = Of(detail::K::Space);

// The cursor block.
inline constexpr uint16_t Up = Of(detail::K::Up);
inline constexpr uint16_t Down = Of(detail::K::Down);
inline constexpr uint16_t Left = Of(detail::K::Left);
inline constexpr uint16_t Right = Of(detail::K::Right);
inline constexpr uint16_t Home = Of(detail::K::Home);
inline constexpr uint16_t End = Of(detail::K::End);
inline constexpr uint16_t PgUp = Of(detail::K::PgUp);
inline constexpr uint16_t PgDn = Of(detail::K::PgDn);
inline constexpr uint16_t Ins = Of(detail::K::Ins);
inline constexpr uint16_t Del = Of(detail::K::Del);
inline constexpr uint16_t CtrlLeft = Of(detail::K::Left, detail::C);
inline constexpr uint16_t CtrlRight = Of(detail::K::Right, detail::C);
inline constexpr uint16_t CtrlHome = Of(detail::K::Home, detail::C);
inline constexpr uint16_t CtrlEnd = Of(detail::K::End, detail::C);
inline constexpr uint16_t CtrlPgUp = Of(detail::K::PgUp, detail::C);
inline constexpr uint16_t CtrlPgDn = Of(detail::K::PgDn, detail::C);

// Function keys, alone and with each modifier.
inline constexpr uint16_t F1 = Of(detail::K::F1), F2 = Of(detail::K::F2), F3 = Of(detail::K::F3),
                          F4 = Of(detail::K::F4), F5 = Of(detail::K::F5), F6 = Of(detail::K::F6),
                          F7 = Of(detail::K::F7), F8 = Of(detail::K::F8), F9 = Of(detail::K::F9),
                          F10 = Of(detail::K::F10), F11 = Of(detail::K::F11),
                          F12 = Of(detail::K::F12);
inline constexpr uint16_t ShiftF1 = Of(detail::K::F1, detail::S),
                          ShiftF2 = Of(detail::K::F2, detail::S),
                          ShiftF3 = Of(detail::K::F3, detail::S),
                          ShiftF4 = Of(detail::K::F4, detail::S),
                          ShiftF5 = Of(detail::K::F5, detail::S),
                          ShiftF6 = Of(detail::K::F6, detail::S),
                          ShiftF7 = Of(detail::K::F7, detail::S),
                          ShiftF8 = Of(detail::K::F8, detail::S),
                          ShiftF9 = Of(detail::K::F9, detail::S),
                          ShiftF10 = Of(detail::K::F10, detail::S),
                          ShiftF11 = Of(detail::K::F11, detail::S),
                          ShiftF12 = Of(detail::K::F12, detail::S);
inline constexpr uint16_t CtrlF1 = Of(detail::K::F1, detail::C),
                          CtrlF2 = Of(detail::K::F2, detail::C),
                          CtrlF3 = Of(detail::K::F3, detail::C),
                          CtrlF4 = Of(detail::K::F4, detail::C),
                          CtrlF5 = Of(detail::K::F5, detail::C),
                          CtrlF6 = Of(detail::K::F6, detail::C),
                          CtrlF7 = Of(detail::K::F7, detail::C),
                          CtrlF8 = Of(detail::K::F8, detail::C),
                          CtrlF9 = Of(detail::K::F9, detail::C),
                          CtrlF10 = Of(detail::K::F10, detail::C),
                          CtrlF11 = Of(detail::K::F11, detail::C),
                          CtrlF12 = Of(detail::K::F12, detail::C);
inline constexpr uint16_t AltF1 = Of(detail::K::F1, detail::A),
                          AltF2 = Of(detail::K::F2, detail::A),
                          AltF3 = Of(detail::K::F3, detail::A),
                          AltF4 = Of(detail::K::F4, detail::A),
                          AltF5 = Of(detail::K::F5, detail::A),
                          AltF6 = Of(detail::K::F6, detail::A),
                          AltF7 = Of(detail::K::F7, detail::A),
                          AltF8 = Of(detail::K::F8, detail::A),
                          AltF9 = Of(detail::K::F9, detail::A),
                          AltF10 = Of(detail::K::F10, detail::A),
                          AltF11 = Of(detail::K::F11, detail::A),
                          AltF12 = Of(detail::K::F12, detail::A);

// Ctrl with a letter: the control character (CtrlK 0x000B).
inline constexpr uint16_t CtrlA = Of(detail::K::A, detail::C), CtrlB = Of(detail::K::B, detail::C),
                          CtrlC = Of(detail::K::C, detail::C), CtrlD = Of(detail::K::D, detail::C),
                          CtrlE = Of(detail::K::E, detail::C), CtrlF = Of(detail::K::F, detail::C),
                          CtrlG = Of(detail::K::G, detail::C), CtrlH = Of(detail::K::H, detail::C),
                          CtrlI = Of(detail::K::I, detail::C), CtrlJ = Of(detail::K::J, detail::C),
                          CtrlK = Of(detail::K::K, detail::C), CtrlL = Of(detail::K::L, detail::C),
                          CtrlM = Of(detail::K::M, detail::C), CtrlN = Of(detail::K::N, detail::C),
                          CtrlO = Of(detail::K::O, detail::C), CtrlP = Of(detail::K::P, detail::C),
                          CtrlQ = Of(detail::K::Q, detail::C), CtrlR = Of(detail::K::R, detail::C),
                          CtrlS = Of(detail::K::S, detail::C), CtrlT = Of(detail::K::T, detail::C),
                          CtrlU = Of(detail::K::U, detail::C), CtrlV = Of(detail::K::V, detail::C),
                          CtrlW = Of(detail::K::W, detail::C), CtrlX = Of(detail::K::X, detail::C),
                          CtrlY = Of(detail::K::Y, detail::C), CtrlZ = Of(detail::K::Z, detail::C);
// Ctrl with - and with 6: the control characters 0x1F (^_) and 0x1E (^^),
// which terminals send for Ctrl+_ (Ctrl+- or Ctrl+/ too) and Ctrl+^
// (Ctrl+6).
inline constexpr uint16_t CtrlUnderscore = Of(detail::K::Minus, detail::C),
                          CtrlCaret = Of(detail::K::Digit6, detail::C);

// Alt with a letter, a digit or the space bar: the scan code × 256 (AltX
// 0x2D00). AltKeyCode computes the same from a character at run time.
inline constexpr uint16_t AltA = Of(detail::K::A, detail::A), AltB = Of(detail::K::B, detail::A),
                          AltC = Of(detail::K::C, detail::A), AltD = Of(detail::K::D, detail::A),
                          AltE = Of(detail::K::E, detail::A), AltF = Of(detail::K::F, detail::A),
                          AltG = Of(detail::K::G, detail::A), AltH = Of(detail::K::H, detail::A),
                          AltI = Of(detail::K::I, detail::A), AltJ = Of(detail::K::J, detail::A),
                          AltK = Of(detail::K::K, detail::A), AltL = Of(detail::K::L, detail::A),
                          AltM = Of(detail::K::M, detail::A), AltN = Of(detail::K::N, detail::A),
                          AltO = Of(detail::K::O, detail::A), AltP = Of(detail::K::P, detail::A),
                          AltQ = Of(detail::K::Q, detail::A), AltR = Of(detail::K::R, detail::A),
                          AltS = Of(detail::K::S, detail::A), AltT = Of(detail::K::T, detail::A),
                          AltU = Of(detail::K::U, detail::A), AltV = Of(detail::K::V, detail::A),
                          AltW = Of(detail::K::W, detail::A), AltX = Of(detail::K::X, detail::A),
                          AltY = Of(detail::K::Y, detail::A), AltZ = Of(detail::K::Z, detail::A);
inline constexpr uint16_t Alt0 = Of(detail::K::Digit0, detail::A),
                          Alt1 = Of(detail::K::Digit1, detail::A),
                          Alt2 = Of(detail::K::Digit2, detail::A),
                          Alt3 = Of(detail::K::Digit3, detail::A),
                          Alt4 = Of(detail::K::Digit4, detail::A),
                          Alt5 = Of(detail::K::Digit5, detail::A),
                          Alt6 = Of(detail::K::Digit6, detail::A),
                          Alt7 = Of(detail::K::Digit7, detail::A),
                          Alt8 = Of(detail::K::Digit8, detail::A),
                          Alt9 = Of(detail::K::Digit9, detail::A),
                          AltSpace = Of(detail::K::Space, detail::A);

// Pseudo keys: no keystroke gives them. The mouse: a press, and a button
// still held (repeating).
inline constexpr uint16_t MouseLeftPress = 0xFD00;
inline constexpr uint16_t MouseRightPress = 0xFE00;
inline constexpr uint16_t MouseLeftHeld = 0xFB00;
inline constexpr uint16_t MouseRightHeld = 0xFC00;
// The wheel, one notch per key, at the pointer position (MouseClickPos).
inline constexpr uint16_t MouseWheelUp = 0xF900;
inline constexpr uint16_t MouseWheelDown = 0xFA00;
constexpr bool IsWheel(uint16_t key) {
  return key == MouseWheelUp || key == MouseWheelDown;
}
// Only from ReadKeyOrResize: the terminal has a new size, and the main
// screen is to be laid out anew before anything else is drawn. A key
// source passes it on like any key; a recording has no use for it.
inline constexpr uint16_t ScreenResized = 0xF800;
// Only from ReadKeyOrResize, and only while it is an exit key (the command
// loop registers it around the main screen's run): a request from outside
// to go to a place waits (host/remote_requests.h). Passed on and never
// recorded, as ScreenResized.
inline constexpr uint16_t RemoteRequest = 0xF700;
// Pasted text: ui/pasted_key.h (0xF101 .. 0xF1FF).
// A control (or a menu with nothing enabled, or an editor window without a
// text) returns it to make the dialog engine use the key read last instead.
inline constexpr uint16_t UseLast = 0xFF01;
// A chosen button, hot letter or clicked item whose choice ends the run.
inline constexpr uint16_t Chosen = 0xFF00;

}  // namespace keys
}  // namespace ui
