/*
 * Colours one line of TeX or BibTeX by writing a class for each character into the caller's array.
 * HighlightTexLine carries what is still open from line to line in a one-byte state: the value
 * returned for one line is the entry state of the next, so a change in one line can recolour those
 * below it. Its loop hands \begin, \end, \verb and verbatim text to helpers that paint their piece
 * and return the column to go on from. HighlightBibLine keeps no state and judges a line by
 * itself.
 */
#include "editor/tex_highlight.h"

#include <algorithm>
#include <string_view>

namespace editor {
namespace {

// The order counts: IsMath tests the range kDollarMath to kEnvironmentMath, and the blank-line
// rule tests it up to kBracketMath, so environments outlast a blank line. Values must stay below
// 16 to fit the state's low four bits.
enum Kind : uint8_t {
  kPlain,
  kDollarMath,   // $ … $
  kDisplayMath,  // $$ … $$
  kParenMath,    // \( … \)
  kBracketMath,  // \[ … \]
  kEnvironmentMath,
  kVerbatimText,
  kCommentText,  // inside a comment environment
};

// Environments whose content is math, and those whose content TeX reads
// verbatim (or, for comment, not at all). A state holds the row, so the
// \end that closes the environment is the one of the same name.
constexpr std::u16string_view kMathEnvironments[] = {
    u"equation", u"equation*", u"align",   u"align*",      u"gather",  u"gather*",
    u"multline", u"multline*", u"flalign", u"flalign*",    u"alignat", u"alignat*",
    u"eqnarray", u"eqnarray*", u"math",    u"displaymath",
};
constexpr std::u16string_view kVerbatimEnvironments[] = {
    u"verbatim", u"verbatim*", u"Verbatim", u"lstlisting", u"minted", u"comment",
};
// The row of "comment" in the table above; it must follow when rows are moved.
constexpr uint8_t kCommentEnvironment = 5;
// A row has four bits in the state, hence at most 16 rows a table.
static_assert(std::size(kMathEnvironments) <= 16 && std::size(kVerbatimEnvironments) <= 16);

// Kind in the low four bits, row in the high four: align* is row 3 of the math table, so its state
// is 5 | 3 << 4 = 0x35.
constexpr TexLineState StateOf(Kind kind, uint8_t row = 0) {
  return TexLineState{static_cast<uint8_t>(kind | row << 4)};
}
Kind KindOf(TexLineState state) {
  return static_cast<Kind>(state.value & 0x0F);
}
uint8_t RowOf(TexLineState state) {
  return static_cast<uint8_t>(state.value >> 4);
}

bool IsLetter(TextChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsMath(Kind kind) {
  return kind >= kDollarMath && kind <= kEnvironmentMath;
}
bool IsBracket(TextChar c) {
  return c == '{' || c == '}' || c == '[' || c == ']';
}

// Row of `name` in `table`, or -1.
template <std::size_t N>
int RowIn(const std::u16string_view (&table)[N], std::u16string_view name) {
  const auto* found = std::find(std::begin(table), std::end(table), name);
  return found == std::end(table) ? -1 : static_cast<int>(found - std::begin(table));
}

struct Line {
  const TextChar* text;
  uint16_t length;
  TexClass* classes;

  // Paints from `from` up to but not including `to`. Just `to` is clipped to the line, so `from`
  // must not lie past its end; from == length paints nothing.
  void Paint(uint16_t from, uint16_t to, TexClass c) const {
    std::fill(classes + from, classes + std::min(to, length), c);
  }
  // The end of a control word begun by the backslash at `at`.
  uint16_t WordEnd(uint16_t at) const {
    // With no letter after the backslash the result is at + 1, by which HighlightTexLine
    // recognises a control symbol.
    uint16_t end = static_cast<uint16_t>(at + 1);
    while (end < length && IsLetter(text[end])) ++end;
    return end;
  }
  bool WordIs(uint16_t at, uint16_t end, std::u16string_view word) const {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text) + at + 1, end - at - 1) ==
           word;
  }
  // The {name} right after `at`: true with its bounds when there is one on
  // this line.
  bool GroupAfter(uint16_t at, uint16_t& open, uint16_t& close) const {
    // The first } closes the group, nested braces are not counted. `close` is set only once a {
    // has been found, so callers must not read it after false.
    open = at;
    while (open < length && text[open] == ' ') ++open;
    if (open >= length || text[open] != '{') return false;
    close = static_cast<uint16_t>(open + 1);
    while (close < length && text[close] != '}') ++close;
    return close < length;
  }
  std::u16string_view Between(uint16_t open, uint16_t close) const {
    return {reinterpret_cast<const char16_t*>(text) + open + 1,
            static_cast<std::size_t>(close - open - 1)};
  }
};

// Inside a verbatim or comment environment only its own \end counts.
uint16_t SkipToEnd(const Line& line, uint16_t at, TexLineState& state) {
  const TexClass inside = KindOf(state) == kCommentText ? TexClass::kComment : TexClass::kVerbatim;
  const std::u16string_view name = kVerbatimEnvironments[RowOf(state)];
  // Moves on by one character even after a backslash, so in \\end{verbatim} the second backslash
  // still begins the closing \end.
  for (uint16_t i = at; i < line.length; ++i) {
    if (line.text[i] != '\\') continue;
    const uint16_t end = line.WordEnd(i);
    uint16_t open, close;
    if (line.WordIs(i, end, u"end") && line.GroupAfter(end, open, close) &&
        line.Between(open, close) == name) {
      line.Paint(at, i, inside);
      line.Paint(i, open, TexClass::kCommand);
      line.Paint(open, open + 1, TexClass::kBracket);
      line.Paint(open + 1, close, TexClass::kEnvironment);
      line.Paint(close, close + 1, TexClass::kBracket);
      state = StateOf(kPlain);
      return static_cast<uint16_t>(close + 1);
    }
  }
  // No closing \end on this line: the state stays, and the next line goes on inside the
  // environment.
  line.Paint(at, line.length, inside);
  return line.length;
}

// \begin or \end with its {name} (the backslash at `at`, the word up to
// `end`); returns where scanning goes on.
uint16_t Environment(const Line& line, uint16_t at, uint16_t end, bool begin, TexLineState& state,
                     TexClass commandClass) {
  line.Paint(at, end, commandClass);
  uint16_t open, close;
  // Without a complete {name} on this line the state is left alone and scanning resumes behind the
  // word.
  if (!line.GroupAfter(end, open, close)) return end;
  line.Paint(end, open, commandClass);
  const std::u16string_view name = line.Between(open, close);
  line.Paint(open, open + 1, TexClass::kBracket);
  line.Paint(open + 1, close, TexClass::kEnvironment);
  line.Paint(close, close + 1, TexClass::kBracket);
  const Kind kind = KindOf(state);
  // Environments open from plain text only. Within equation, \begin{aligned} and \end{aligned} are
  // coloured but leave the state, as the name differs from the stored row; \end{equation} then
  // closes it.
  if (begin && kind == kPlain) {
    if (const int row = RowIn(kMathEnvironments, name); row >= 0) {
      state = StateOf(kEnvironmentMath, static_cast<uint8_t>(row));
    } else if (const int verbatim = RowIn(kVerbatimEnvironments, name); verbatim >= 0) {
      state = StateOf(verbatim == kCommentEnvironment ? kCommentText : kVerbatimText,
                      static_cast<uint8_t>(verbatim));
    }
  } else if (!begin && kind == kEnvironmentMath && kMathEnvironments[RowOf(state)] == name) {
    state = StateOf(kPlain);
  }
  return static_cast<uint16_t>(close + 1);
}

// \verb*|…| (the backslash at `at`, the word up to `end`).
uint16_t Verb(const Line& line, uint16_t at, uint16_t end) {
  uint16_t open = end;
  if (open < line.length && line.text[open] == '*') ++open;
  line.Paint(at, open, TexClass::kCommand);
  if (open >= line.length) return open;
  const TextChar delimiter = line.text[open];
  uint16_t close = static_cast<uint16_t>(open + 1);
  while (close < line.length && line.text[close] != delimiter) ++close;
  line.Paint(open, open + 1, TexClass::kCommand);
  line.Paint(open + 1, close, TexClass::kVerbatim);
  line.Paint(close, close + 1, TexClass::kCommand);
  return static_cast<uint16_t>(std::min<int>(close + 1, line.length));
}

bool IsBlank(const TextChar* text, uint16_t length) {
  return std::all_of(text, text + length, [](TextChar c) { return c == ' ' || c == '\t'; });
}

}  // namespace

TexLineState HighlightTexLine(const TextChar* text, uint16_t length, TexLineState entry,
                              TexClass* classes) {
  const Line line{text, length, classes};
  TexLineState state = entry;
  // TeX ends a paragraph at a blank line and with it any math begun by a
  // delimiter; a stray $ thus colours one paragraph, not the rest of the text.
  if (IsBlank(text, length) && KindOf(state) >= kDollarMath && KindOf(state) <= kBracketMath) {
    state = StateOf(kPlain);
  }
  uint16_t i = 0;
  while (i < length) {
    const Kind kind = KindOf(state);
    if (kind == kVerbatimText || kind == kCommentText) {
      i = SkipToEnd(line, i, state);
      continue;
    }
    const bool math = IsMath(kind);
    const TexClass here = math ? TexClass::kMath : TexClass::kText;
    const TextChar c = text[i];
    // An escaped \% never gets here, since the backslash branch steps over both characters.
    // Leaving the loop keeps the state, so math goes on after the comment.
    if (c == '%') {
      line.Paint(i, length, TexClass::kComment);
      break;
    }
    if (c == '\\') {
      const uint16_t end = line.WordEnd(i);
      const TexClass command = math ? TexClass::kMath : TexClass::kCommand;
      if (end == i + 1) {
        // A control symbol: \( \) \[ \] delimit math, any other (\% \$ \{)
        // is the character itself.
        const TextChar symbol = i + 1 < length ? text[i + 1] : u'\0';
        // A backslash that ends the line has no symbol after it; the limit keeps `after` at the
        // line's end.
        const uint16_t after = static_cast<uint16_t>(std::min<int>(i + 2, length));
        if (symbol == '(' && kind == kPlain) {
          state = StateOf(kParenMath);
        } else if (symbol == '[' && kind == kPlain) {
          state = StateOf(kBracketMath);
        } else if ((symbol == ')' && kind == kParenMath) ||
                   (symbol == ']' && kind == kBracketMath)) {
          state = StateOf(kPlain);
          // Painted before leaving, because the state is already plain and the shared painting
          // below would give a closing delimiter the command colour.
          line.Paint(i, after, TexClass::kMath);
          i = after;
          continue;
        }
        // Reads the state anew: after an opening \( or \[ it is already math, although `command`
        // was chosen while it was plain.
        line.Paint(i, after, IsMath(KindOf(state)) ? TexClass::kMath : command);
        i = after;
      } else if (line.WordIs(i, end, u"begin") || line.WordIs(i, end, u"end")) {
        // Only these two words reach this call, so the first letter tells them apart.
        i = Environment(line, i, end, text[i + 1] == 'b', state, command);
      } else if (!math && line.WordIs(i, end, u"verb")) {
        i = Verb(line, i, end);
      } else {
        line.Paint(i, end, command);
        i = end;
      }
      continue;
    }
    if (c == '$' && (kind == kPlain || kind == kDollarMath || kind == kDisplayMath)) {
      const bool twice = i + 1 < length && text[i + 1] == '$';
      uint16_t width = 1;
      // In $a$$b$ the $ at 2 closes the first formula although another follows, and the one at 3
      // opens the second. Within $$ math a single $ is painted as math and closes nothing.
      if (kind == kPlain) {
        width = twice ? 2 : 1;
        state = StateOf(twice ? kDisplayMath : kDollarMath);
      } else if (kind == kDollarMath) {
        state = StateOf(kPlain);
      } else if (twice) {
        width = 2;
        state = StateOf(kPlain);
      }
      line.Paint(i, static_cast<uint16_t>(i + width), TexClass::kMath);
      i = static_cast<uint16_t>(i + width);
      continue;
    }
    classes[i] = IsBracket(c) ? TexClass::kBracket : here;
    ++i;
  }
  return state;
}

void HighlightBibLine(const TextChar* text, uint16_t length, TexClass* classes) {
  // Everything starts as text, so the early returns below need to paint nothing more.
  std::fill(classes, classes + length, TexClass::kText);
  uint16_t i = 0;
  while (i < length && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < length && text[i] == '@') {
    const uint16_t type = i;
    ++i;
    while (i < length && IsLetter(text[i])) ++i;
    std::fill(classes + type, classes + i, TexClass::kCommand);
    while (i < length && text[i] == ' ') ++i;
    // Without an opening brace or parenthesis on this line just the @type is coloured.
    if (i >= length || (text[i] != '{' && text[i] != '(')) return;
    classes[i++] = TexClass::kBracket;
    const uint16_t key = i;
    while (i < length && text[i] != ',' && text[i] != '=' && text[i] != '}') ++i;
    // @string{name = …} has a field where an entry has its key.
    if (i < length && text[i] == '=') {
      i = key;
    } else {
      // For @book{abc, the key abc gets the environment colour. Fields behind it on the same line
      // stay text.
      std::fill(classes + key, classes + i, TexClass::kEnvironment);
      return;
    }
  }
  // A field: a name, blanks, then =.
  const uint16_t name = i;
  while (i < length && (IsLetter(text[i]) || text[i] == '-' || text[i] == '_' ||
                        (text[i] >= '0' && text[i] <= '9'))) {
    ++i;
  }
  uint16_t at = i;
  while (at < length && text[at] == ' ') ++at;
  // In "year = 1999" the name year is coloured and the value stays text; a line that starts with =
  // has an empty name and is left alone.
  if (i > name && at < length && text[at] == '=') {
    std::fill(classes + name, classes + i, TexClass::kMath);
  }
}

}  // namespace editor
