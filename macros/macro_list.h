#pragma once
// The macro list: every defined keyboard macro, newest first. A macro is a
// unique name, a trigger (one key, or two keys typed one after the other)
// and up to 255 recorded key codes.
#include <cstdint>

namespace macros {

inline constexpr int kMacroNameSize = 41;  // 40 characters and the terminator
inline constexpr int kMaxMacroKeys = 255;  // the count has 8 bits

// Status codes of the macro operations and of the macro file.
enum MacroStatus : uint8_t {
  kMacroDone = 0,
  kMacroNoMemory = 1,
  kMacroNameExists = 2,
  kMacroNotFound = 3,
  kMacroPlaying = 4,
  kMacroRecording = 5,
  kMacroFileUnreadable = 6,
  kMacroWriteError = 7,
  kMacroCannotCreate = 8,
  // The file is not in the macro file format from some point on; the
  // macros before that point were loaded.
  kMacroFileDamaged = 9,
};

struct TriggerPair {
  uint16_t first;
  uint16_t second;  // 0: the first key alone triggers
  bool operator==(const TriggerPair&) const = default;
};

struct Macro {
  char name[kMacroNameSize];
  TriggerPair trigger;
  uint8_t count;
  uint16_t* keys;  // count key codes; null when count is 0
  Macro* next;
};

struct FoundMacro {
  Macro* macro;        // null when none
  Macro* predecessor;  // null when it is the first
};

// By name (exact, case-sensitive) when `name` is given, else by trigger pair.
FoundMacro FindMacro(const char* name, TriggerPair trigger);
bool MacroExists(const char* name, TriggerPair trigger);
// Stores copies of the name and keys in a new record at the front.
// kMacroNameExists, kMacroNoMemory (nothing stays allocated) or kMacroDone.
[[nodiscard]] MacroStatus AddMacro(const char* name, TriggerPair trigger, const uint16_t* keys,
                                   uint8_t count);
// kMacroNotFound, kMacroPlaying (the playing macro is never freed) or kMacroDone.
MacroStatus DeleteMacro(const char* name, TriggerPair trigger);
// 0: no macro begins with `key`; 1: the first macro that does is triggered
// by it alone; 2: that macro needs a second key.
uint8_t MacroTriggerKind(uint16_t key);

int MacroCount();
// In list order, from 0; null past the end.
Macro* NthMacro(int index);
// Frees every macro.
void FreeMacroList();

}  // namespace macros
