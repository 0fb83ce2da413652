/*
 * Turns a file name, line and column into a current window with its cursor there. Waiting requests
 * are taken one by one; the host name of each becomes a full DOS name, which is looked for among
 * the ring's open texts before a new window is loaded. What passes between the steps is the ring's
 * current node: it shows the file on success and is the old node again after a failed load.
 */
#include "app/go_to_place.h"

#include <algorithm>

#include "app/file_commands.h"
#include "editor/text_buffer.h"
#include "host/remote_requests.h"
#include "ui/controls/path_ops.h"
#include "ui/message_box.h"

namespace app {
namespace {

// The node whose text is the file `full` names, or null.
RingNode* NodeOfFile(const WindowRing& ring, const char* full) {
  RingNode* node = ring.current;
  if (node == nullptr) return nullptr;
  do {
    if (node->text->fileName != nullptr) {
      char name[host::kDosPathSize];
      FullName(node->text->fileName, name);
      if (SameNameIgnoringCase(name, full)) return node;
    }
    node = node->next;
  } while (node != ring.current);
  return nullptr;
}

uint16_t ColumnFrom(uint32_t column) {
  // Turns a column counted from 1 into one counted from 0. The limit is applied in 32 bits before
  // the narrowing: column 70000 would otherwise wrap to 4463.
  return static_cast<uint16_t>(std::min<uint32_t>(column - 1, editor::kMaxLineLength));
}

void GoToRequestedPlace(WindowRing& ring, const host::GoToRequest& request, uint16_t rows,
                        uint16_t capacity) {
  char dosName[host::kDosPathSize];
  // The socket took only names that fit.
  if (!host::DosPathFromHost(request.file.c_str(), dosName, sizeof dosName)) return;
  char full[host::kDosPathSize];
  FullName(dosName, full);
  const editor::EditWindow* const before = CurrentText(ring);
  if (!MakeFileCurrent(ring, full, capacity)) return;
  editor::EditWindow& text = *CurrentText(ring);
  const auto last = static_cast<uint32_t>(text.lineCount);
  const uint32_t line = std::min(request.line, last) - 1;
  const bool inView = &text == before && line >= text.topLine && line < text.topLine + rows;
  if (!inView) {
    PlaceCursor(text, request.line, ColumnFrom(request.column), rows);
    return;
  }
  text.cursor() = editor::TextPosition{ColumnFrom(request.column), static_cast<uint16_t>(line)};
}

}  // namespace

void FullName(const char* name, char (&full)[host::kDosPathSize]) {
  ui::CopyPath(full, name);
  ui::ResolvePath(full, name);
}

bool MakeFileCurrent(WindowRing& ring, const char* file, uint16_t capacity) {
  if (RingNode* open = NodeOfFile(ring, file)) {
    ring.current = open;
    return true;
  }
  RingNode* const before = ring.current;
  if (!NewWindow(ring, capacity, false)) return false;
  if (!NameText(*CurrentText(ring), file)) {
    ui::ReportError(ui::kErrorNoMemory);
  } else if (LoadByName(*CurrentText(ring)) != 0) {
    return true;
  }
  RemoveCurrent(ring);
  // A text that could not be named or loaded loses its window, and whatever node the removal made
  // current gives way to the saved one.
  ring.current = before;
  return false;
}

void PlaceCursor(editor::EditWindow& text, uint32_t line, uint16_t column, uint16_t rows) {
  const auto last = static_cast<uint16_t>(text.lineCount - 1);
  const uint16_t at = line == 0 || line - 1 > last ? last : static_cast<uint16_t>(line - 1);
  text.cursor() = editor::TextPosition{column, at};
  const uint16_t quarter = rows / 4;
  text.topLine = at > quarter ? static_cast<uint16_t>(at - quarter) : 0;
  text.firstColumn = 0;
  text.flags |= editor::kRedrawFlag;
}

void GoToRequestedPlaces(WindowRing& ring, uint16_t rows, uint16_t capacity) {
  host::GoToRequest request;
  while (host::TakeRemoteRequest(request)) GoToRequestedPlace(ring, request, rows, capacity);
}

}  // namespace app
