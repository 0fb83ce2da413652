// Search and replace (^Q^F, ^Q^A, ^L and the Edit menu's search) and the
// "Replace?" question asked at each match while replacing with confirmation.
#include "editor/search.h"

#include <algorithm>
#include <cstring>

#include "editor/cursor_movement.h"
#include "editor/editor_dialog.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/text_chars.h"
#include "ui/char_convert.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace editor {
namespace {

constexpr uint16_t kSearchResource = 11;           // "Search and Replace", in the editor set
constexpr uint16_t kReplaceQuestionResource = 12;  // "Replace?"

// The buttons of "Search and Replace".
constexpr uint8_t kButtonSearch = 0;
constexpr uint8_t kButtonReplace = 1;
constexpr uint8_t kButtonCancel = 2;

// Its check boxes, one bit each in box order. The first four are the mode
// flags from kModeSearchFromTop on, the fifth is kOptionNoConfirmation.
constexpr uint8_t kBoxModeFlags = 0x0F;
constexpr int kBoxModeShift = 4;
constexpr uint8_t kBoxNoConfirmation = 0x10;

// The buttons of "Replace?" and its one check box.
constexpr uint8_t kAnswerReplace = 0;
constexpr uint8_t kAnswerContinue = 1;
constexpr uint8_t kAnswerCancel = 2;
constexpr uint8_t kQuestionNoConfirmation = 0x01;

#pragma pack(push, 1)
struct SearchRecord {
  TextChar searchText[kSearchTextSize];
  TextChar replaceText[kSearchTextSize];
  uint8_t options;  // kBox* bits
  uint8_t button;   // on entry the button the row starts on
};
struct QuestionRecord {
  uint8_t options;  // kQuestionNoConfirmation
  uint8_t button;
};
#pragma pack(pop)
static_assert(sizeof(SearchRecord) == 122);
static_assert(sizeof(QuestionRecord) == 2);

// What one run of the search works with.
struct SearchRun {
  uint8_t fold[256];  // every character as compared: upper-cased when ignoring case
  TextChar pattern[kSearchTextSize];
  uint16_t length;
  bool wholeWords;
  bool inBlock;
  bool replace;
  bool noConfirmation;  // ticked in "Replace?" it holds for the rest of the run
  LineRecord replacement;
};

enum class Answer : uint8_t { kReplace, kSkip, kStop };

bool IsWordChar(TextChar ch) {
  return !IsWordSeparator(ch);
}

// A character as compared; an extended one has no case of its own.
TextChar Folded(const SearchRun& run, TextChar ch) {
  return ch < 256 ? run.fold[ch] : ch;
}

// The length of a search or replace string, up to its terminator.
uint16_t TextLength(const TextChar* text) {
  uint16_t length = 0;
  while (length < kSearchTextSize - 1 && text[length] != 0) ++length;
  return length;
}

// The position from which one StepForward reaches `position`; at column 0
// the column wraps to 0xFFFF, which the step's + 1 turns back into 0.
TextPosition OneBefore(TextPosition position) {
  return {static_cast<uint16_t>(position.column - 1), position.line};
}

void SetUpRun(SearchRun& run) {
  const EditorState& state = Editor();
  const bool ignoreCase = (state.modeFlags & kModeIgnoreCase) != 0;
  for (int c = 0; c < 256; ++c) {
    run.fold[c] = static_cast<uint8_t>(ignoreCase ? ui::UpperChar(static_cast<uint16_t>(c)) : c);
  }
  run.length = TextLength(state.searchText);
  for (uint16_t i = 0; i < run.length; ++i) run.pattern[i] = Folded(run, state.searchText[i]);
  run.wholeWords = (state.modeFlags & kModeWholeWords) != 0;
  run.inBlock = (state.modeFlags & kModeSearchInBlock) != 0;
  run.replace = (state.modeFlags & kModeReplace) != 0;
  run.noConfirmation = (state.optionFlags & kOptionNoConfirmation) != 0;
  run.replacement = {TextLength(state.replaceText), Editor().replaceText};
}

// Whether the pattern stands at `at`, which lies on a character. Past the
// line's end the pattern meets blanks, so a match never crosses a line end
// but blanks at its end match the free space behind the text.
bool MatchesAt(const EditWindow& window, const SearchRun& run, TextPosition at) {
  const LineRecord& line = window.lines[at.line];
  const TextChar* text = line.text;
  const uint32_t p = at.column;
  if (Folded(run, text[p]) != run.pattern[0]) return false;
  if (run.wholeWords && p > 0 && IsWordChar(text[p - 1])) return false;
  for (uint32_t i = 1; i < run.length; ++i) {
    const TextChar ch = p + i < line.length ? text[p + i] : u' ';
    if (Folded(run, ch) != run.pattern[i]) return false;
  }
  return !(run.wholeWords && p + run.length < line.length && IsWordChar(text[p + run.length]));
}

// Steps over the characters of the cursor line that cannot begin a match,
// stopping on the first that can; when there is none up to the line's end
// (or the block's end on this line) the cursor stays on the last one. The
// positions passed are those StepForward would have reached one by one.
void SkipToCandidate(EditWindow& window, const SearchRun& run) {
  TextPosition& cursor = window.cursor();
  const LineRecord& line = window.lines[cursor.line];
  uint16_t end = line.length;
  const TextPosition blockEnd = window.positions[kBlockEnd];
  if (run.inBlock && blockEnd.line == cursor.line) end = std::min(end, blockEnd.column);
  const TextChar* text = line.text;
  uint16_t column = cursor.column;
  while (column < end && Folded(run, text[column]) != run.pattern[0]) ++column;
  cursor.column = column < end ? column : static_cast<uint16_t>(end - 1);
}

// Shows the match and the rest of its line in the dialog colours and asks.
Answer AskReplace(EditWindow& window, SearchRun& run) {
  EnsureCursorVisible(window);
  if ((window.flags & kRedrawFlag) != 0) RedrawText(window, false);
  const TextPosition at = window.cursor();
  {
    const ui::SwappedColours dialogColours;
    DrawLine(window, at.line, at.column, true);
  }
  QuestionRecord record{0, kAnswerReplace};
  const uint16_t key =
      RunEditorSetDialog(kReplaceQuestionResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button == kAnswerCancel) {
    DrawLine(window, at.line, at.column, true);
    return Answer::kStop;
  }
  if ((record.options & kQuestionNoConfirmation) != 0) run.noConfirmation = true;
  if (record.button == kAnswerContinue) {
    DrawLine(window, at.line, at.column, true);
    return Answer::kSkip;
  }
  return Answer::kReplace;
}

// Replaces the match at the cursor and leaves the cursor on the last
// character of the replacement. When the replacement cannot be inserted the
// matched characters are put back and code 3 is reported; false then.
bool ReplaceAtCursor(EditWindow& window, const SearchRun& run) {
  TextPosition& cursor = window.cursor();
  const TextPosition at = cursor;
  const LineRecord& line = window.lines[at.line];
  TextChar matched[kSearchTextSize];
  const auto kept = static_cast<uint16_t>(std::min<int>(run.length, line.length - at.column));
  std::copy_n(line.text + at.column, kept, matched);
  const LineRecord original{kept, matched};
  if (!DeleteText(&window, at.line, at.column, run.length)) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  if (!InsertText(&window, at.line, at.column, &run.replacement)) {
    if (!InsertText(&window, at.line, at.column, &original)) {
      window.flags |= kModifiedFlag;
      DrawLine(window, at.line, at.column, true);
    }
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  window.flags |= kModifiedFlag;
  if ((window.flags & kRedrawFlag) == 0) DrawLine(window, at.line, at.column, true);
  cursor.column = static_cast<uint16_t>(at.column + run.replacement.length - 1);
  return true;
}

// Stores what the dialog chose; false when it was cancelled.
bool AskSearchDialog() {
  EditorState& state = Editor();
  SearchRecord record;
  std::copy_n(state.searchText, kSearchTextSize, record.searchText);
  std::copy_n(state.replaceText, kSearchTextSize, record.replaceText);
  record.options = static_cast<uint8_t>(
      ((state.modeFlags >> kBoxModeShift) & kBoxModeFlags) |
      ((state.optionFlags & kOptionNoConfirmation) != 0 ? kBoxNoConfirmation : 0));
  record.button = (state.modeFlags & kModeReplace) != 0 ? kButtonReplace : kButtonSearch;
  const uint16_t key = RunEditorSetDialog(kSearchResource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button == kButtonCancel) return false;

  record.searchText[kSearchTextSize - 1] = 0;
  record.replaceText[kSearchTextSize - 1] = 0;
  std::copy_n(record.searchText, kSearchTextSize, state.searchText);
  std::copy_n(record.replaceText, kSearchTextSize, state.replaceText);
  state.modeFlags =
      static_cast<uint8_t>((state.modeFlags & (kModeAutoIndent | kModeFixedTab | kModeUnindent)) |
                           ((record.options & kBoxModeFlags) << kBoxModeShift) |
                           (record.button == kButtonReplace ? kModeReplace : 0));
  state.optionFlags = static_cast<uint8_t>(
      (state.optionFlags & ~kOptionNoConfirmation) |
      ((record.options & kBoxNoConfirmation) != 0 ? kOptionNoConfirmation : 0));
  return true;
}

void RunSearch(EditWindow& window, bool withDialog) {
  TextPosition& cursor = window.cursor();
  const TextPosition remembered = cursor;
  if (withDialog && !AskSearchDialog()) return;
  if (Editor().searchText[0] == 0) {
    ui::ReportError(ui::kErrorNoSearchString);
    return;
  }
  // Only the dialog starts at the top; ^L goes on from the cursor.
  const bool fromTop = withDialog && (Editor().modeFlags & kModeSearchFromTop) != 0;
  if (fromTop) cursor = OneBefore({0, 0});

  SearchRun run;
  SetUpRun(run);
  // The place before the top lies before any block, whatever its wrapped
  // column compares as.
  const TextPosition blockBegin = window.positions[kBlockBegin];
  if (run.inBlock && (fromTop || cursor < blockBegin)) cursor = OneBefore(blockBegin);

  bool found = false;
  while (StepForward(window)) {
    if (run.inBlock && cursor >= window.positions[kBlockEnd]) break;
    SkipToCandidate(window, run);
    if (!MatchesAt(window, run, cursor)) continue;
    if (!run.replace) return;
    if (!run.noConfirmation) {
      const Answer answer = AskReplace(window, run);
      if (answer == Answer::kStop) return;
      found = true;
      if (answer == Answer::kSkip) continue;
    }
    if (!ReplaceAtCursor(window, run)) return;
    found = true;
  }
  if (found) return;
  cursor = remembered;
  ui::ReportError(ui::kErrorSearchStringNotFound);
}

}  // namespace

void Search(EditWindow& window) {
  Editor().modeFlags &= static_cast<uint8_t>(~kModeReplace);
  RunSearch(window, true);
}

void Replace(EditWindow& window) {
  Editor().modeFlags |= kModeReplace;
  RunSearch(window, true);
}

void RepeatSearch(EditWindow& window) {
  RunSearch(window, false);
}

void EditMenuSearch(EditWindow& window) {
  const uint8_t previous = ui::WinCurrent();
  ui::WinSelect(window.windowHandle);
  Search(window);
  ui::WinSelect(previous);
}

}  // namespace editor
