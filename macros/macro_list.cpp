/*
 * Keeps the macros as a singly linked list whose head sits in the shared module state, with new
 * records put in front. Lookup, existence test and deletion go through one search, which also
 * yields the predecessor so that a node can be unlinked. Each record and its key array are
 * separate host allocations that the list owns, and both are freed together.
 */
#include "macros/macro_list.h"

#include <cstring>

#include "host/memory.h"
#include "macros/macro_module.h"

namespace macros {
namespace {

void FreeMacro(Macro* macro) {
  host::MemFree(macro->keys);
  host::MemFree(macro);
}

}  // namespace

FoundMacro FindMacro(const char* name, TriggerPair trigger) {
  Macro* predecessor = nullptr;
  for (Macro* macro = Module().list; macro != nullptr; macro = macro->next) {
    const bool match =
        name != nullptr ? std::strcmp(macro->name, name) == 0 : macro->trigger == trigger;
    // A given name decides alone and the trigger is then ignored. Triggers may repeat in the list,
    // and the newest macro wins.
    if (match) return {macro, predecessor};
    predecessor = macro;
  }
  return {nullptr, nullptr};
}

bool MacroExists(const char* name, TriggerPair trigger) {
  return FindMacro(name, trigger).macro != nullptr;
}

MacroStatus AddMacro(const char* name, TriggerPair trigger, const uint16_t* keys, uint8_t count) {
  if (MacroExists(name, trigger)) return kMacroNameExists;
  auto* macro = static_cast<Macro*>(host::MemAlloc(sizeof(Macro)));
  if (macro == nullptr) return kMacroNoMemory;
  uint16_t* copy = nullptr;
  if (count > 0) {
    copy = static_cast<uint16_t*>(host::MemAlloc(count * sizeof(uint16_t)));
    if (copy == nullptr) {
      host::MemFree(macro);
      return kMacroNoMemory;
    }
    std::memcpy(copy, keys, count * sizeof(uint16_t));
  }
  std::memset(macro->name, 0, sizeof macro->name);
  // strncat appends, so the name must be zeroed first; at most 40 characters are copied.
  std::strncat(macro->name, name, kMacroNameSize - 1);
  macro->trigger = trigger;
  macro->count = count;
  macro->keys = copy;
  macro->next = Module().list;
  Module().list = macro;
  return kMacroDone;
}

MacroStatus DeleteMacro(const char* name, TriggerPair trigger) {
  const FoundMacro found = FindMacro(name, trigger);
  if (found.macro == nullptr) return kMacroNotFound;
  // Freeing this macro would leave Module().playing dangling.
  if (found.macro == Module().playing) return kMacroPlaying;
  (found.predecessor != nullptr ? found.predecessor->next : Module().list) = found.macro->next;
  FreeMacro(found.macro);
  return kMacroDone;
}

uint8_t MacroTriggerKind(uint16_t key) {
  for (const Macro* macro = Module().list; macro != nullptr; macro = macro->next) {
    // The search ends at the newest macro with this first key, even if an older one differs in
    // kind.
    if (macro->trigger.first == key) return macro->trigger.second == 0 ? 1 : 2;
  }
  return 0;
}

int MacroCount() {
  int count = 0;
  for (const Macro* macro = Module().list; macro != nullptr; macro = macro->next) ++count;
  return count;
}

Macro* NthMacro(int index) {
  if (index < 0) return nullptr;
  Macro* macro = Module().list;
  for (; macro != nullptr && index > 0; --index) macro = macro->next;
  return macro;
}

void FreeMacroList() {
  while (Module().list != nullptr) {
    // The link must be read before its record is freed.
    Macro* next = Module().list->next;
    FreeMacro(Module().list);
    Module().list = next;
  }
  Module().playing = nullptr;
}

}  // namespace macros
