/*
 * Checks the 256-bit key sets: their starting members, how members map to bits, and the exit tests
 * that look a key code up in them. The sets are shared state, created before each test and freed
 * after it, so a test may change them without affecting the next. One test makes the allocation
 * fail and then starts over.
 */
#include "ui/key_sets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/memory.h"

namespace ui {
namespace {

class KeySetsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(InitKeySets()); }
  void TearDown() override {
    // Comes first so that a test which stopped early does not leave allocations failing for the
    // next one.
    host::MemFailAt(0);
    FreeKeySets();
  }
};

TEST_F(KeySetsTest, FiveSetsStartWithTheirMembers) {
  struct Case {
    const char* name;
    KeySet* set;
    std::function<bool(int)> member;
  };
  const KeySetState& sets = KeySets();
  const Case cases[] = {
      {"exit characters", sets.exitChars, [](int) { return false; }},
      {"exit keys", sets.exitKeys,
       [](int n) { return n == 0x0A || n == 0x0D || n == 0x1B || n == 0xFF; }},
      {"word separators", sets.wordSeparators,
       [](int n) {
         // The ASCII punctuation and the space: everything from 32 to 126 except digits and
         // letters.
         return (n >= 32 && n <= 47) || (n >= 58 && n <= 64) || (n >= 91 && n <= 96) ||
                (n >= 123 && n <= 126);
       }},
      {"allowed characters", sets.allowedChars, [](int) { return true; }},
      {"digits", sets.digits, [](int n) { return n >= '0' && n <= '9'; }},
  };
  for (const Case& c : cases) {
    for (int n = 0; n < 256; ++n) {
      EXPECT_EQ(KeySetHas(*c.set, static_cast<uint8_t>(n)), c.member(n)) << c.name << " " << n;
    }
  }
}

TEST_F(KeySetsTest, MemberNIsBitNMod8OfByteNDiv8) {
  KeySet set;
  KeySetClear(set);
  // 0 and 7 give 0x01 and 0x80 in byte 0, together 0x81; 8 is bit 0 of byte 1, and 255 is bit 7 of
  // byte 31.
  for (uint8_t n : {0, 7, 8, 255}) KeySetAdd(set, n);
  EXPECT_EQ(set.bits[0], 0x81);
  EXPECT_EQ(set.bits[1], 0x01);
  EXPECT_EQ(set.bits[31], 0x80);
  KeySetRemove(set, 7);
  KeySetRemove(set, 9);  // not a member: nothing changes
  EXPECT_EQ(set.bits[0], 0x01);
  EXPECT_EQ(set.bits[1], 0x01);
  // Toggling takes 255 out and puts 254 in, so byte 31 goes from 0x80 to 0x40.
  KeySetToggle(set, 255);
  KeySetToggle(set, 254);
  EXPECT_EQ(set.bits[31], 0x40);
  EXPECT_TRUE(KeySetHas(set, 254));
  EXPECT_FALSE(KeySetHas(set, 255));
}

TEST_F(KeySetsTest, FillClearAndCopyCoverAll256) {
  KeySet a;
  KeySet b;
  KeySetFill(a);
  KeySetClear(b);
  for (int n = 0; n < 256; ++n) {
    EXPECT_TRUE(KeySetHas(a, static_cast<uint8_t>(n)));
    EXPECT_FALSE(KeySetHas(b, static_cast<uint8_t>(n)));
  }
  // With one member missing, the copy differs from both a full and an empty set.
  KeySetRemove(a, 100);
  KeySetCopy(b, a);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(KeySetsTest, ExitTestsLookAtTheirOwnByteOfTheKey) {
  // IsExitKey looks up the high byte and IsExitChar the low one, so 0x1E01 is an exit character
  // and 0x0100 is not.
  KeySetAdd(*KeySets().exitChars, 0x01);
  EXPECT_TRUE(IsExitKey(0x1B00));
  EXPECT_TRUE(IsExitKey(0xFF42));
  EXPECT_FALSE(IsExitKey(0x011B));  // Esc as the BIOS gives it: high byte 0x01
  EXPECT_TRUE(IsExitChar(0x0001));
  EXPECT_TRUE(IsExitChar(0x1E01));
  EXPECT_FALSE(IsExitChar(0x0100));
}

TEST_F(KeySetsTest, ShortMemoryFailsAndAFreshInitStartsOver) {
  // Marks the old set, so that its absence at the end proves the new one started empty.
  KeySetAdd(*KeySets().exitChars, 'x');
  host::MemFailAt(1);
  EXPECT_FALSE(InitKeySets());
  EXPECT_EQ(KeySets().exitKeys, nullptr);
  EXPECT_EQ(KeySets().digits, nullptr);
  host::MemFailAt(0);
  ASSERT_TRUE(InitKeySets());
  EXPECT_FALSE(KeySetHas(*KeySets().exitChars, 'x'));
}

}  // namespace
}  // namespace ui
