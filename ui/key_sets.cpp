/*
 * Holds five 256-bit sets in one allocated block and answers membership questions on them.
 * InitKeySets allocates the block, points the members of g_keySets into it and gives each set its
 * starting members; other code then reads and changes the sets through KeySets(). IsExitKey and
 * IsExitChar follow those pointers directly, so they need an InitKeySets that returned true and no
 * FreeKeySets since.
 */
#include "ui/key_sets.h"

#include <algorithm>
#include <iterator>

#include "host/memory.h"

namespace ui {
namespace {

constexpr int kSetCount = 5;

KeySetState g_keySets;

struct Range {
  uint8_t first;
  uint8_t last;
};
// Blank and the ASCII punctuation between the digits and the letters.
constexpr Range kWordSeparators[] = {{32, 47}, {58, 64}, {91, 96}, {123, 126}};
// Ctrl+Enter, Enter, Esc and the pseudo keys of high byte 0xFF.
constexpr uint8_t kInitialExitKeys[] = {0x0A, 0x0D, 0x1B, 0xFF};

// The bit within the byte: member 0x1B (27) is bit 3 of byte 3, so its mask is 0x08.
uint8_t BitOf(uint8_t member) {
  return static_cast<uint8_t>(1u << (member % 8));
}

}  // namespace

void KeySetClear(KeySet& set) {
  std::fill(std::begin(set.bits), std::end(set.bits), 0);
}
void KeySetFill(KeySet& set) {
  std::fill(std::begin(set.bits), std::end(set.bits), 0xFF);
}
void KeySetCopy(KeySet& to, const KeySet& from) {
  to = from;
}
void KeySetAdd(KeySet& set, uint8_t member) {
  set.bits[member / 8] |= BitOf(member);
}
void KeySetRemove(KeySet& set, uint8_t member) {
  set.bits[member / 8] &= static_cast<uint8_t>(~BitOf(member));
}
void KeySetToggle(KeySet& set, uint8_t member) {
  set.bits[member / 8] ^= BitOf(member);
}
bool KeySetHas(const KeySet& set, uint8_t member) {
  return (set.bits[member / 8] & BitOf(member)) != 0;
}

KeySetState& KeySets() {
  return g_keySets;
}

bool InitKeySets() {
  FreeKeySets();
  auto* block = static_cast<KeySet*>(host::MemAlloc(kSetCount * sizeof(KeySet)));
  // FreeKeySets has already nulled the pointers, so a failed allocation leaves none of them
  // dangling.
  if (block == nullptr) return false;
  g_keySets = {block, block + 1, block + 2, block + 3, block + 4};

  KeySetClear(*g_keySets.exitChars);

  KeySetClear(*g_keySets.exitKeys);
  for (uint8_t key : kInitialExitKeys) KeySetAdd(*g_keySets.exitKeys, key);

  KeySetClear(*g_keySets.wordSeparators);
  for (const Range& r : kWordSeparators) {
    for (int c = r.first; c <= r.last; ++c) {
      KeySetAdd(*g_keySets.wordSeparators, static_cast<uint8_t>(c));
    }
  }

  KeySetFill(*g_keySets.allowedChars);

  KeySetClear(*g_keySets.digits);
  for (uint8_t c = '0'; c <= '9'; ++c) KeySetAdd(*g_keySets.digits, c);
  return true;
}

void FreeKeySets() {
  // exitChars is the first set of the block, so freeing it releases all five.
  host::MemFree(g_keySets.exitChars);
  g_keySets = KeySetState{};
}

bool IsExitKey(uint16_t key) {
  return KeySetHas(*g_keySets.exitKeys, static_cast<uint8_t>(key >> 8));
}
bool IsExitChar(uint16_t key) {
  return KeySetHas(*g_keySets.exitChars, static_cast<uint8_t>(key & 0xFF));
}

}  // namespace ui
