#pragma once
// MacroKeySource: the key source every key of the program passes through.
// It records the keys while a recording runs, swallows a macro's trigger
// and hands out the macro's keys instead, and takes Alt+F1 in every state:
// it ends a recording, or else opens the macro management dialog.
#include <cstdint>

#include "macros/macro_list.h"
#include "ui/key_names.h"

namespace macros {

inline constexpr uint16_t kMacroMenuKey = ui::keys::AltF1;
// Recording buffers grow by this many keys.
inline constexpr uint16_t kRecordGrowth = 40;

// Macro set resources shown by the key source and the management.
inline constexpr uint16_t kOkRow = 3;
inline constexpr uint16_t kNoYesRow = 4;
inline constexpr uint16_t kMacroExistsText = 5;
inline constexpr uint16_t kMacroDeletedText = 7;
inline constexpr uint16_t kNoMemoryToRecordText = 8;
inline constexpr uint16_t kRecordingFinishedText = 9;
inline constexpr uint16_t kDefaultFileNameText = 10;

// Empties the list, clears playing, recording and trigger state and puts
// MacroKeySource in front of the key source in force.
void MacroInit();
// Frees the list, the recording and the file name and gives the key source
// back; the module is as before MacroInit.
void MacroShutdown();

// kMacroRecording, kMacroPlaying, kMacroNotFound, or kMacroDone: the macro
// found by name (or by trigger when `name` is null) plays from its first key
// on at the next read.
MacroStatus StartMacro(const char* name, TriggerPair trigger);
// From now on every key read is recorded, until Alt+F1, for a macro of this
// name and trigger.
void StartRecording(const char* name, TriggerPair trigger);
// Stores the recording as a macro (a beep when that fails), shows macro
// message `text` when the macro set is on top (else nothing), and ends the
// recording.
void FinishRecording(uint16_t text);
bool IsRecording();
bool IsPlaying();
// Which playback the key read last came from: 0 for a key that did not come
// from a macro, else a number of its own for every playback started.
uint32_t PlaybackOfLastKey();

// The key source hook: ui::kKeySourceTest or ui::kKeySourceRead.
uint16_t MacroKeySource(uint8_t mode);

}  // namespace macros
