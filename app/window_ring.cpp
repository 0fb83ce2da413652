/*
 * Keeps the open texts in a circular list and moves, adds and removes its current node. NewWindow
 * allocates everything before it links, and RemoveCurrent is the one place that unlinks and frees
 * a node; CloseCurrent and FreeRing both go through it. Of these two only CloseCurrent calls
 * AskToSave first.
 */
#include "app/window_ring.h"

#include "app/file_commands.h"
#include "editor/undo.h"
#include "host/memory.h"
#include "lang/edition.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"

namespace app {

editor::EditWindow* CurrentText(const WindowRing& ring) {
  return ring.current != nullptr ? ring.current->text : nullptr;
}

bool SingleWindow(const WindowRing& ring) {
  return ring.current != nullptr && ring.current->next == ring.current;
}

bool NewWindow(WindowRing& ring, uint16_t firstSize, bool named) {
  auto* node = static_cast<RingNode*>(host::MemAlloc(sizeof(RingNode)));
  editor::EditWindow* text =
      node != nullptr ? editor::CreateText(editor::kMaxCapacity, firstSize) : nullptr;
  // One test covers both failures, since `text` is also null without a node. The ring has not been
  // touched yet.
  if (text == nullptr) {
    host::MemFree(node);
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  // Without memory for the name the text stays unnamed, which counts as
  // Noname.TEX all the same.
  if (named) static_cast<void>(NameText(*text, lang::Texts().newTextName));
  editor::KeepHistory(*text);
  node->text = text;
  if (ring.current == nullptr) {
    node->next = node;
    node->previous = node;
  } else {
    // The old neighbour must be reached through ring.current->next before that link is
    // overwritten. With a single node A, A is its own neighbour, and both its links end up at the
    // new node.
    node->previous = ring.current;
    node->next = ring.current->next;
    ring.current->next->previous = node;
    ring.current->next = node;
  }
  ring.current = node;
  return true;
}

void RemoveCurrent(WindowRing& ring) {
  RingNode* node = ring.current;
  if (node == nullptr) return;
  editor::ClearText(node->text, true);
  if (node->next == node) {
    ring.current = nullptr;
  } else {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    // The ring moves on before the node is freed, so `current` never points at released memory.
    ring.current = node->next;
  }
  host::MemFree(node);
}

uint8_t CloseCurrent(WindowRing& ring) {
  editor::EditWindow* text = CurrentText(ring);
  if (text == nullptr) return 0;
  if (SingleWindow(ring)) {
    ClearWindow(*text);
    return 0;
  }
  if (AskToSave(*text) == 0) return 0;
  RemoveCurrent(ring);
  return 1;
}

void NextWindow(WindowRing& ring) {
  if (ring.current == nullptr || SingleWindow(ring)) {
    ui::Beep();
    return;
  }
  ring.current = ring.current->next;
}

void PreviousWindow(WindowRing& ring) {
  if (ring.current == nullptr || SingleWindow(ring)) {
    ui::Beep();
    return;
  }
  ring.current = ring.current->previous;
}

// Unsaved changes are dropped without a question; each pass removes one node until `current` is
// null.
void FreeRing(WindowRing& ring) {
  while (ring.current != nullptr) RemoveCurrent(ring);
}

uint8_t AskToSave(editor::EditWindow& text) {
  // The modified flag decides, not a result of SaveFile: while it stays set the question comes
  // back, with Save preset again.
  while ((text.flags & editor::kModifiedFlag) != 0) {
    uint8_t answer = kAnswerSave;
    const uint16_t key = ui::RunModalDialog(kUnsavedQuestionResource, &answer);
    if (key == ui::keys::Esc) return 0;
    if (answer == kAnswerThrowAway) return 1;
    SaveFile(text, answer == kAnswerSaveAs);
  }
  return 1;
}

}  // namespace app
