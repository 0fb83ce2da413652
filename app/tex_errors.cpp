#include "app/tex_errors.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/go_to_place.h"
#include "host/cp437.h"
#include "host/utf8.h"
#include "lang/edition.h"
#include "tools/bib_index_logs.h"
#include "tools/tex_log.h"
#include "ui/char_convert.h"
#include "ui/controls/path_ops.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint16_t kOkButtonRow = 0;  // in the editor set
// The box is the text and 4 cells wider; it must fit the narrowest screen.
constexpr std::size_t kShownTextLength = 72;
constexpr std::size_t kLogPiece = 16384;

// The log's text in code page 437: UTF-8 is decoded where it is valid (a
// character the code page lacks becomes '?'), other bytes stay as they are.
void ToCodePage(const char* text, char* out, std::size_t room) {
  std::size_t used = 0;
  const std::string_view rest(text);
  for (std::size_t i = 0; i < rest.size() && used + 1 < room;) {
    const auto byte = static_cast<uint8_t>(rest[i]);
    if (byte < 0x80) {
      out[used++] = static_cast<char>(byte);
      ++i;
      continue;
    }
    const host::Utf8Scan scan = host::ScanUtf8(rest.substr(i));
    if (scan.status != host::Utf8Scan::Status::Complete) {
      out[used++] = static_cast<char>(byte);
      ++i;
      continue;
    }
    const int mapped = host::UnicodeToCp437(scan.character);
    out[used++] = mapped < 0 ? '?' : static_cast<char>(mapped);
    i += scan.length;
  }
  out[used] = '\0';
}

struct Collector {
  TexErrorList* list;
  const char* texFile;  // full DOS name: the log's names are relative to its directory
};

void Collect(void* context, const tools::TexLogError& error, bool warning) {
  const Collector& collector = *static_cast<Collector*>(context);
  TexErrorList& list = *collector.list;
  uint32_t& total = warning ? list.warningTotal : list.errorTotal;
  if (total < UINT32_MAX) ++total;
  uint8_t& count = warning ? list.warningCount : list.count;
  if (count >= (warning ? kMaxTexWarnings : kMaxTexErrors)) return;
  TexErrorEntry& entry = (warning ? list.warnings : list.entries)[count++];
  entry.file[0] = '\0';
  char dosName[host::kDosPathSize];
  if (error.file[0] != '\0' && host::DosPathFromHost(error.file, dosName, sizeof dosName)) {
    ui::CopyPath(entry.file, collector.texFile);
    ui::ResolvePath(entry.file, dosName);
  }
  entry.line = static_cast<uint16_t>(error.line > UINT16_MAX ? UINT16_MAX : error.line);
  ToCodePage(error.message, entry.message, sizeof entry.message);
}

void CollectError(void* context, const tools::TexLogError& error) {
  Collect(context, error, false);
}
void CollectWarning(void* context, const tools::TexLogError& error) {
  Collect(context, error, true);
}

// The transcripts are small; a huge one is not BibTeX's or MakeIndex's.
constexpr std::size_t kMaxTranscript = 1 << 20;

// Reads the transcript with `extension` beside `full` through `read`.
void ReadTranscript(const char* full, const char* extension, Collector& collector,
                    void (*read)(std::string_view, const char*, tools::ToolLogSink, void*)) {
  char name[host::kDosPathSize];
  ui::CopyPath(name, full);
  ui::SplitExtension(name, nullptr);
  ui::AddExtension(name, extension);
  std::FILE* file = host::DosOpen(name, "rb");
  if (file == nullptr) return;
  std::string text;
  char piece[kLogPiece];
  for (std::size_t got;
       text.size() < kMaxTranscript && (got = std::fread(piece, 1, sizeof piece, file)) > 0;) {
    text.append(piece, got);
  }
  std::fclose(file);
  const char* slash = std::strrchr(name, '\\');
  read(text, slash != nullptr ? slash + 1 : name, Collect, &collector);
}

// Appends as much of `part` as the text has room for.
void Append(char (&text)[kShownTextLength + 1], const char* part) {
  std::size_t used = std::strlen(text);
  while (*part != '\0' && used < kShownTextLength) text[used++] = *part++;
  text[used] = '\0';
}

// The text with the Ok button; a beep when the box cannot be shown.
void ShowBox(const char* text) {
  if (!ui::PushMemorySource(lang::EditorSet())) {
    ui::Beep();
    return;
  }
  void* buttons = ui::LoadResource(kOkButtonRow);
  const uint8_t answer = buttons != nullptr ? ui::MessageBox(text, buttons) : ui::kNoMessageBox;
  ui::FreeResource(buttons);
  ui::PopSource();
  if (answer == ui::kNoMessageBox) ui::Beep();
}

}  // namespace

void ReadTexErrors(TexErrorList& list, const char* texFile) {
  list.count = 0;
  list.next = 0;
  list.read = true;
  list.warningCount = 0;
  list.errorTotal = 0;
  list.warningTotal = 0;
  list.rerun = false;
  if (texFile == nullptr) return;
  char full[host::kDosPathSize];
  FullName(texFile, full);
  Collector collector{&list, full};
  char logName[host::kDosPathSize];
  ui::CopyPath(logName, full);
  ui::SplitExtension(logName, nullptr);
  ui::AddExtension(logName, "LOG");
  if (std::FILE* log = host::DosOpen(logName, "rb")) {
    tools::TexLogReader reader(CollectError, &collector, CollectWarning);
    char piece[kLogPiece];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, log)) > 0;) {
      reader.Feed(piece, got);
    }
    reader.Finish();
    std::fclose(log);
    list.rerun = reader.RerunNeeded();
  }
  // In the case the tools write them, for the list to show.
  ReadTranscript(full, "blg", collector, tools::ReadBibTexLog);
  ReadTranscript(full, "ilg", collector, tools::ReadMakeIndexLog);
}

const TexErrorEntry* GoToNextTexError(TexErrorList& list, WindowRing& ring, const char* mainFile,
                                      uint16_t capacity) {
  if (!list.read) {
    const editor::EditWindow* current = CurrentText(ring);
    ReadTexErrors(list, mainFile != nullptr ? mainFile : current->fileName);
  }
  if (list.next >= list.count) {
    list.next = 0;
    ui::Beep();
    ShowBox(lang::Texts().noMoreErrors);
    return nullptr;
  }
  const TexErrorEntry& entry = list.entries[list.next++];
  return GoToTexEntry(entry, ring, capacity) ? &entry : nullptr;
}

bool GoToTexEntry(const TexErrorEntry& entry, WindowRing& ring, uint16_t capacity) {
  if (entry.file[0] == '\0') return true;
  // All texts share one screen window, so the text that was shown knows
  // the rows a newly loaded one will have.
  const uint16_t rows = CurrentText(ring)->height;
  if (!MakeFileCurrent(ring, entry.file, capacity)) return false;
  PlaceCursor(*CurrentText(ring), entry.line, 0, rows);
  return true;
}

void ShowTexError(const TexErrorEntry& entry) {
  char text[kShownTextLength + 1] = "";
  if (entry.file[0] != '\0') {
    const char* slash = std::strrchr(entry.file, '\\');
    Append(text, slash != nullptr ? slash + 1 : entry.file);
    Append(text, ":");
    if (entry.line != 0) {
      char digits[12];
      Append(text, ui::UnsignedToText(entry.line, digits, 10));
      Append(text, ":");
    }
    Append(text, " ");
  }
  Append(text, entry.message);
  ShowBox(text);
}

}  // namespace app
