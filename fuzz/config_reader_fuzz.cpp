// Feeds arbitrary bytes to the configuration reader as the contents of a
// configuration file, checks that every table and string stays within its
// field, and writes the result back out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/config_file.h"
#include "app/settings.h"

namespace {

// The search is bounded by `room`, so a missing terminator aborts instead of reading on into the
// next field. With a room of 4, at most 3 characters pass.
void CheckTerminated(const char* field, size_t room) {
  if (std::memchr(field, '\0', room) == nullptr) std::abort();
}

// The counts are checked first because they bound the loops that index the tables below.
void CheckFields(const app::Settings& s) {
  if (s.patterns.count > app::kMaxPatterns || s.tools.count > app::kMaxToolEntries) std::abort();
  for (int i = 0; i < s.patterns.count; ++i) {
    CheckTerminated(s.patterns.names[i], app::kPatternNameSize);
    CheckTerminated(s.patterns.paths[i], app::kPatternPathSize);
  }
  for (int i = 0; i < s.tools.count; ++i) {
    const app::ToolEntry& entry = s.tools.entries[i];
    CheckTerminated(entry.name, app::kToolNameSize);
    CheckTerminated(entry.program, app::kToolProgramSize);
    CheckTerminated(entry.options, app::kToolOptionsSize);
  }
  const app::KeyWordSettings& k = s.keyWords;
  CheckTerminated(k.scanProgram, app::kScanProgramSize);
  CheckTerminated(k.parameters, app::kScanParametersSize);
  CheckTerminated(k.filesToScan, app::kScanFilesSize);
  CheckTerminated(k.resultFile, app::kResultFileSize);
  const app::EditorOptions& o = s.editor;
  CheckTerminated(o.environmentFile, app::kOptionsPathSize);
  CheckTerminated(o.macroFile, app::kOptionsPathSize);
  CheckTerminated(o.defaultMask, app::kOptionsPathSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::Settings* settings = app::NewSettings();
  if (settings == nullptr) return 0;
  std::FILE* file = std::tmpfile();
  // An empty input skips the write, whose data pointer may be null, and still runs the reader on
  // an empty file.
  if (file != nullptr && (size == 0 || std::fwrite(data, 1, size, file) == size)) {
    // The stream stands behind the bytes just written, and switching from writing to reading needs
    // a repositioning in between.
    std::rewind(file);
    app::ConfigReader reader{file, false};
    app::ReadConfigSections(*settings, reader);
    CheckFields(*settings);
    std::FILE* out = std::tmpfile();
    if (out != nullptr) {
      // Settings that passed the field checks must also be writable, so a failed write counts as a
      // finding; failing to get a temporary file does not.
      if (!app::WriteConfigSections(*settings, out)) std::abort();
      std::fclose(out);
    }
  }
  // Closed out here because the file may be open even when filling it fell short.
  if (file != nullptr) std::fclose(file);
  app::FreeSettings(settings);
  return 0;
}
