/*
 * Finds the partner of a bracket by counting nesting depth from it, line by line, and remembers
 * one set of marks for the whole editor. MatchBracket only reads the text; FollowBracketMarks and
 * JumpToPartner both call it with the cursor. FollowBracketMarks keeps the outcome in g_marks,
 * which ShownBracketMarks hands out, and draws again only when it differs from the one before.
 */
#include "editor/bracket_match.h"

#include <vector>

#include "editor/editor_view.h"
#include "editor/tex_line_states.h"
#include "ui/screen.h"

namespace editor {
namespace {

BracketMarks g_marks;

struct Pair {
  TextChar open;
  TextChar close;
};
constexpr Pair kPairs[] = {{'{', '}'}, {'[', ']'}, {'(', ')'}};

// Brackets of any other class are passed over, both as the starting point and while counting
// depth.
bool Counts(TexClass c) {
  return c == TexClass::kText || c == TexClass::kMath || c == TexClass::kBracket;
}

// The line's classes as a copy: the shared buffer serves every line.
void ClassesOf(const EditWindow& window, uint16_t line, SourceKind kind,
               std::vector<TexClass>& out) {
  // The next call for another line may overwrite the buffer, so the classes are copied out at
  // once.
  const TexClass* classes = TexClassesOf(window, line, kind);
  out.assign(classes, classes + window.lines[line].length);
}

}  // namespace

BracketMatch MatchBracket(const EditWindow& window, TextPosition at) {
  BracketMatch result;
  const SourceKind kind = SourceKindOf(window);
  if (kind == SourceKind::kNone || at.line >= window.lineCount) return result;
  const LineRecord& first = window.lines[at.line];
  if (at.column >= first.length) return result;
  const TextChar c = first.text[at.column];
  const Pair* pair = nullptr;
  bool forward = false;
  for (const Pair& p : kPairs) {
    if (c == p.open || c == p.close) {
      pair = &p;
      forward = c == p.open;
    }
  }
  if (pair == nullptr) return result;
  std::vector<TexClass> classes;
  ClassesOf(window, at.line, kind, classes);
  if (!Counts(classes[at.column])) return result;
  result.onBracket = true;

  // Depth rises on brackets like the starting one and falls on its partners, in either direction,
  // since step is -1 going back. In "{a{b}c}" from column 0 it runs 1, 2, 1 and reaches 0 at
  // column 6. Other kinds of bracket are not looked at.
  int depth = 0;
  int line = at.line;
  int column = at.column;
  const int last = std::min<int>(window.lineCount - 1, at.line + kBracketReach);
  const int firstLine = std::max<int>(0, at.line - kBracketReach);
  while (true) {
    const LineRecord& record = window.lines[line];
    const int step = forward ? 1 : -1;
    for (; column >= 0 && column < record.length; column += step) {
      if (!Counts(classes[column])) continue;
      const TextChar here = record.text[column];
      if (here == pair->open) depth += step;
      if (here == pair->close) depth -= step;
      if (depth == 0) {
        result.matched = true;
        result.partner = {static_cast<uint16_t>(column), static_cast<uint16_t>(line)};
        return result;
      }
    }
    line += step;
    if (line > last || line < firstLine) return result;
    ClassesOf(window, static_cast<uint16_t>(line), kind, classes);
    // Going back into an empty line gives column -1, which the inner loop skips; this is why
    // column is a signed int.
    column = forward ? 0 : window.lines[line].length - 1;
  }
}

const BracketMarks& ShownBracketMarks() {
  return g_marks;
}

void FollowBracketMarks(EditWindow& window) {
  BracketMarks now;
  if (ColouredKind(window) != SourceKind::kNone) {
    now.window = &window;
    now.at = window.cursor();
    now.match = MatchBracket(window, now.at);
  }
  // Off a bracket every field is cleared, so moving through plain text compares equal and draws
  // nothing.
  if (!now.match.onBracket) now = BracketMarks{};
  const BracketMarks before = g_marks;
  const auto same = [](const BracketMarks& a, const BracketMarks& b) {
    return a.window == b.window && a.match.onBracket == b.match.onBracket &&
           (!a.match.onBracket || (a.at == b.at && a.match.matched == b.match.matched &&
                                   a.match.partner == b.match.partner));
  };
  if (same(before, now)) return;
  // Stored before the drawing, because DrawLine takes the marks from here: the old cells lose
  // theirs and the new ones gain them.
  g_marks = now;
  const auto redraw = [&](const BracketMarks& marks) {
    // Marks left by another window are not drawn here; their positions belong to that window's
    // text.
    if (marks.window != &window || !marks.match.onBracket) return;
    DrawLine(window, marks.at.line, marks.at.column, false);
    if (marks.match.matched)
      DrawLine(window, marks.match.partner.line, marks.match.partner.column, false);
  };
  redraw(before);
  redraw(now);
}

void BracketMarksInit() {
  g_marks = BracketMarks{};
}

void JumpToPartner(EditWindow& window) {
  const BracketMatch match = MatchBracket(window, window.cursor());
  if (!match.matched) {
    ui::Beep();
    return;
  }
  window.cursor() = match.partner;
}

}  // namespace editor
