#pragma once
// ToolTable and ToolEntry: the entries of the TeX menu, up to 20, kept in
// Settings and in the configuration file. Entry i is item i of the TeX
// pull-down and command 1024 + i.
#include <cstdint>

namespace tools {

inline constexpr int kMaxToolEntries = 20;
inline constexpr int kToolNameSize = 21;      // 20 characters; '~' marks the hot letter
inline constexpr int kToolProgramSize = 140;  // 139 characters
inline constexpr int kToolOptionsSize = 128;  // 127 characters; "%1" stands for the file name

// ToolEntry::flags, bits 0 to 3: the kind.
inline constexpr uint16_t kToolKindMask = 0x000F;
enum ToolKind : uint16_t {
  kToolSeparator = 0,  // also label lines; shown disabled
  kToolTeX = 1,
  kToolPreviewer = 2,
  kToolDviDriver = 3,
  kToolMfJob = 4,
  kToolEditor = 5,
  kToolOther = 6,
};
// The other flag bits.
inline constexpr uint16_t kToolAutoSave = 0x0010;          // save a modified text before the run
inline constexpr uint16_t kToolWithExtension = 0x0020;     // pass the file name with its extension
inline constexpr uint16_t kToolNoTexEnvironment = 0x0040;  // inherit the program's environment
inline constexpr uint16_t kToolCloseOnExit = 0x0080;
inline constexpr uint16_t kToolStartModeMask = 0x0300;  // 0 standard, 1 fullscreen, 2 window
inline constexpr int kToolStartModeShift = 8;
inline constexpr uint16_t kToolWindowSizeMask = 0x0C00;  // 0 normal, 1 maximize, 2 minimize
inline constexpr int kToolWindowSizeShift = 10;

#pragma pack(push, 1)
struct ToolEntry {
  char name[kToolNameSize];
  char program[kToolProgramSize];
  char options[kToolOptionsSize];
  uint16_t hotKey;  // key code; 0 = none, 256 and more an extended key
  uint16_t flags;
};
static_assert(sizeof(ToolEntry) == 21 + 140 + 128 + 2 + 2);

struct ToolTable {
  uint8_t count;  // 0 to kMaxToolEntries
  ToolEntry entries[kMaxToolEntries];
};
#pragma pack(pop)
static_assert(sizeof(ToolTable) == 1 + 20 * sizeof(ToolEntry));

inline constexpr uint16_t ToolKindOf(uint16_t flags) {
  return flags & kToolKindMask;
}

// The ten entries of the TeX menu a missing configuration leaves in place;
// the unused slots are zero.
void SetBuiltInToolTable(ToolTable& table);

}  // namespace tools
