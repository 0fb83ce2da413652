// Treats arbitrary bytes as an EDIT.RSC and shows every resource of it on
// the headless backend, as the program would: each one opened as a dialog
// and drawn, as a message over the "Ok" row, and as a button row under a
// message. Whatever the set holds, nothing may read or write out of bounds.
// A set that the start-up would take in place of the main set must give
// every resource the part the built-in one plays: a target that finds one
// that does not aborts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "editor/editor_startup.h"
#include "fuzz/input_file.h"
#include "host/dos.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "lang/edition.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/resource_fit.h"
#include "ui/resource_set.h"
#include "ui/ui_startup.h"
#include "ui/windows.h"

namespace {

constexpr uint16_t kOkRow = 20;
constexpr uint16_t kSomeMessage = 21;

// Larger than any data record of the program. Pointer slots and nodes taken
// from the record stay null, as for a dialog whose caller has nothing to
// show; items of those kinds are left undrawn (their callers fill them).
alignas(8) uint8_t g_record[4096];

bool BringUp(host::HeadlessBackend& backend) {
  host::PcInit(backend);
  ui::ResetUiModules();
  if (ui::StartUi() != ui::UiStart::kStarted) return false;
  editor::ResetEditorModules();
  return true;
}

void TakeDown() {
  editor::StopEditorModules();
  ui::ResourceSetInit();
  ui::WinCloseAll();
  ui::StopUi();
  host::PcShutdown();
}

void DrawAsDialog(uint16_t index) {
  ui::Dialog* dialog = ui::DialogOpen(index);
  if (dialog == nullptr) return;
  ui::WinSelect(dialog->window);
  for (uint8_t i = 0; i < ui::DialogItemCount(dialog->root); ++i) {
    const ui::DialogItem item = ui::DialogItemAt(dialog->root, i);
    if ((item.focusFlags & ui::kNodeFromData) != 0 || item.dataSize == ui::kDataPointer) continue;
    ui::DrawDialogItem(dialog->root, g_record, i);
  }
  ui::DialogClose(dialog);
}

// A shown box waits for a key: Esc answers it. A box that is not shown
// leaves the key unread, which the next box takes.
bool ShowAsMessage(host::HeadlessBackend& backend, uint16_t text, uint16_t buttons) {
  if (backend.ScriptDone()) backend.Key(ui::keys::Esc);
  return ui::MessageBoxRes(text, buttons) != ui::kNoMessageBox;
}

bool Opens(uint16_t index) {
  ui::Dialog* dialog = ui::DialogOpen(index);
  if (dialog != nullptr) ui::DialogClose(dialog);
  return dialog != nullptr;
}

enum class Part { kDialog, kMessage, kButtonRow };

// What the program uses each resource of the built-in main set for.
std::vector<Part> BuiltInParts() {
  std::vector<Part> parts;
  const lang::SetImage main = lang::MainSet();
  if (!ui::PushMemorySource(main)) return parts;
  const uint32_t count = (static_cast<uint32_t>(main.bytes[0]) << 24 | main.bytes[1] << 16 |
                          main.bytes[2] << 8 | main.bytes[3]) /
                         4;
  for (uint32_t index = 0; index < count; ++index) {
    const auto resource = static_cast<uint16_t>(index);
    void* root = ui::LoadResource(resource);
    ui::NodeShape shape;
    const bool list = ui::ResourceNodeShape(root, &shape) && shape.list;
    ui::FreeResource(root);
    parts.push_back(!list ? Part::kMessage : Opens(resource) ? Part::kDialog : Part::kButtonRow);
  }
  ui::PopSource();
  return parts;
}

// The set on top was found fit: every resource shows in its part.
void ExpectEveryPartShows(host::HeadlessBackend& backend) {
  const std::vector<Part> parts = BuiltInParts();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    const bool shows = parts[i] == Part::kDialog    ? Opens(index)
                       : parts[i] == Part::kMessage ? ShowAsMessage(backend, index, kOkRow)
                                                    : ShowAsMessage(backend, kSomeMessage, index);
    if (!shows) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::InputFile file(data, size, ".rsc");
  host::HeadlessBackend backend;
  // The count of resources is read from the first four bytes below.
  if (size >= 4 && file.written() && BringUp(backend)) {
    char dosPath[host::kDosPathSize];
    if (host::DosPathFromHost(file.path().c_str(), dosPath, sizeof dosPath) &&
        ui::PushFileSource(dosPath)) {
      if (ui::SetFitsMainSet(lang::MainSet())) ExpectEveryPartShows(backend);
      const uint32_t count =
          (static_cast<uint32_t>(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3]) / 4;
      for (uint32_t index = 0; index < count && index <= 0xFFFF; ++index) {
        const auto resource = static_cast<uint16_t>(index);
        std::fill(std::begin(g_record), std::end(g_record), 0);
        DrawAsDialog(resource);
        ShowAsMessage(backend, resource, kOkRow);
        ShowAsMessage(backend, kSomeMessage, resource);
      }
      ui::PopSource();
    }
  }
  TakeDown();
  return 0;
}
