#pragma once
// PatternTable: the user's text patterns, up to 20 named template files,
// kept in Settings and in the configuration file. Slots below the count are
// in use, in the order they were defined; name i and path i belong together.
#include <cstdint>

namespace app {

inline constexpr int kMaxPatterns = 20;
inline constexpr int kPatternNameSize = 21;   // 20 characters and the terminator
inline constexpr int kPatternPathSize = 140;  // 139 characters and the terminator

#pragma pack(push, 1)
struct PatternTable {
  uint8_t count;  // 0 to kMaxPatterns
  char names[kMaxPatterns][kPatternNameSize];
  char paths[kMaxPatterns][kPatternPathSize];
};
#pragma pack(pop)
static_assert(sizeof(PatternTable) == 1 + 20 * 21 + 20 * 140);

}  // namespace app
