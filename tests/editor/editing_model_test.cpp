// Seeded random editing sessions, played on the editor and on a small model
// of the same commands written from their rules alone: text, cursor and
// block ends must agree after every command. The model knows typing (insert
// and overwrite), Enter without auto-indent, Backspace with unindent, Del,
// ^Y, marking the block and deleting it, and the cursor put anywhere.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editor/blocks.h"
#include "editor/editor_state.h"
#include "tests/editor/editing_fixture.h"
#include "ui/insert_mode.h"

namespace editor {
namespace {

// Column first, as in TextPosition, but with plain ints; ExpectSame and the cursor jump convert
// between the two.
struct Pos {
  int column = 0;
  int line = 0;
  bool operator==(const Pos&) const = default;
  // Reading order: line first.
  bool operator<(const Pos& other) const {
    return line != other.line ? line < other.line : column < other.column;
  }
};

std::string Trimmed(std::string text) {
  // For a text of blanks alone the search returns npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The text and the three positions compared, and the rules by which the
// primitive operations move the block ends.
struct Model {
  // There is at least one line, and no line ends in a blank. Every operation below keeps both
  // rules and some rely on them.
  Lines lines;
  Pos cursor;
  Pos begin;
  Pos end;
  bool insert = true;

  int Length(int line) const { return static_cast<int>(lines[line].size()); }

  // Covers the block ends but not the cursor, which each command sets for itself.
  template <typename F>
  void EachBlockEnd(F f) {
    f(begin);
    f(end);
  }

  // At or past the line's end, trailing blanks of the new text are dropped and the gap is filled:
  // "x" at column 4 of "ab" gives "ab  x", while a blank there changes nothing.
  void InsertText(int line, int column, std::string text) {
    std::string& target = lines[line];
    const int length = static_cast<int>(target.size());
    if (column >= length) {
      text = Trimmed(text);
      if (text.empty()) return;
      target.resize(column, ' ');
      target += text;
    } else {
      target.insert(column, text);
    }
    const int added = static_cast<int>(text.size());
    EachBlockEnd([&](Pos& p) {
      // A position exactly at the insertion column stays in front of the new text.
      if (p.line == line && p.column > column) p.column += added;
    });
  }

  void DeleteText(int line, int column, int count) {
    std::string& target = lines[line];
    const int length = static_cast<int>(target.size());
    if (column >= length) return;
    // A deletion that reaches the line's end takes the blanks before it along, so that none are
    // left trailing. In "ab  cd", deleting 2 at column 4 moves the start back to 2, makes the
    // count 6 - 2 = 4 and leaves "ab".
    if (column + count >= length) {
      while (column > 0 && target[column - 1] == ' ') --column;
      count = length - column;
    }
    target.erase(column, count);
    EachBlockEnd([&](Pos& p) {
      // Positions inside the deleted stretch fall to its start, which may be the moved one; those
      // behind it shift left by the count.
      if (p.line == line && p.column > column)
        p.column = p.column > column + count ? p.column - count : column;
    });
  }

  void InsertLine(int at) {
    lines.insert(lines.begin() + at, "");
    EachBlockEnd([&](Pos& p) {
      if (p.line >= at) ++p.line;
    });
  }

  // Positions on the line after the deleted one move up to it; one left
  // past the last line goes to the end of the new last line.
  void DeleteLine(int at) {
    lines.erase(lines.begin() + at);
    const int count = static_cast<int>(lines.size());
    EachBlockEnd([&](Pos& p) {
      if (p.line > at) --p.line;
      if (p.line == count) p = {Length(count - 1), count - 1};
    });
  }

  // --- The commands ---------------------------------------------------------

  void Type(char ch) {
    const int c = cursor.column;
    if (!insert && c < Length(cursor.line)) {
      // A blank over the last character would be a trailing one, so the character is deleted
      // instead: at column 3 of "ab c" this leaves "ab". The cursor still moves on.
      if (ch == ' ' && c + 1 == Length(cursor.line)) {
        DeleteText(cursor.line, c, 1);
      } else {
        lines[cursor.line][c] = ch;
      }
    } else {
      InsertText(cursor.line, c, std::string(1, ch));
    }
    ++cursor.column;
  }

  void Enter() {
    const int r = cursor.line;
    const std::string line = lines[r];
    const size_t split = std::min<size_t>(cursor.column, line.size());
    // Block ends on the split line stay on it with their column, even if their text moves down:
    // after Enter at column 3 an end at column 5 remains there, now past the line's end.
    InsertLine(r + 1);
    lines[r + 1] = Trimmed(line.substr(split));
    lines[r] = Trimmed(line.substr(0, split));
    cursor = {0, r + 1};
  }

  int FirstNonBlank(int line) const {
    const size_t at = lines[line].find_first_not_of(' ');
    return at == std::string::npos ? Length(line) : static_cast<int>(at);
  }

  void Backspace() {
    const int c = cursor.column;
    const int r = cursor.line;
    if (c == 0) {
      if (r == 0) return;
      const int join = Length(r - 1);
      // The text is joined before the line is deleted, because DeleteLine may send a block end to
      // the end of the joined line: with "ab" and "cd", an end at (1,1) becomes (4,0).
      InsertText(r - 1, join, lines[r]);
      DeleteLine(r);
      cursor = {join, r - 1};
      return;
    }
    int width = 1;
    // On an empty line, or at the first character of an indented one, the cursor goes back to the
    // nearest smaller indentation above, skipping empty lines. From column 4 below a line indented
    // by 2 the width is 2; if no line above is indented less, it is the whole column.
    if (r > 0 && (Length(r) == 0 || FirstNonBlank(r) == c)) {
      width = c;
      for (int above = r - 1; above >= 0; --above) {
        if (Length(above) > 0 && FirstNonBlank(above) < c) {
          width = c - FirstNonBlank(above);
          break;
        }
      }
    }
    cursor.column = c - width;
    DeleteText(r, cursor.column, width);
  }

  // At or past the line's end this does nothing; the next line is not joined.
  void Del() { DeleteText(cursor.line, cursor.column, 1); }

  void DeleteWholeLine() {
    if (cursor.line + 1 < static_cast<int>(lines.size())) {
      DeleteLine(cursor.line);
    } else {
      // The last line is emptied rather than removed, and block ends on it keep their columns.
      lines[cursor.line].clear();
    }
    cursor.column = 0;
  }

  void DeleteBlock() {
    if (!(begin < end)) return;
    if (begin.line == end.line) {
      DeleteText(begin.line, begin.column, end.column - begin.column);
    } else {
      const std::string& first = lines[begin.line];
      const std::string tail =
          lines[end.line].substr(std::min<size_t>(end.column, Length(end.line)));
      std::string head = first.substr(0, std::min<size_t>(begin.column, first.size()));
      // A block may begin past its line's end; the gap then becomes blanks if text follows the
      // block. From (5,0) on "ab" to (1,1) on "cd" the result is "ab   d".
      head.resize(begin.column, ' ');
      Pos at = begin;
      // Nothing behind the block: the blanks in front of it go with it.
      if (tail.empty() && begin.column < Length(begin.line)) {
        while (at.column > 0 && first[at.column - 1] == ' ') --at.column;
      }
      lines[begin.line] = Trimmed(head + tail);
      lines.erase(lines.begin() + begin.line + 1, lines.begin() + end.line + 1);
      begin = at;
    }
    // Begin is read after the deletion, which may have moved it back over blanks. The block is now
    // empty, so deleting it again returns at once.
    end = begin;
    cursor = begin;
  }
};

std::string Show(const Lines& lines) {
  std::string shown;
  for (const std::string& line : lines) shown += "|" + line + "|\n";
  return shown;
}

class EditingModelTest : public EditingTest {
 protected:
  void ExpectSame(const Model& model, const std::string& history) {
    const Lines text = Text();
    const Pos cursor{Cursor().column, Cursor().line};
    const Pos begin{Window().blockBegin().column, Window().blockBegin().line};
    const Pos end{Window().blockEnd().column, Window().blockEnd().line};
    // The block ends are compared even when they mark no valid block, since later commands may
    // move them into one.
    if (text == model.lines && cursor == model.cursor && begin == model.begin && end == model.end) {
      return;
    }
    auto pos = [](Pos p) {
      return "(" + std::to_string(p.column) + "," + std::to_string(p.line) + ")";
    };
    ADD_FAILURE() << "after " << history << "\neditor:\n"
                  << Show(text) << "cursor " << pos(cursor) << " block " << pos(begin) << "-"
                  << pos(end) << "\nmodel:\n"
                  << Show(model.lines) << "cursor " << pos(model.cursor) << " block "
                  << pos(model.begin) << "-" << pos(model.end);
  }
};

TEST_F(EditingModelTest, RandomSessionsAgreeWithTheModel) {
  constexpr int kSessions = 300;
  constexpr int kSteps = 60;
  constexpr char kTyped[] = {'a', 'b', ' ', ' '};
  for (int seed = 1; seed <= kSessions && !HasFailure(); ++seed) {
    std::mt19937 random(seed);
    // A plain remainder keeps a seed's session the same with every standard library, which
    // uniform_int_distribution would not promise.
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Model model;
    for (int i = 0, count = 1 + below(6); i < count; ++i) {
      std::string line;
      for (int k = 0, length = below(9); k < length; ++k) line += kTyped[below(4)];
      model.lines.push_back(Trimmed(line));
    }
    Load(model.lines);
    // Two settings outside the text must match the model at the start of a session: its Enter goes
    // to column 0, and it begins in insert mode, which an earlier session may have left switched
    // off.
    Editor().modeFlags &= static_cast<uint8_t>(~kModeAutoIndent);
    ui::InsertMode().on = true;
    std::ostringstream history;
    history << "seed " << seed << ", text\n" << Show(model.lines) << "keys:";
    for (int step = 0; step < kSteps && !HasFailure(); ++step) {
      const int lineCount = static_cast<int>(model.lines.size());
      switch (below(11)) {
        case 0:
        case 1:
        case 2: {
          const char ch = kTyped[below(4)];
          history << " '" << ch << "'";
          TypeChar(Window(), static_cast<uint8_t>(ch));
          model.Type(ch);
          break;
        }
        case 3:
          // Caps the text at 40 lines; the continue goes straight to the next step, as there is
          // nothing to compare.
          if (lineCount >= 40) continue;
          history << " Enter";
          EnterKey(Window());
          model.Enter();
          break;
        case 4:
          history << " BS";
          BackspaceKey(Window());
          model.Backspace();
          break;
        case 5:
          history << " Del";
          DeleteKey(Window());
          model.Del();
          break;
        case 6:
          history << " ^Y";
          // The editor's DeleteLine is the whole ^Y command and pairs with DeleteWholeLine, not
          // with the model's own DeleteLine.
          DeleteLine(Window());
          model.DeleteWholeLine();
          break;
        case 7:
          history << (step % 2 == 0 ? " ^K^B" : " ^K^K");
          // The step's parity chooses the end to set, so a begin behind the end comes up as well.
          if (step % 2 == 0) {
            SetBlockBegin(Window());
            model.begin = model.cursor;
          } else {
            SetBlockEnd(Window());
            model.end = model.cursor;
          }
          break;
        case 8:
          history << " ^K^Y";
          DeleteBlock(Window());
          model.DeleteBlock();
          break;
        case 9:
          history << " Ins";
          ToggleInsertMode(Window());
          model.insert = !model.insert;
          break;
        default: {
          const int line = below(lineCount);
          // Columns run from 0 to 3 past the line's end, which brings in the gap-filling cases.
          const Pos to{below(model.Length(line) + 4), line};
          history << " to(" << to.column << "," << to.line << ")";
          Window().cursor() =
              TextPosition{static_cast<uint16_t>(to.column), static_cast<uint16_t>(to.line)};
          model.cursor = to;
          break;
        }
      }
      ExpectSame(model, history.str());
    }
  }
}

}  // namespace
}  // namespace editor
