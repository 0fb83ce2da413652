#pragma once
// The one state of the macro module, shared by the list, the key source,
// the macro file and the management dialogs.
#include <cstdint>

#include "host/dos.h"
#include "macros/macro_list.h"
#include "ui/keyboard.h"

namespace macros {

// What the key source holds back between two reads when neither a macro
// plays nor a recording runs.
enum TriggerState : uint8_t {
  kTriggerIdle = 0,
  kTriggerFirstHeld = 1,      // a key that begins a two-key trigger waits for the next
  kTriggerSecondPending = 2,  // the held first key went out; the held second key is next
};

// Room for the names of the macro files that did not load whole; past it
// every file counts as one of them.
inline constexpr int kPartlyLoadedRoom = 4;

struct MacroModule {
  Macro* list = nullptr;  // newest first
  Macro* playing = nullptr;
  uint8_t playPosition = 0;
  uint32_t playbacks = 0;        // playbacks started
  uint32_t lastKeyPlayback = 0;  // the playback of the key handed out last, or 0
  bool recording = false;
  char recordName[kMacroNameSize] = {};
  uint16_t* recordBuffer = nullptr;
  uint16_t recordCapacity = 0;
  uint16_t recordCount = 0;
  TriggerState triggerState = kTriggerIdle;
  // The held-back keys; during a recording, the new macro's trigger.
  TriggerPair trigger = {};
  ui::KeySource previous = nullptr;  // where real keys come from
  char* fileName = nullptr;          // host::MemAlloc copy; null until set
  // Full names of the macro files of this run that did not load whole.
  char partlyLoaded[kPartlyLoadedRoom][host::kDosPathSize] = {};
  int partlyLoadedCount = 0;
  bool partlyLoadedOverflow = false;
};

MacroModule& Module();

}  // namespace macros
