#include "editor/block_file.h"

#include <cstdio>

#include "editor/editor_state.h"
#include "editor/text_file.h"
#include "host/dos.h"
#include "host/memory.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace editor {
namespace {

BlockFileState g_blockFile;

// The printer device, opened in text mode: every line feed goes out as
// CR LF, so the printer receives CR CR LF between lines.
constexpr char kPrinter[] = "prn";

}  // namespace

void BlockFileInit(FileChooser choose) {
  g_blockFile = BlockFileState{};
  g_blockFile.choose = choose;
}

void BlockFileReset() {
  host::MemFree(g_blockFile.name);
  g_blockFile.name = nullptr;
}

const BlockFileState& BlockFile() {
  return g_blockFile;
}

void ReadBlockFile(EditWindow& window) {
  if (!g_blockFile.choose(&g_blockFile.name, nullptr)) return;
  std::FILE* file = host::DosOpen(g_blockFile.name, "rb");
  if (file == nullptr) {
    ui::ReportError(ui::kErrorFileNotFound);
    return;
  }
  if (!InsertFile(&window, file)) ui::ReportError(ui::kErrorNoMemory);
  std::fclose(file);
  window.flags |= kModifiedFlag | kRedrawFlag;
}

void WriteBlockFile(EditWindow& window) {
  if (!BlockValid(&window)) {
    ui::Beep();
    return;
  }
  if (!g_blockFile.choose(&g_blockFile.name, nullptr)) return;
  const uint8_t result = WriteBlockToFile(&window, g_blockFile.name);
  if (result != 0) ui::ReportError(result);
}

void PrintBlock(EditWindow& window) {
  if (!BlockValid(&window)) {
    ui::Beep();
    return;
  }
  std::FILE* printer = host::DosOpen(kPrinter, "w");
  if (printer == nullptr) {
    ui::ReportError(ui::kErrorCannotCreate);
    return;
  }
  // The printer's stream closes only when lpr has taken everything: a print
  // that lpr refused fails there.
  const bool written = WriteBlock(&window, printer);
  if (std::fclose(printer) != 0 || !written) ui::ReportError(ui::kErrorCannotCreate);
}

}  // namespace editor
