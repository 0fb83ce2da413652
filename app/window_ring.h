#pragma once
// The ring of open texts. Every open text is an EditWindow owned by one
// RingNode; the nodes form a circular doubly linked list of which one is
// current: the text the main screen shows and every Edit, Pattern and File
// command acts on. A new node goes right after the current one and becomes
// current. While the command loop runs the ring is never empty: closing the
// last window clears it instead.
#include <cstdint>

#include "editor/text_buffer.h"

namespace app {

struct RingNode {
  editor::EditWindow* text;  // owned by the node
  RingNode* next;            // the node itself when it is alone
  RingNode* previous;
};

struct WindowRing {
  RingNode* current = nullptr;
};

// The current node's text; null for an empty ring.
editor::EditWindow* CurrentText(const WindowRing& ring);
// True when the ring holds exactly one node.
bool SingleWindow(const WindowRing& ring);

// A new empty text after the current node, made current; it may grow to
// editor::kMaxCapacity lines, and its line table starts with room for
// `firstSize` (the row limit of the settings, see editor::CreateText).
// With `named` it is called "Noname.TEX" (it stays without a name when that
// string cannot be allocated); otherwise the caller names it. When memory
// is short, "Not enough memory." is reported and nothing is created.
bool NewWindow(WindowRing& ring, uint16_t firstSize, bool named);

// Destroys the current text and its node without a question, even the last
// one; the following node becomes current.
void RemoveCurrent(WindowRing& ring);

// F4: asks about unsaved changes, then removes the current window and makes
// the following one current (1). The last window is cleared instead (0), as
// is a cancelled question (0, nothing changed).
uint8_t CloseCurrent(WindowRing& ring);

// F5 and F6; with a single window they beep.
void NextWindow(WindowRing& ring);
void PreviousWindow(WindowRing& ring);

// Destroys every node; the ring is empty afterwards.
void FreeRing(WindowRing& ring);

// The question that protects unsaved changes, main set resource 1, asked
// while the text is marked modified: Save and Save as save it (and ask
// again when it is still modified), Throw away gives the changes up. 1 to
// go on, 0 when the user cancelled with Esc or the question could not be
// shown ("Not enough memory." is reported then).
uint8_t AskToSave(editor::EditWindow& text);

// The question dialog's buttons, the one byte of its data record.
enum UnsavedAnswer : uint8_t {
  kAnswerSave = 0,
  kAnswerSaveAs = 1,
  kAnswerThrowAway = 2,
};
inline constexpr uint16_t kUnsavedQuestionResource = 1;

}  // namespace app
