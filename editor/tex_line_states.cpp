#include "editor/tex_line_states.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/char_convert.h"
#include "ui/screen.h"

namespace editor {
namespace {

constexpr uint32_t kClean = 0xFFFFFFFF;

// Entry states of one text: entry[i] is the state line i begins in, for i
// up to lineCount (the last one is the state after the text). Entries up to
// `from` are right, and so are those up to `known` apart from what follows
// a line in `changed`: work goes on from `from`, and past the last changed
// line stops at the first line whose exit equals the entry kept for its
// successor, since from there on nothing differs from before.
struct TextStates {
  const EditWindow* window;
  std::vector<TexLineState> entry;
  uint32_t from;                  // the first line to compute, kClean when none
  uint32_t known;                 // entries beyond it were never computed
  std::vector<uint32_t> changed;  // ascending, none below `from`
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

void MarkChanged(TextStates& t, uint32_t line) {
  const auto at = std::lower_bound(t.changed.begin(), t.changed.end(), line);
  if (at == t.changed.end() || *at != line) t.changed.insert(at, line);
  t.from = t.from == kClean ? line : std::min(t.from, line);
}

void Restart(TextStates& t, uint32_t lineCount) {
  t.entry.assign(lineCount + 1, TexLineState{});
  t.from = 0;
  t.known = 0;
  t.changed.clear();
}

// The states of `window`, in step with its line count; a text filled
// without the primitives (a load) starts anew.
TextStates& StatesOf(const EditWindow& window) {
  TextStates* t = Find(&window);
  if (t == nullptr) {
    g_module.texts.push_back(TextStates{&window, {}, 0, 0, {}});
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

}  // namespace

void TexLinesChanged(const EditWindow* window, LineChange change, uint16_t line, uint16_t count) {
  TextStates* t = Find(window);
  if (t == nullptr) return;
  if (change == LineChange::kDestroyed) {
    g_module.texts.erase(g_module.texts.begin() + (t - g_module.texts.data()));
    return;
  }
  const uint32_t before = window->lineCount + (change == LineChange::kDeleted ? count : 0) -
                          (change == LineChange::kInserted ? count : 0);
  if (change == LineChange::kCleared || t->entry.size() != before + 1) {
    Restart(*t, window->lineCount);
    return;
  }
  if (change == LineChange::kInserted) {
    t->entry.insert(t->entry.begin() + line + 1, count, t->entry[line]);
    for (uint32_t& n : t->changed) {
      if (n >= line) n += count;
    }
    if (t->known >= line) t->known += count;
    for (uint32_t i = 0; i < count; ++i) MarkChanged(*t, line + i);
  } else if (change == LineChange::kDeleted) {
    t->entry.erase(t->entry.begin() + line + 1, t->entry.begin() + line + 1 + count);
    std::erase_if(t->changed, [&](uint32_t n) { return n >= line && n < line + count; });
    for (uint32_t& n : t->changed) {
      if (n >= line + count) n -= count;
    }
    if (t->known >= line + count) {
      t->known -= count;
    } else if (t->known > line) {
      t->known = line;
    }
    if (t->from != kClean && t->from > line) t->from = line;
    if (line < window->lineCount) MarkChanged(*t, line);
  } else {
    MarkChanged(*t, line);
  }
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
  if (ui::SameIgnoringCase(extension, "BIB")) return SourceKind::kBib;
  if (g_module.extension[0] != '\0' && ui::SameIgnoringCase(extension, g_module.extension)) {
    return SourceKind::kTex;
  }
  for (const char* other : {"STY", "CLS", "LTX", "DTX"}) {
    if (ui::SameIgnoringCase(extension, other)) return SourceKind::kTex;
  }
  return SourceKind::kNone;
}

SourceKind ColouredKind(const EditWindow& window) {
  if (!g_module.on || !ui::Screen().colour) return SourceKind::kNone;
  return SourceKindOf(window);
}

TexLineState TexEntryState(const EditWindow& window, uint16_t line) {
  TextStates& t = StatesOf(window);
  while (t.from != kClean && t.from < line) {
    const uint32_t at = t.from;
    if (!t.changed.empty() && t.changed.front() == at) t.changed.erase(t.changed.begin());
    const TexLineState exit = ExitOf(window, at, t.entry[at]);
    const bool same = at + 1 <= t.known && exit == t.entry[at + 1];
    t.entry[at + 1] = exit;
    t.known = std::max(t.known, at + 1);
    if (!same && at + 1 < window.lineCount) {
      t.from = at + 1;
    } else {
      t.from = t.changed.empty() ? kClean : t.changed.front();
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
