#include "host/terminal/key_sequences.h"

#include <array>

namespace host {
namespace {

using Form = ControlSequence::Form;

constexpr uint8_t kInCsi = 1;
constexpr uint8_t kInSs3 = 2;

// Keys named by the final byte: xterm's cursor and F1-F4 keys (CSI 1;m X
// and SS3 X), the Linux console's keypad 5, backtab, the application keypad
// and rxvt's modified cursor keys (Shift: CSI a, Ctrl: SS3 a).
struct FinalKey {
  char final;
  uint8_t forms;
  PcKey key;
  unsigned modifiers;
};
constexpr std::array<FinalKey, 26> kFinalKeys = {{
    {'A', kInCsi | kInSs3, PcKey::Up, 0},
    {'B', kInCsi | kInSs3, PcKey::Down, 0},
    {'C', kInCsi | kInSs3, PcKey::Right, 0},
    {'D', kInCsi | kInSs3, PcKey::Left, 0},
    {'E', kInCsi | kInSs3, PcKey::KeypadCenter, 0},
    {'F', kInCsi | kInSs3, PcKey::End, 0},
    {'G', kInCsi, PcKey::KeypadCenter, 0},
    {'H', kInCsi | kInSs3, PcKey::Home, 0},
    {'P', kInCsi | kInSs3, PcKey::F1, 0},
    {'Q', kInCsi | kInSs3, PcKey::F2, 0},
    {'R', kInCsi | kInSs3, PcKey::F3, 0},
    {'S', kInCsi | kInSs3, PcKey::F4, 0},
    {'Z', kInCsi, PcKey::Tab, kModShift},
    {'a', kInCsi, PcKey::Up, kModShift},
    {'b', kInCsi, PcKey::Down, kModShift},
    {'c', kInCsi, PcKey::Right, kModShift},
    {'d', kInCsi, PcKey::Left, kModShift},
    {'a', kInSs3, PcKey::Up, kModCtrl},
    {'b', kInSs3, PcKey::Down, kModCtrl},
    {'c', kInSs3, PcKey::Right, kModCtrl},
    {'d', kInSs3, PcKey::Left, kModCtrl},
    {'M', kInSs3, PcKey::KeypadEnter, 0},
    {'j', kInSs3, PcKey::KeypadStar, 0},
    {'k', kInSs3, PcKey::KeypadPlus, 0},
    {'m', kInSs3, PcKey::KeypadMinus, 0},
    {'o', kInSs3, PcKey::KeypadSlash, 0},
}};

// The VT220 key numbers of CSI n ~. 25 .. 34 are F13 .. F20, which rxvt and
// the Linux console send for Shift+F3 .. Shift+F10 (their Shift+F1 and
// Shift+F2 are F11 and F12 themselves).
struct NumberedKey {
  uint32_t number;
  PcKey key;
  unsigned modifiers;
};
constexpr std::array<NumberedKey, 30> kNumberedKeys = {{
    {1, PcKey::Home, 0},         {2, PcKey::Ins, 0},         {3, PcKey::Del, 0},
    {4, PcKey::End, 0},          {5, PcKey::PgUp, 0},        {6, PcKey::PgDn, 0},
    {7, PcKey::Home, 0},         {8, PcKey::End, 0},         {11, PcKey::F1, 0},
    {12, PcKey::F2, 0},          {13, PcKey::F3, 0},         {14, PcKey::F4, 0},
    {15, PcKey::F5, 0},          {17, PcKey::F6, 0},         {18, PcKey::F7, 0},
    {19, PcKey::F8, 0},          {20, PcKey::F9, 0},         {21, PcKey::F10, 0},
    {23, PcKey::F11, 0},         {24, PcKey::F12, 0},        {25, PcKey::F3, kModShift},
    {26, PcKey::F4, kModShift},  {28, PcKey::F5, kModShift}, {29, PcKey::F6, kModShift},
    {31, PcKey::F7, kModShift},  {32, PcKey::F8, kModShift}, {33, PcKey::F9, kModShift},
    {34, PcKey::F10, kModShift},
}};

// The final byte of a numbered key: xterm's '~' (modifiers in parameter 2),
// rxvt's '^' Ctrl, '$' Shift and '@' Ctrl+Shift.
struct NumberedFinal {
  char final;
  unsigned modifiers;
};
constexpr std::array<NumberedFinal, 4> kNumberedFinals = {
    {{'~', 0}, {'^', kModCtrl}, {'$', kModShift}, {'@', kModCtrl | kModShift}}};

// ESC [ [ A .. E on the Linux console.
constexpr std::array<PcKey, 5> kLinuxFunctionKeys = {PcKey::F1, PcKey::F2, PcKey::F3, PcKey::F4,
                                                     PcKey::F5};

// Key codes of CSI k;m u and CSI 27;m;k ~ that are keys rather than the
// characters they type; the 57xxx are the kitty protocol's keypad keys.
struct CodedKey {
  uint32_t code;
  PcKey key;
};
constexpr std::array<CodedKey, 21> kCodedKeys = {{
    {8, PcKey::Backspace},        {9, PcKey::Tab},
    {13, PcKey::Enter},           {27, PcKey::Esc},
    {127, PcKey::Backspace},      {57410, PcKey::KeypadSlash},
    {57411, PcKey::KeypadStar},   {57412, PcKey::KeypadMinus},
    {57413, PcKey::KeypadPlus},   {57414, PcKey::KeypadEnter},
    {57417, PcKey::Left},         {57418, PcKey::Right},
    {57419, PcKey::Up},           {57420, PcKey::Down},
    {57421, PcKey::PgUp},         {57422, PcKey::PgDn},
    {57423, PcKey::Home},         {57424, PcKey::End},
    {57425, PcKey::Ins},          {57426, PcKey::Del},
    {57427, PcKey::KeypadCenter},
}};

// Kitty reports keys without a character (Caps Lock, media keys, the
// modifiers themselves) with code points of the private use area.
constexpr uint32_t kPrivateUseFirst = 0xE000;
constexpr uint32_t kPrivateUseLast = 0xF8FF;

constexpr uint32_t kModifyOtherKeys = 27;
constexpr uint32_t kKeyReleaseEvent = 3;

SequenceKey PcKeyWith(PcKey key, unsigned modifiers) {
  SequenceKey result;
  result.key = key;
  result.modifiers = modifiers;
  return result;
}

std::optional<SequenceKey> KeyForCode(uint32_t code, uint32_t shiftedCode, unsigned modifiers) {
  for (const CodedKey& coded : kCodedKeys) {
    if (coded.code == code) return PcKeyWith(coded.key, modifiers);
  }
  if ((modifiers & kModShift) && shiftedCode != 0) code = shiftedCode;
  if (code < 0x20 || code == 0x7F || (code >= kPrivateUseFirst && code <= kPrivateUseLast)) {
    return std::nullopt;
  }
  SequenceKey result;
  result.isCharacter = true;
  result.character = code;
  result.modifiers = modifiers;
  return result;
}

std::optional<SequenceKey> KeyForFinal(const ControlSequence& sequence) {
  const uint8_t form = sequence.form == Form::Csi ? kInCsi : kInSs3;
  unsigned modifiers = 0;
  if (sequence.paramCount >= 2) {
    if (sequence.Param(0, 1) != 1) return std::nullopt;
    modifiers = ModifiersFromParameter(sequence.Param(1, 1));
  } else if (sequence.paramCount == 1 && form == kInSs3) {
    modifiers = ModifiersFromParameter(sequence.Param(0, 1));
  } else if (sequence.paramCount == 1 && sequence.Param(0, 1) != 1) {
    return std::nullopt;
  }
  for (const FinalKey& entry : kFinalKeys) {
    if (entry.final == sequence.final && (entry.forms & form)) {
      return PcKeyWith(entry.key, entry.modifiers | modifiers);
    }
  }
  return std::nullopt;
}

std::optional<SequenceKey> KeyForNumber(const ControlSequence& sequence) {
  const NumberedFinal* final = nullptr;
  for (const NumberedFinal& entry : kNumberedFinals) {
    if (entry.final == sequence.final) final = &entry;
  }
  if (final == nullptr) return std::nullopt;
  const uint32_t number = sequence.Param(0, 0);
  const unsigned modifiers = final->modifiers | ModifiersFromParameter(sequence.Param(1, 1));
  if (sequence.final == '~' && number == kModifyOtherKeys) {
    return KeyForCode(sequence.Param(2, 0), 0, modifiers);
  }
  for (const NumberedKey& entry : kNumberedKeys) {
    if (entry.number == number) return PcKeyWith(entry.key, entry.modifiers | modifiers);
  }
  return std::nullopt;
}

std::optional<SequenceKey> KeyForCsiU(const ControlSequence& sequence) {
  return KeyForCode(sequence.SubParam(0, 0, 0), sequence.SubParam(0, 1, 0),
                    ModifiersFromParameter(sequence.SubParam(1, 0, 1)));
}

}  // namespace

unsigned ModifiersFromParameter(uint32_t parameter) {
  const uint32_t bits = parameter > 0 ? parameter - 1 : 0;
  unsigned modifiers = 0;
  if (bits & 1) modifiers |= kModShift;
  if (bits & (2 | 8 | 32)) modifiers |= kModAlt;  // Alt, xterm Meta, kitty Meta
  if (bits & 4) modifiers |= kModCtrl;
  return modifiers;
}

std::optional<SequenceKey> KeyForSequence(const ControlSequence& sequence) {
  if (sequence.malformed || sequence.privateMarker != 0) return std::nullopt;
  switch (sequence.form) {
    case Form::LinuxFunction:
      if (sequence.final < 'A' || sequence.final > 'E') return std::nullopt;
      return PcKeyWith(kLinuxFunctionKeys[sequence.final - 'A'], 0);
    case Form::X10Mouse:
      return std::nullopt;
    case Form::Ss3:
      return KeyForFinal(sequence);
    case Form::Csi:
      break;
  }
  if (sequence.intermediate != 0) return std::nullopt;
  // The kitty protocol's event type, in the modifier parameter's second part.
  if (sequence.SubParam(1, 1, 1) == kKeyReleaseEvent) return std::nullopt;
  if (sequence.final == 'u') return KeyForCsiU(sequence);
  if (std::optional<SequenceKey> numbered = KeyForNumber(sequence)) return numbered;
  return KeyForFinal(sequence);
}

}  // namespace host
