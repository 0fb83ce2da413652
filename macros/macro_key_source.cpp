#include "macros/macro_key_source.h"

#include <algorithm>
#include <cstring>

#include "host/memory.h"
#include "lang/edition.h"
#include "macros/macro_management.h"
#include "macros/macro_module.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace macros {
namespace {

MacroModule g_module;

void FreeRecording() {
  MacroModule& m = g_module;
  host::MemFree(m.recordBuffer);
  m.recordBuffer = nullptr;
  m.recordCapacity = 0;
  m.recordCount = 0;
  m.recording = false;
}

// Runs `action` with the macro set on top and the previous key source as
// the hook, so that the dialogs it shows read real keys and nothing records
// them; whatever hook the action leaves becomes the previous source. False,
// after the beep, when the set cannot be pushed.
template <typename Action>
bool WithOwnDialogs(Action action) {
  if (!ui::PushMemorySource(lang::MacroSet())) {
    ui::Beep();
    return false;
  }
  MacroModule& m = g_module;
  ui::Input().keySource = m.previous;
  action();
  m.previous = ui::Input().keySource;
  ui::Input().keySource = MacroKeySource;
  ui::PopSource();
  return true;
}

constexpr uint16_t kNoMessage = 0xFFFF;

// Ends the recording with message `text`; without the macro set only the
// beep tells of it.
void EndRecording(uint16_t text) {
  if (!WithOwnDialogs([text] { FinishRecording(text); })) FinishRecording(kNoMessage);
}

// Room for kRecordGrowth more keys, never more than a macro holds.
bool GrowRecording() {
  MacroModule& m = g_module;
  const uint16_t capacity =
      static_cast<uint16_t>(std::min<int>(m.recordCapacity + kRecordGrowth, kMaxMacroKeys));
  auto* buffer = static_cast<uint16_t*>(host::MemAlloc(capacity * sizeof(uint16_t)));
  if (buffer == nullptr) return false;
  if (m.recordCount > 0) std::memcpy(buffer, m.recordBuffer, m.recordCount * sizeof(uint16_t));
  host::MemFree(m.recordBuffer);
  m.recordBuffer = buffer;
  m.recordCapacity = capacity;
  return true;
}

// A recorded key still reaches the program. A macro holds 255 keys: the
// key after them ends the recording as Alt+F1 would and is not recorded.
uint16_t Record(uint16_t key) {
  MacroModule& m = g_module;
  if (m.recordCount == kMaxMacroKeys) {
    EndRecording(kRecordingFinishedText);
  } else if (m.recordCount == m.recordCapacity && !GrowRecording()) {
    EndRecording(kNoMemoryToRecordText);
  } else {
    m.recordBuffer[m.recordCount++] = key;
  }
  return key;
}

void StopPlaying() {
  g_module.playing = nullptr;
  g_module.playPosition = 0;
}

void ResetModule() {
  FreeMacroList();
  FreeRecording();
  host::MemFree(g_module.fileName);
  g_module = MacroModule{};
}

}  // namespace

MacroModule& Module() {
  return g_module;
}

void MacroInit() {
  // Installed already: the source below stays the previous one, so that
  // the hook never reads from itself.
  const ui::KeySource below =
      ui::Input().keySource == MacroKeySource ? g_module.previous : ui::Input().keySource;
  ResetModule();
  g_module.previous = below;
  ui::Input().keySource = MacroKeySource;
}

void MacroShutdown() {
  if (ui::Input().keySource == MacroKeySource) ui::Input().keySource = g_module.previous;
  ResetModule();
}

MacroStatus StartMacro(const char* name, TriggerPair trigger) {
  MacroModule& m = g_module;
  if (m.recording) return kMacroRecording;
  if (m.playing != nullptr) return kMacroPlaying;
  Macro* macro = FindMacro(name, trigger).macro;
  if (macro == nullptr) return kMacroNotFound;
  m.playing = macro;
  m.playPosition = 0;
  ++m.playbacks;
  return kMacroDone;
}

void StartRecording(const char* name, TriggerPair trigger) {
  MacroModule& m = g_module;
  FreeRecording();
  std::memset(m.recordName, 0, sizeof m.recordName);
  std::strncat(m.recordName, name, kMacroNameSize - 1);
  m.trigger = trigger;
  m.triggerState = kTriggerIdle;
  m.recording = true;
}

void FinishRecording(uint16_t text) {
  MacroModule& m = g_module;
  const auto count = static_cast<uint8_t>(m.recordCount);  // Record keeps it at most 255
  if (AddMacro(m.recordName, m.trigger, m.recordBuffer, count) != kMacroDone) ui::Beep();
  if (text != kNoMessage && ui::MessageBoxRes(text, kOkRow) == ui::kNoMessageBox) ui::Beep();
  FreeRecording();
}

bool IsRecording() {
  return g_module.recording;
}

bool IsPlaying() {
  return g_module.playing != nullptr;
}

uint32_t PlaybackOfLastKey() {
  return g_module.lastKeyPlayback;
}

uint16_t MacroKeySource(uint8_t mode) {
  MacroModule& m = g_module;
  if (mode == ui::kKeySourceTest) {
    if (m.playing != nullptr) return 1;
    if (!m.recording && m.triggerState == kTriggerSecondPending) return 1;
    return m.previous(ui::kKeySourceTest);
  }
  m.lastKeyPlayback = 0;
  for (;;) {
    // A playing macro's keys are handed out as they are: never recorded
    // (nothing plays during a recording) and never examined as triggers.
    if (m.playing != nullptr) {
      if (m.playPosition == m.playing->count) {
        StopPlaying();
        continue;
      }
      const uint16_t key = m.playing->keys[m.playPosition++];
      m.lastKeyPlayback = m.playbacks;
      if (m.playPosition == m.playing->count) StopPlaying();
      return key;
    }
    uint16_t key;
    if (!m.recording && m.triggerState == kTriggerSecondPending) {
      key = m.trigger.second;
      m.triggerState = kTriggerIdle;
    } else {
      key = m.previous(ui::kKeySourceRead);
    }
    // A new terminal size (or a request from outside) is no key the user
    // typed: it is neither recorded nor part of a trigger, and a held first
    // key stays held.
    if (key == ui::keys::ScreenResized || key == ui::keys::RemoteRequest) return key;
    if (key == kMacroMenuKey) {
      // A held first key is not kept from the program by the dialogs: it goes
      // out now, and Alt+F1 comes back as the pending second key.
      if (m.triggerState == kTriggerFirstHeld) {
        m.trigger.second = key;
        m.triggerState = kTriggerSecondPending;
        return m.trigger.first;
      }
      if (m.recording) {
        EndRecording(kRecordingFinishedText);
      } else {
        WithOwnDialogs(MacroManagement);
      }
      continue;
    }
    if (m.recording) return Record(key);
    if (m.triggerState == kTriggerFirstHeld) {
      m.trigger.second = key;
      if (StartMacro(nullptr, m.trigger) == kMacroDone) {
        m.triggerState = kTriggerIdle;
        continue;
      }
      m.triggerState = kTriggerSecondPending;
      return m.trigger.first;
    }
    switch (MacroTriggerKind(key)) {
      case 1:
        if (StartMacro(nullptr, {key, 0}) == kMacroDone) continue;
        return key;
      case 2:
        m.trigger = {key, 0};
        m.triggerState = kTriggerFirstHeld;
        continue;
      default:
        return key;
    }
  }
}

}  // namespace macros
