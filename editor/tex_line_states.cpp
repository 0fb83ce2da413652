#include "editor/tex_line_states.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/screen.h"

namespace editor {
namespace {

constexpr uint32_t kClean = 0xFFFFFFFF;

// Entry states of one text: entry[i] is the state line i begins in, for i
// up to lineCount (the last one is the state after the text). Every entry
// before `dirtyFrom` is right. Lines from dirtyFrom to dirtyTo may have
// changed and are computed unconditionally; past dirtyTo the work stops at
// the first line whose computed exit equals the entry kept for its
// successor, since from there on nothing differs from before.
struct TextStates {
  const EditWindow* window;
  std::vector<TexLineState> entry;
  uint32_t dirtyFrom;
  uint32_t dirtyTo;
};

struct Module {
  std::vector<TextStates> texts;
  bool on = true;
  char extension[4] = "TEX";
  uint32_t computed = 0;
  std::vector<TexClass> classes;
};
Module g_module;

TextStates* Find(const EditWindow* window) {
  for (TextStates& t : g_module.texts) {
    if (t.window == window) return &t;
  }
  return nullptr;
}

void MarkDirty(TextStates& t, uint32_t from, uint32_t to) {
  if (t.dirtyFrom == kClean) {
    t.dirtyFrom = from;
    t.dirtyTo = to;
  } else {
    t.dirtyFrom = std::min(t.dirtyFrom, from);
    t.dirtyTo = std::max(t.dirtyTo, to);
  }
}

void Restart(TextStates& t, uint32_t lineCount) {
  t.entry.assign(lineCount + 1, TexLineState{});
  t.dirtyFrom = 0;
  t.dirtyTo = lineCount - 1;
}

// The states of `window`, in step with its line count; a text filled
// without the primitives (a load) starts anew.
TextStates& StatesOf(const EditWindow& window) {
  TextStates* t = Find(&window);
  if (t == nullptr) {
    g_module.texts.push_back(TextStates{&window, {}, 0, 0});
    t = &g_module.texts.back();
    Restart(*t, window.lineCount);
  } else if (t->entry.size() != window.lineCount + 1u) {
    Restart(*t, window.lineCount);
  }
  return *t;
}

TexLineState ExitOf(const EditWindow& window, uint32_t line, TexLineState entry) {
  const LineRecord& record = window.lines[line];
  g_module.classes.resize(std::max<std::size_t>(g_module.classes.size(), record.length));
  ++g_module.computed;
  return HighlightTexLine(record.text, record.length, entry, g_module.classes.data());
}

bool MatchesExtension(const char* name, const char* extension) {
  if (std::strlen(name) != std::strlen(extension)) return false;
  for (; *name != '\0'; ++name, ++extension) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    if (upper(*name) != upper(*extension)) return false;
  }
  return true;
}

}  // namespace

void TexLinesChanged(const EditWindow* window, LineChange change, uint16_t line, uint16_t count) {
  TextStates* t = Find(window);
  if (t == nullptr) return;
  if (change == LineChange::kDestroyed) {
    g_module.texts.erase(g_module.texts.begin() + (t - g_module.texts.data()));
    return;
  }
  if (change == LineChange::kCleared) {
    Restart(*t, 1);
    return;
  }
  if (t->entry.size() != window->lineCount + 1u - (change == LineChange::kInserted ? count : 0) +
                             (change == LineChange::kDeleted ? count : 0)) {
    Restart(*t, window->lineCount);
    return;
  }
  if (change == LineChange::kInserted) {
    t->entry.insert(t->entry.begin() + line + 1, count, t->entry[line]);
    if (t->dirtyFrom != kClean) {
      if (t->dirtyFrom >= line) t->dirtyFrom += count;
      if (t->dirtyTo >= line) t->dirtyTo += count;
    }
    MarkDirty(*t, line, line + count - 1u);
  } else if (change == LineChange::kDeleted) {
    t->entry.erase(t->entry.begin() + line + 1, t->entry.begin() + line + 1 + count);
    const auto follow = [&](uint32_t& n) {
      if (n >= line + count) {
        n -= count;
      } else if (n > line) {
        n = line;
      }
    };
    if (t->dirtyFrom != kClean) {
      follow(t->dirtyFrom);
      follow(t->dirtyTo);
    }
    MarkDirty(*t, line, line);
  } else {
    MarkDirty(*t, line, line);
  }
  // The last line has no successor to compare with.
  const uint32_t last = window->lineCount - 1u;
  t->dirtyFrom = std::min(t->dirtyFrom, last);
  t->dirtyTo = std::min(t->dirtyTo, last);
}

void SetTexColours(bool on, const char* defaultMask) {
  g_module.on = on;
  const char* dot = std::strrchr(defaultMask, '.');
  g_module.extension[0] = '\0';
  if (dot != nullptr && std::strlen(dot + 1) < sizeof g_module.extension &&
      std::strpbrk(dot + 1, "*?") == nullptr) {
    std::strcpy(g_module.extension, dot + 1);
  }
}

void TexColoursInit() {
  g_module.texts.clear();
  SetTexColours(true, "*.TEX");
  g_module.computed = 0;
}

SourceKind SourceKindOf(const EditWindow& window) {
  if (window.fileName == nullptr) return SourceKind::kNone;
  const char* base = window.fileName;
  for (const char* p = base; *p != '\0'; ++p) {
    if (*p == '\\' || *p == ':' || *p == '/') base = p + 1;
  }
  const char* dot = std::strrchr(base, '.');
  if (dot == nullptr) return SourceKind::kNone;
  const char* extension = dot + 1;
  if (MatchesExtension(extension, "BIB")) return SourceKind::kBib;
  if (g_module.extension[0] != '\0' && MatchesExtension(extension, g_module.extension)) {
    return SourceKind::kTex;
  }
  for (const char* other : {"STY", "CLS", "LTX", "DTX"}) {
    if (MatchesExtension(extension, other)) return SourceKind::kTex;
  }
  return SourceKind::kNone;
}

SourceKind ColouredKind(const EditWindow& window) {
  if (!g_module.on || !ui::Screen().colour) return SourceKind::kNone;
  return SourceKindOf(window);
}

TexLineState TexEntryState(const EditWindow& window, uint16_t line) {
  TextStates& t = StatesOf(window);
  while (t.dirtyFrom != kClean && t.dirtyFrom < line) {
    const uint32_t at = t.dirtyFrom;
    const TexLineState exit = ExitOf(window, at, t.entry[at]);
    if (at < t.dirtyTo) {
      t.entry[at + 1] = exit;
      t.dirtyFrom = at + 1;
    } else if (exit == t.entry[at + 1] || at + 1 >= window.lineCount) {
      t.entry[at + 1] = exit;
      t.dirtyFrom = kClean;
    } else {
      t.entry[at + 1] = exit;
      t.dirtyFrom = t.dirtyTo = at + 1;
    }
  }
  return t.entry[line];
}

const TexClass* TexClassesOf(const EditWindow& window, uint16_t line, SourceKind kind) {
  const LineRecord& record = window.lines[line];
  g_module.classes.resize(std::max<std::size_t>(g_module.classes.size(), record.length + 1u));
  if (kind == SourceKind::kBib) {
    HighlightBibLine(record.text, record.length, g_module.classes.data());
  } else {
    const TexLineState entry = TexEntryState(window, line);
    HighlightTexLine(record.text, record.length, entry, g_module.classes.data());
  }
  return g_module.classes.data();
}

uint32_t TexLinesComputed() {
  return g_module.computed;
}

}  // namespace editor
