#pragma once
// Matching brackets of TeX sources: the partner of the brace, bracket or
// parenthesis at a position, the marks the editor shows on both, and the
// command that jumps to the partner (^Q[ and ^Q]).
#include <cstdint>

#include "editor/text_buffer.h"

namespace editor {

struct BracketMatch {
  bool onBracket = false;  // the position holds a bracket that counts (not escaped, no comment)
  bool matched = false;
  TextPosition partner{};
};

// How far the partner is looked for, in lines either way; past that the
// bracket counts as unmatched, so that a key never costs a whole text.
inline constexpr uint16_t kBracketReach = 2000;

// For a TeX or BibTeX source (by its name); nothing on any other text.
BracketMatch MatchBracket(const EditWindow& window, TextPosition at);

// What DrawLine marks: the bracket at the cursor and its partner (or the
// bracket alone, unmatched), in the window they were found in.
struct BracketMarks {
  const EditWindow* window = nullptr;
  BracketMatch match;
  TextPosition at{};
};
const BracketMarks& ShownBracketMarks();
// Finds the marks for the cursor now; when they moved, draws the cells of
// the old and new ones again. Nothing is marked without colours.
void FollowBracketMarks(EditWindow& window);
void BracketMarksInit();

// Editor command: the cursor goes to the partner of the bracket at it;
// beeps when there is none.
void JumpToPartner(EditWindow& window);

}  // namespace editor
