#pragma once
// The option dialogs of the Previewer, DVI-Driver and MFJob kinds: each
// starts from its initial values, and its answer becomes the extra options
// of the command line.
#include <cstdint>

namespace tools {

#pragma pack(push, 1)
struct PreviewerOptionsRecord {
  int16_t firstPage;
  int16_t lastPage;
  uint8_t orientation;  // 0 to 7
  uint8_t button;       // 0 Ok, 1 Cancel
};
static_assert(sizeof(PreviewerOptionsRecord) == 6);

struct PrinterOptionsRecord {
  uint16_t copies;
  int16_t firstPage;
  int16_t lastPage;
  uint8_t orientation;
  uint8_t button;
};
static_assert(sizeof(PrinterOptionsRecord) == 8);

inline constexpr int kMfJobFieldSize = 21;  // 20 characters
struct MfJobOptionsRecord {
  char font[kMfJobFieldSize];
  char sizes[kMfJobFieldSize];
  char printer[kMfJobFieldSize];
  uint8_t button;
};
static_assert(sizeof(MfJobOptionsRecord) == 3 * 21 + 1);
#pragma pack(pop)

inline constexpr uint8_t kOptionsButtonOk = 0;

// Asks for the kind's options (a tools::ToolKind with a dialog) and puts the
// extra options into `extra` (kExtraOptionsSize bytes). False when the user
// cancelled, or the dialog could not be opened (reported).
bool AskExtraOptions(uint16_t kind, char* extra);

}  // namespace tools
