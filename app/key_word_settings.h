#pragma once
// KeyWordSettings: how the key word search runs its scan program and where
// it finds the names of the matching texts.
#include <cstdint>

namespace app {

inline constexpr int kScanProgramSize = 140;
inline constexpr int kScanParametersSize = 141;  // 140 characters
inline constexpr int kScanFilesSize = 140;
inline constexpr int kResultFileSize = 140;

// KeyWordSettings::showMode
enum ShowMode : uint8_t {
  kShowInEditor = 0,
  kShowInPreviewer = 1,
};

#pragma pack(push, 1)
struct KeyWordSettings {
  char scanProgram[kScanProgramSize];
  // The scan program's arguments: "%1" the key word, "%2" the files to scan,
  // "%3" the result file.
  char parameters[kScanParametersSize];
  char filesToScan[kScanFilesSize];
  char resultFile[kResultFileSize];
  uint8_t showMode;
};
#pragma pack(pop)
static_assert(sizeof(KeyWordSettings) == 140 + 141 + 140 + 140 + 1);

}  // namespace app
