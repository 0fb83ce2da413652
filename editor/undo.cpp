#include "editor/undo.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host/memory.h"
#include "host/pc.h"
#include "ui/message_box.h"
#include "ui/screen.h"

namespace editor {

// One step: a log of the changes that lead from the state it was recorded
// in back to the state before. Applying the log walks it from its end, so
// the records are written payload first and header last.
struct Step {
  Step* previous;
  Step* next;
  uint8_t* log;
  std::size_t used;
  std::size_t capacity;
  // The positions and the state the text has once the log is applied, and
  // the positions it had when the step was recorded, which applying the
  // log the other way brings back.
  TextPosition target[kPositionCount];
  uint32_t targetState;
  TextPosition source[kPositionCount];
};

namespace {

enum OpKind : uint8_t {
  kLineChanged,    // payload: the line's old characters
  kLinesInserted,  // a = at, b = n; no payload
  kLinesRemoved,   // a = at, b = n; payload: per line its length, then its characters
  kLinesRotated,   // a = first, b = middle, c = last; no payload
};

struct OpHeader {
  uint32_t payload;  // bytes, always even, so characters stay aligned
  uint16_t a;
  uint16_t b;
  uint16_t c;
  uint8_t kind;
};
static_assert(sizeof(OpHeader) % alignof(TextChar) == 0);

// The lines a step has recorded since its last change of the line table: a
// change of one of them need not be recorded again, since the older record
// takes the line back further. Those few remembered cover a typed run.
constexpr int kRecentLines = 8;

}  // namespace

struct UndoHistory {
  EditWindow* window = nullptr;  // whose history this is
  // Oldest first. Steps up to `current` are undone by their logs; those
  // after it are redone by theirs.
  Step* first = nullptr;
  Step* last = nullptr;
  Step* current = nullptr;
  Step* open = nullptr;  // being recorded: a command's step, or the log an undo writes
  bool replaying = false;
  bool lost = false;  // a record could not be kept: the history went, the step is not kept
  StepKind openKind = StepKind::kCommand;
  uint32_t openGroup = 0;
  TextPosition runEnd{};
  uint32_t lastTick = 0;
  bool pendingValid = false;
  StepKind pendingKind = StepKind::kCommand;
  uint32_t pendingGroup = 0;
  TextPosition pending[kPositionCount]{};
  // Every state the text passes through has a number; the saved one is the
  // state of its file.
  uint32_t currentState = 1;
  uint32_t savedState = 1;
  uint32_t nextState = 1;
  std::size_t bytes = 0;
  uint16_t recent[kRecentLines]{};
  int recentCount = 0;
  int recentNext = 0;
  uint16_t coveredFrom = 0;  // lines inserted since the last change of the table
  uint16_t coveredTo = 0;
};

namespace {

UndoHistory* g_open = nullptr;  // the history whose command step is open
StepGroupSource g_groupSource = nullptr;

uint32_t CurrentGroup() {
  return g_groupSource != nullptr ? g_groupSource() : 0;
}

std::size_t StepBytes(const Step* step) {
  return sizeof(Step) + step->capacity;
}

void ReleaseStep(Step* step) {
  if (step == nullptr) return;
  host::MemFree(step->log);
  host::MemFree(step);
}

Step* NewStep(const EditWindow& window, uint32_t state) {
  void* memory = host::MemAlloc(sizeof(Step));
  if (memory == nullptr) return nullptr;
  auto* step = new (memory) Step{};
  std::copy_n(window.positions, kPositionCount, step->target);
  step->targetState = state;
  return step;
}

void Unlink(UndoHistory& h, Step* step) {
  (step->previous != nullptr ? step->previous->next : h.first) = step->next;
  (step->next != nullptr ? step->next->previous : h.last) = step->previous;
  if (h.current == step) h.current = step->previous;
  h.bytes -= StepBytes(step);
  ReleaseStep(step);
}

// Every step after `step` (all of them for null) goes.
void DropAfter(UndoHistory& h, Step* step) {
  Step* next = step != nullptr ? step->next : h.first;
  while (next != nullptr) {
    Step* after = next->next;
    Unlink(h, next);
    next = after;
  }
}

void Append(UndoHistory& h, Step* step) {
  step->previous = h.last;
  step->next = nullptr;
  (h.last != nullptr ? h.last->next : h.first) = step;
  h.last = step;
  h.bytes += StepBytes(step);
}

// The oldest undo steps go first, then the redo steps furthest away; the
// step next in line either way stays.
void Trim(UndoHistory& h) {
  while (h.bytes > kUndoMemoryLimit) {
    if (h.current != nullptr && h.first != h.current) {
      Unlink(h, h.first);
      continue;
    }
    const Step* nearest = h.current != nullptr ? h.current->next : h.first;
    if (h.last != nullptr && h.last != nearest && h.last != h.current) {
      Unlink(h, h.last);
      continue;
    }
    break;
  }
}

// A log grown by doubling is cut to its size once complete.
void Shrink(Step* step) {
  if (step->capacity - step->used < 64) return;
  auto* log = static_cast<uint8_t*>(host::MemAlloc(step->used));
  if (log == nullptr) return;
  std::memcpy(log, step->log, step->used);
  host::MemFree(step->log);
  step->log = log;
  step->capacity = step->used;
}

void ForgetRecent(UndoHistory& h) {
  h.recentCount = 0;
  h.recentNext = 0;
  h.coveredFrom = 0;
  h.coveredTo = 0;
}

bool Covered(const UndoHistory& h, uint16_t line) {
  if (line >= h.coveredFrom && line < h.coveredTo) return true;
  return std::find(h.recent, h.recent + h.recentCount, line) != h.recent + h.recentCount;
}

void Cover(UndoHistory& h, uint16_t line) {
  h.recent[h.recentNext] = line;
  h.recentNext = (h.recentNext + 1) % kRecentLines;
  h.recentCount = std::min(h.recentCount + 1, kRecentLines);
}

void CloseStep(UndoHistory& h) {
  if (g_open == &h) g_open = nullptr;
  const TextPosition* positionsAtClose = h.window->positions;
  Step* step = h.open;
  h.open = nullptr;
  h.pendingValid = false;
  if (h.lost) {
    h.lost = false;
    h.currentState = ++h.nextState;
    return;
  }
  if (step == nullptr) return;
  if (step->used == 0) {
    ReleaseStep(step);
    return;
  }
  std::copy_n(positionsAtClose, kPositionCount, step->source);
  Shrink(step);
  DropAfter(h, h.current);
  Append(h, step);
  h.current = step;
  h.currentState = ++h.nextState;
  Trim(h);
}

// A record could not be had. While a command records, the history cannot
// take this change back, so every step goes; the change itself goes on.
void Lose(UndoHistory& h) {
  h.lost = true;
  if (h.replaying) return;
  ReleaseStep(h.open);
  h.open = nullptr;
  DropAfter(h, nullptr);
}

// The step that records the change about to happen; null when none is kept.
Step* Recording(EditWindow* window) {
  UndoHistory& h = *window->history;
  if (h.lost) return nullptr;
  if (h.open != nullptr) return h.open;
  if (g_open != nullptr && g_open != &h) CloseStep(*g_open);
  Step* step = NewStep(*window, h.currentState);
  if (step == nullptr) {
    g_open = &h;
    Lose(h);
    return nullptr;
  }
  if (h.pendingValid) std::copy_n(h.pending, kPositionCount, step->target);
  h.openKind = h.pendingValid ? h.pendingKind : StepKind::kCommand;
  h.openGroup = h.pendingValid ? h.pendingGroup : 0;
  h.open = step;
  g_open = &h;
  ForgetRecent(h);
  return step;
}

// Room for `bytes` more at the end of the log; null when memory is short.
uint8_t* Room(Step* step, std::size_t bytes) {
  if (step->capacity - step->used < bytes) {
    const std::size_t capacity = std::max(step->used + bytes, 2 * step->capacity + 64);
    auto* log = static_cast<uint8_t*>(host::MemAlloc(capacity));
    if (log == nullptr) return nullptr;
    if (step->used > 0) std::memcpy(log, step->log, step->used);
    host::MemFree(step->log);
    step->log = log;
    step->capacity = capacity;
  }
  return step->log + step->used;
}

// Writes an op whose payload of `payload` bytes `fill` writes.
template <typename Fill>
void Record(EditWindow* window, OpHeader header, Fill fill) {
  Step* step = Recording(window);
  if (step == nullptr) return;
  uint8_t* at = Room(step, header.payload + sizeof header);
  if (at == nullptr) {
    Lose(*window->history);
    return;
  }
  fill(at);
  std::memcpy(at + header.payload, &header, sizeof header);
  step->used += header.payload + sizeof header;
}

uint8_t* PutLine(uint8_t* at, const LineRecord& line) {
  if (line.length > 0) std::memcpy(at, line.text, line.length * sizeof(TextChar));
  return at + line.length * sizeof(TextChar);
}

LineRecord LineAt(const uint8_t* at, uint16_t length) {
  // The log keeps every payload at an even offset of a MemAlloc block.
  auto* text = reinterpret_cast<TextChar*>(const_cast<uint8_t*>(at));
  return LineRecord{length, length > 0 ? text : nullptr};
}

// Applies a log from its end; false when a primitive failed.
bool ApplyLog(EditWindow& window, const Step& step) {
  std::size_t end = step.used;
  while (end > 0) {
    OpHeader header;
    std::memcpy(&header, step.log + end - sizeof header, sizeof header);
    const uint8_t* payload = step.log + end - sizeof header - header.payload;
    end -= sizeof header + header.payload;
    bool applied = true;
    switch (header.kind) {
      case kLineChanged: {
        const LineRecord line =
            LineAt(payload, static_cast<uint16_t>(header.payload / sizeof(TextChar)));
        applied = ReplaceLine(&window, header.a, &line);
        break;
      }
      case kLinesInserted:
        applied = DeleteLines(&window, header.a, header.b);
        break;
      case kLinesRemoved:
        applied = InsertLines(&window, header.a, header.b);
        for (uint16_t i = 0; applied && i < header.b; ++i) {
          uint16_t length;
          std::memcpy(&length, payload, sizeof length);
          payload += sizeof length;
          const LineRecord line = LineAt(payload, length);
          payload += length * sizeof(TextChar);
          applied = ReplaceLine(&window, static_cast<uint16_t>(header.a + i), &line);
        }
        break;
      case kLinesRotated:
        RotateLines(&window, header.a, static_cast<uint16_t>(header.a + (header.c - header.b)),
                    header.c);
        break;
      default:
        applied = false;
    }
    if (!applied) return false;
  }
  return true;
}

void FollowSavedState(EditWindow& window) {
  const UndoHistory& h = *window.history;
  if (h.currentState == h.savedState) {
    window.flags &= static_cast<uint8_t>(~kModifiedFlag);
  } else {
    window.flags |= kModifiedFlag;
  }
  window.flags |= kRedrawFlag;
}

// Applies `step` and puts in its place the log that takes the text back.
void ApplyStep(EditWindow& window, Step* step, bool undo) {
  UndoHistory& h = *window.history;
  Step* back = NewStep(window, h.currentState);
  if (back == nullptr) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  h.open = back;
  h.replaying = true;
  ForgetRecent(h);
  const bool applied = ApplyLog(window, *step);
  h.open = nullptr;
  h.replaying = false;
  if (!applied || h.lost) {
    // The text is partly back; no log holds the way from there, so the
    // history cannot go on.
    h.lost = false;
    ReleaseStep(back);
    DropAfter(h, nullptr);
    h.currentState = ++h.nextState;
    FollowSavedState(window);
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  Shrink(back);
  std::copy_n(step->source, kPositionCount, back->target);
  std::copy_n(step->target, kPositionCount, back->source);
  std::copy_n(step->target, kPositionCount, window.positions);
  h.currentState = step->targetState;
  back->previous = step->previous;
  back->next = step->next;
  (step->previous != nullptr ? step->previous->next : h.first) = back;
  (step->next != nullptr ? step->next->previous : h.last) = back;
  h.bytes += StepBytes(back);
  h.bytes -= StepBytes(step);
  ReleaseStep(step);
  h.current = undo ? back->previous : back;
  FollowSavedState(window);
  Trim(h);
}

bool CreateHistory(EditWindow& window) {
  void* memory = host::MemAlloc(sizeof(UndoHistory));
  if (memory == nullptr) return false;
  auto* h = new (memory) UndoHistory{};
  h->window = &window;
  // A text already changed matches no state of its history.
  if ((window.flags & kModifiedFlag) != 0) h->savedState = 0;
  window.history = h;
  return true;
}

bool Continues(const UndoHistory& h, StepKind kind, uint32_t group, uint32_t now,
               TextPosition cursor) {
  if (group != 0 || h.openGroup != 0) return group == h.openGroup;
  if (kind == StepKind::kCommand || kind != h.openKind || cursor != h.runEnd) return false;
  return kind == StepKind::kPaste || now - h.lastTick < kTypingPauseTicks;
}

void CloseOpenStep() {
  if (g_open != nullptr) CloseStep(*g_open);
}

}  // namespace

void UndoInit() {
  g_open = nullptr;
  g_groupSource = nullptr;
}

void KeepHistory(EditWindow& window) {
  window.keepsHistory = true;
}

void BeginStep(EditWindow& window, StepKind kind) {
  if (!window.keepsHistory) return;
  if (window.history == nullptr && !CreateHistory(window)) return;
  UndoHistory& h = *window.history;
  const uint32_t group = CurrentGroup();
  const uint32_t now = host::BiosTicks();
  if (g_open != nullptr && (g_open != &h || !Continues(h, kind, group, now, window.cursor()))) {
    CloseStep(*g_open);
  }
  if (h.open != nullptr || g_open == &h) return;
  std::copy_n(window.positions, kPositionCount, h.pending);
  h.pendingValid = true;
  h.pendingKind = kind;
  h.pendingGroup = group;
}

void EndStep(EditWindow& window, StepKind kind) {
  UndoHistory* h = window.history;
  if (h == nullptr || g_open != h) return;
  const uint32_t group = CurrentGroup();
  if (group != 0 && h->openGroup == group) return;
  if (kind != StepKind::kCommand && h->openKind == kind && h->openGroup == 0) {
    h->runEnd = window.cursor();
    h->lastTick = host::BiosTicks();
    return;
  }
  CloseStep(*h);
}

void EndCommandSteps() {
  if (g_open == nullptr) return;
  const uint32_t group = CurrentGroup();
  if (group != 0 && g_open->openGroup == group) return;
  CloseStep(*g_open);
}

void SetStepGroupSource(StepGroupSource source) {
  g_groupSource = source;
}

void UndoStep(EditWindow& window) {
  CloseOpenStep();
  if (window.history == nullptr || window.history->current == nullptr) {
    ui::Beep();
    return;
  }
  ApplyStep(window, window.history->current, true);
}

void RedoStep(EditWindow& window) {
  CloseOpenStep();
  UndoHistory* h = window.history;
  Step* next = h == nullptr ? nullptr : h->current != nullptr ? h->current->next : h->first;
  if (next == nullptr) {
    ui::Beep();
    return;
  }
  ApplyStep(window, next, false);
}

void NoteSaved(EditWindow& window) {
  UndoHistory* h = window.history;
  if (h == nullptr) return;
  if (g_open == h) CloseStep(*h);
  h->savedState = h->currentState;
}

int UndoSteps(const EditWindow& window) {
  int count = 0;
  if (window.history == nullptr) return 0;
  for (const Step* s = window.history->current; s != nullptr; s = s->previous) ++count;
  return count;
}

int RedoSteps(const EditWindow& window) {
  const UndoHistory* h = window.history;
  if (h == nullptr) return 0;
  int count = 0;
  for (const Step* s = h->current != nullptr ? h->current->next : h->first; s != nullptr;
       s = s->next) {
    ++count;
  }
  return count;
}

std::size_t HistoryBytes(const EditWindow& window) {
  return window.history != nullptr ? window.history->bytes : 0;
}

bool StepOpen(const EditWindow& window) {
  return window.history != nullptr && g_open == window.history;
}

void ResetHistory(EditWindow& window, bool destroy) {
  UndoHistory* h = window.history;
  if (h == nullptr) return;
  if (g_open == h) g_open = nullptr;
  ReleaseStep(h->open);
  h->open = nullptr;
  DropAfter(*h, nullptr);
  if (destroy) {
    host::MemFree(h);
    window.history = nullptr;
    return;
  }
  h->lost = false;
  h->pendingValid = false;
  h->currentState = ++h->nextState;
  h->savedState = h->currentState;
}

void NoteLineRecorded(EditWindow* window, uint16_t line) {
  UndoHistory& h = *window->history;
  if (h.lost || (h.open != nullptr && Covered(h, line))) return;
  const LineRecord& old = window->lines[line];
  Record(window, OpHeader{old.length * uint32_t{sizeof(TextChar)}, line, 0, 0, kLineChanged},
         [&](uint8_t* at) { PutLine(at, old); });
  if (h.open != nullptr) Cover(h, line);
}

void NoteLinesInsertedRecorded(EditWindow* window, uint16_t at, uint16_t n) {
  Record(window, OpHeader{0, at, n, 0, kLinesInserted}, [](uint8_t*) {});
  UndoHistory& h = *window->history;
  ForgetRecent(h);
  h.coveredFrom = at;
  h.coveredTo = static_cast<uint16_t>(at + n);
}

void NoteLinesRemovedRecorded(EditWindow* window, uint16_t at, uint16_t n) {
  uint32_t payload = 0;
  for (uint32_t i = at; i < uint32_t{at} + n; ++i) {
    payload += sizeof(uint16_t) + window->lines[i].length * uint32_t{sizeof(TextChar)};
  }
  Record(window, OpHeader{payload, at, n, 0, kLinesRemoved}, [&](uint8_t* out) {
    for (uint32_t i = at; i < uint32_t{at} + n; ++i) {
      const LineRecord& line = window->lines[i];
      std::memcpy(out, &line.length, sizeof line.length);
      out = PutLine(out + sizeof line.length, line);
    }
  });
  ForgetRecent(*window->history);
}

void NoteLinesRotatedRecorded(EditWindow* window, uint16_t first, uint16_t middle, uint16_t last) {
  Record(window, OpHeader{0, first, middle, last, kLinesRotated}, [](uint8_t*) {});
  ForgetRecent(*window->history);
}

}  // namespace editor
