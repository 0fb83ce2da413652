/*
 * Tests searching and replacing from the stored settings through to the cursor and the text.
 * RepeatSearch works straight from the strings and flags in EditorState, while Search and Replace
 * first open a dialog that the tests fill in with queued keys. Once the queue is empty, the
 * fixture reads the screen, answers replace questions from a list and closes message boxes, noting
 * their codes. A test therefore sets up the text first, then the settings, keys and answers, and
 * starts the command last.
 */
#include "editor/search.h"

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/code_points.h"
#include "tests/editor/editing_fixture.h"
#include "tests/support/key_strokes.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/screen.h"
#include "tests/support/text_lines.h"

namespace editor {
namespace {

using testsupport::Stroke;

// The bits of modeFlags that belong to searching. Store replaces just these, and the dialog tests
// use the mask to tell them from the auto-indent and unindent bits beside them.
constexpr uint8_t kSearchModes =
    kModeSearchFromTop | kModeSearchInBlock | kModeIgnoreCase | kModeWholeWords | kModeReplace;

using Keys = std::vector<uint16_t>;

// The index is the error code that Answer notes, so the order must match the ui error codes. Codes
// start at 1, which leaves entry 0 null and never searched for.
const char* const kMessages[] = {
    nullptr,
    "File not found.",
    "File cannot be created.",
    "Not enough memory.",
    "Disk full.",
    "You didn't enter a search string.",
    "Search string not found.",
    "Invalid column number.",
    "Invalid row number.",
};

// Every wait on the screen after the script: a "Replace?" question is
// answered with the next of `answers_`, a message box with Enter after its
// code has been noted.
class SearchTest : public EditingTest {
 protected:
  void SetUp() override {
    EditingTest::SetUp();
    // The callback holds this and runs in the middle of a command, whenever it waits for a key and
    // the script is used up.
    backend_.OnScriptExhausted([this](host::HeadlessBackend& backend) { Answer(backend); });
  }

  // Tells what the command is waiting for by the text on the screen. The question is looked for
  // first, then the messages; for anything else the test fails, and Esc is sent so that the
  // command can still return.
  void Answer(host::HeadlessBackend& backend) {
    const std::string screen = backend.ScreenText();
    if (screen.find("Replace?") != std::string::npos) {
      ++questions_;
      // Runs before the answer is queued, while the question still stands on the screen, so a test
      // can look at it.
      if (onQuestion_) onQuestion_(backend);
      if (answers_.empty()) {
        ADD_FAILURE() << "an unexpected question";
        backend.Key(Stroke(ui::keys::Esc));
        return;
      }
      // One entry may be several keys, such as Space and then Enter; they answer a single question
      // together.
      for (const uint16_t key : answers_.front()) backend.Key(key);
      answers_.pop_front();
      return;
    }
    for (int code = 1; code <= 8; ++code) {
      if (screen.find(kMessages[code]) != std::string::npos) {
        reports_.push_back(code);
        backend.Key(Stroke(ui::keys::Enter));
        return;
      }
    }
    ADD_FAILURE() << "waits on\n" << screen;
    backend.Key(Stroke(ui::keys::Esc));
  }

  // The stored strings and options, as a dialog would leave them.
  static void Store(const char* search, const char* replace, uint8_t modes, bool noConfirmation) {
    EditorState& state = Editor();
    testsupport::SetTerminated(state.searchText, kSearchTextSize, search);
    testsupport::SetTerminated(state.replaceText, kSearchTextSize, replace);
    // Clears the old search modes before setting the new ones and keeps the other bits. The cast
    // is needed because the bit operations are done in int.
    state.modeFlags = static_cast<uint8_t>((state.modeFlags & ~kSearchModes) | modes);
    state.optionFlags = static_cast<uint8_t>((state.optionFlags & ~kOptionNoConfirmation) |
                                             (noConfirmation ? kOptionNoConfirmation : 0));
  }

  // Loads the text and forgets the reports, answers and question count of the case before. Stored
  // strings, modes and onQuestion_ stay as they are, and answers have to be filled in after this
  // call.
  void Start(const Lines& lines, TextPosition cursor) {
    Load(lines, cursor);
    reports_.clear();
    answers_.clear();
    questions_ = 0;
  }

  std::vector<int> reports_;
  std::deque<Keys> answers_;
  int questions_ = 0;
  std::function<void(host::HeadlessBackend&)> onQuestion_;
};

// One search without replacing. Equal block ends mean that no block is marked, and where the text
// is not found, expected is the starting cursor.
struct FindCase {
  const char* name;
  Lines lines;
  TextPosition cursor;
  const char* pattern;
  uint8_t modes;
  TextPosition blockBegin;
  TextPosition blockEnd;
  TextPosition expected;
  std::vector<int> reports;
};

TEST_F(SearchTest, FindsWithEachOption) {
  const std::vector<int> none;
  const std::vector<int> notFound{ui::kErrorSearchStringNotFound};
  const TextPosition origin{0, 0};
  // A plain search starts one character behind the cursor, so "the" at {0, 0} is not found from
  // there. A block search begins at the block's first character, that one included, when the
  // cursor lies outside the block, but behind the cursor when it lies inside. The block's end is
  // exclusive: a match at {2, 0} is out when the block ends there. The literals with \xe1 are
  // split because a hex escape would take the following E or e as another digit.
  const FindCase cases[] = {
      {"after the cursor", {"one two three"}, origin, "two", 0, origin, origin, {4, 0}, none},
      {"not at the cursor itself", {"the end"}, origin, "the", 0, origin, origin, origin, notFound},
      {"over empty lines", {"abc", "", "x def"}, origin, "def", 0, origin, origin, {2, 2}, none},
      {"case counts", {"x WORD word"}, origin, "word", 0, origin, origin, {7, 0}, none},
      {"ignoring case",
       {"x WORD word"},
       origin,
       "word",
       kModeIgnoreCase,
       origin,
       origin,
       {2, 0},
       none},
      {"umlauts fold",
       {"x \x8eRGER"},
       origin,
       "\x84rger",
       kModeIgnoreCase,
       origin,
       origin,
       {2, 0},
       none},
      {"sharp s stays",
       {"x STRASSE STRA\xe1"
        "E"},
       origin,
       "stra\xe1"
       "e",
       kModeIgnoreCase,
       origin,
       origin,
       {10, 0},
       none},
      {"accents do not fold",
       {"x \x90"},
       origin,
       "\x82",
       kModeIgnoreCase,
       origin,
       origin,
       origin,
       notFound},
      {"not inside a word",
       {"x other the"},
       origin,
       "the",
       kModeWholeWords,
       origin,
       origin,
       {8, 0},
       none},
      {"between brackets",
       {"x (the)"},
       origin,
       "the",
       kModeWholeWords,
       origin,
       origin,
       {3, 0},
       none},
      {"at a line's start",
       {"x", "the y"},
       origin,
       "the",
       kModeWholeWords,
       origin,
       origin,
       {0, 1},
       none},
      {"at a line's end",
       {"x bathe the"},
       origin,
       "the",
       kModeWholeWords,
       origin,
       origin,
       {8, 0},
       none},
      {"an umlaut is a word character",
       {"x \x84the the"},
       origin,
       "the",
       kModeWholeWords,
       origin,
       origin,
       {7, 0},
       none},
      {"the last character of a line", {"abc", "x"}, origin, "c", 0, origin, origin, {2, 0}, none},
      {"a blank matches the end of a line",
       {"x words", "word"},
       origin,
       "word ",
       0,
       origin,
       origin,
       {0, 1},
       none},
      {"never across a line end", {"ab", "cd"}, origin, "b c", 0, origin, origin, origin, notFound},
      {"from the block's first character",
       {"x foo foo foo"},
       origin,
       "foo",
       kModeSearchInBlock,
       {6, 0},
       {13, 0},
       {6, 0},
       none},
      {"from a block beginning a line",
       {"foo", "foo"},
       origin,
       "foo",
       kModeSearchInBlock,
       {0, 1},
       {3, 1},
       {0, 1},
       none},
      {"not from the block's end",
       {"x foo foo"},
       origin,
       "foo",
       kModeSearchInBlock,
       origin,
       {2, 0},
       origin,
       notFound},
      {"inside the block from the cursor",
       {"foo foo foo"},
       {1, 0},
       "foo",
       kModeSearchInBlock,
       origin,
       {11, 0},
       {4, 0},
       none},
      {"no block, nothing",
       {"x foo"},
       origin,
       "foo",
       kModeSearchInBlock,
       origin,
       origin,
       origin,
       notFound},
      {"the cursor comes back", {"abc", "def"}, {1, 1}, "zz", 0, origin, origin, {1, 1}, notFound},
      {"starting at the top is for the dialog",
       {"the the"},
       {4, 0},
       "the",
       kModeSearchFromTop,
       origin,
       origin,
       {4, 0},
       notFound},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.lines, c.cursor);
    Window().blockBegin() = c.blockBegin;
    Window().blockEnd() = c.blockEnd;
    Store(c.pattern, "", c.modes, false);
    RepeatSearch(Window());
    EXPECT_EQ(Cursor(), c.expected);
    EXPECT_EQ(reports_, c.reports);
    // No case sets the replace mode, so neither the text nor its modified flag may change.
    EXPECT_EQ(Text(), c.lines);
    EXPECT_FALSE(Modified());
  }
}

TEST_F(SearchTest, RepeatingFindsTheNextMatchWhichMayOverlap) {
  Start({"-aaa", "aa"}, {0, 0});
  Store("aa", "", 0, false);
  // The match at column 2 shares a character with the one at column 1, so the search moves on by
  // one character and not by the length of the match. The fourth call finds nothing, keeps the
  // cursor and gives the single report.
  const TextPosition expected[] = {{1, 0}, {2, 0}, {0, 1}, {0, 1}};
  for (const TextPosition& position : expected) {
    RepeatSearch(Window());
    EXPECT_EQ(Cursor(), position);
  }
  EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorSearchStringNotFound}));
}

TEST_F(SearchTest, AnEmptySearchTextIsReported) {
  Start({"abc"}, {1, 0});
  // The other settings would start at the top and replace without asking; the unmoved cursor shows
  // that the empty string is reported before any of that happens.
  Store("", "x", kModeReplace | kModeSearchFromTop, true);
  RepeatSearch(Window());
  EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorNoSearchString}));
  EXPECT_EQ(Cursor(), (TextPosition{1, 0}));

  Start({"abc"}, {1, 0});
  // The same through the dialog: the stored string is still empty, and Enter accepts it as it
  // stands.
  backend_.Key(Stroke(ui::keys::Enter));
  Search(Window());
  EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorNoSearchString}));
  EXPECT_EQ(Cursor(), (TextPosition{1, 0}));
}

struct ConfirmCase {
  const char* name;
  std::vector<Keys> answers;  // one per question
  Lines expected;
  TextPosition cursor;
};

TEST_F(SearchTest, TheReplaceQuestion) {
  const Keys replace{Stroke(ui::keys::Enter)};
  const Keys skip{ui::keys::AltO};
  // Space ticks the question's box for not asking again, and the key after it decides the current
  // match. With Enter this match is replaced as well, with Alt+O it is skipped and just the later
  // ones are replaced.
  const Keys all{Stroke(ui::keys::Space), Stroke(ui::keys::Enter)};
  const Keys allButThis{Stroke(ui::keys::Space), ui::keys::AltO};
  // Where a finished run leaves the cursor: column 7, right behind the last character of "x a a
  // a". Stopping with Esc or Cancel leaves it on the match in question instead.
  const TextPosition end{7, 0};
  const ConfirmCase cases[] = {
      {"replace each", {replace, replace, replace}, {"x b b b"}, end},
      {"skip some", {skip, replace, skip}, {"x a b a"}, end},
      {"skip all: no message", {skip, skip, skip}, {"x a a a"}, end},
      {"Esc stops at the match", {replace, {Stroke(ui::keys::Esc)}}, {"x b a a"}, {4, 0}},
      {"Cancel stops at the match", {{ui::keys::AltC}}, {"x a a a"}, {2, 0}},
      {"replace all from here", {skip, all}, {"x a b b"}, end},
      {"the rest without asking", {allButThis}, {"x a b b"}, end},
  };
  for (const ConfirmCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({"x a a a"}, {0, 0});
    Store("a", "b", kModeReplace, false);
    // Has to follow Start, which empties the list.
    answers_.assign(c.answers.begin(), c.answers.end());
    RepeatSearch(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), c.cursor);
    // Fewer questions than matches show that the box works: "replace all from here" asks twice for
    // three matches, "the rest without asking" only once.
    EXPECT_EQ(questions_, static_cast<int>(c.answers.size()));
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(Modified(), c.expected != Lines{"x a a a"});
    // Ticking the box in the question holds for the current run and leaves the stored option
    // alone.
    EXPECT_EQ(Editor().optionFlags & kOptionNoConfirmation, 0);
  }
}

TEST_F(SearchTest, TheQuestionShowsTheMatchInTheDialogColours) {
  Lines lines(50, "line");
  lines[40] = "the match here";
  Start(lines, {0, 0});
  Store("match", "M", kModeReplace, false);
  // A copy taken before the search, to compare the colours with.
  const ui::ColourScheme scheme = ui::Screen().scheme;
  // Line 40 lands on the last text row, 23.
  std::vector<uint8_t> attributes;
  // The colours are taken while the question is open, because by the time RepeatSearch returns
  // they have been put back.
  onQuestion_ = [&attributes](host::HeadlessBackend& backend) {
    for (const int column : {3, 4, 13, 14}) attributes.push_back(backend.AttributeAt(23, column));
  };
  answers_ = {{ui::keys::AltO}};
  RepeatSearch(Window());
  EXPECT_EQ(Window().topLine, 18);
  // Column 3 is the blank before the match and keeps the normal colour; column 4 is where the
  // match begins.
  EXPECT_EQ(attributes, (std::vector<uint8_t>{scheme.normal, scheme.highlight, scheme.highlight,
                                              scheme.highlight}));
  EXPECT_EQ(ScreenRow(23, 14), "the match here");
  // Once the search is over, the cell where the match began has its normal colour again.
  EXPECT_EQ(host::VideoMemory()[23 * 80 + 4] >> 8, scheme.normal);
  EXPECT_EQ(Cursor(), (TextPosition{4, 49}));
}

struct ReplaceCase {
  const char* name;
  Lines lines;
  const char* pattern;
  const char* replacement;
  uint8_t modes;
  TextPosition blockEnd;
  Lines expected;
  TextPosition cursor;
};

TEST_F(SearchTest, ReplacesWithoutConfirmation) {
  // The cursor starts at {0, 0} and the search behind it, so the first match stands at column 1 or
  // later, or on the next line. The search goes on behind what was put in, which keeps "x" to "xx"
  // from repeating on its own result, while an empty replacement looks again at the same column:
  // "aab" loses both letters. A blank matched at a line's end is not in the text, so "x ab"
  // becomes "x c". The block ending at {5, 0} leaves out the a that begins there.
  const ReplaceCase cases[] = {
      {"continues behind the replacement", {"-x-x"}, "x", "xx", 0, {}, {"-xx-xx"}, {6, 0}},
      {"an empty replacement", {"-aa-a"}, "a", "", 0, {}, {"--"}, {2, 0}},
      {"an empty replacement at column 0", {"x", "aab"}, "a", "", 0, {}, {"x", "b"}, {1, 1}},
      {"a line emptied", {"x", "aa"}, "a", "", 0, {}, {"x", ""}, {0, 1}},
      {"whole words",
       {"x the other the"},
       "the",
       "a",
       kModeWholeWords,
       {},
       {"x a other a"},
       {11, 0}},
      {"ignoring case", {"x Ab aB"}, "ab", "c", kModeIgnoreCase, {}, {"x c c"}, {5, 0}},
      {"blanks behind the line", {"x ab", "ab"}, "ab ", "c", 0, {}, {"x c", "c"}, {1, 1}},
      {"up to the block's end",
       {"-a a a"},
       "a",
       "b",
       kModeSearchInBlock,
       {5, 0},
       {"-b b a"},
       {5, 0}},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.lines, {0, 0});
    Window().blockEnd() = c.blockEnd;
    // Replacing without confirmation is why no question may come up in these cases.
    Store(c.pattern, c.replacement, kModeReplace | c.modes, true);
    RepeatSearch(Window());
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(Cursor(), c.cursor);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(questions_, 0);
    EXPECT_TRUE(Modified());
  }
}

TEST_F(SearchTest, AReplacementThatCannotBeMadeKeepsTheMatch) {
  // Longer than a line may be.
  const std::string full = "-b" + std::string(kMaxLineLength - 2, 'x');
  // The line already has kMaxLineLength characters, and the replacement would add two. The refusal
  // is reported with the same code as a lack of memory, and the cursor stays on the match.
  Start({full}, {0, 0});
  Store("b", "ccc", kModeReplace, true);
  RepeatSearch(Window());
  EXPECT_EQ(Text(), Lines{full});
  EXPECT_EQ(Cursor(), (TextPosition{1, 0}));
  EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorNoMemory}));

  // Memory: each allocation of the replacement fails in turn.
  const auto prepare = [this] {
    Start({"-a-a"}, {0, 0});
    Store("a", "bb", kModeReplace, true);
  };
  prepare();
  // Counting starts after the text is loaded, so a full run gives just the allocations made by the
  // two replacements.
  host::MemResetCounters();
  RepeatSearch(Window());
  ASSERT_EQ(Text(), Lines{"-bb-bb"});
  const long needed = host::MemAllocCount();
  for (long n = 1; n <= needed; ++n) {
    SCOPED_TRACE(n);
    prepare();
    // Armed after prepare, so that loading the text does not use up the count.
    host::MemFailAt(n);
    RepeatSearch(Window());
    // Switched off before the checks, which may allocate memory themselves.
    host::MemFailAt(0);
    // The two replacements are expected to need the same number of allocations. A failure in the
    // first half leaves the text whole and the cursor at column 1; one in the second half comes
    // after "-bb" is in place, when the second a stands at column 4.
    EXPECT_EQ(Text(), n <= needed / 2 ? Lines{"-a-a"} : Lines{"-bb-a"});
    EXPECT_EQ(Cursor(), (TextPosition{static_cast<uint16_t>(n <= needed / 2 ? 1 : 4), 0}));
    EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorNoMemory}));
  }
}

class SearchDialogTest : public SearchTest {};

TEST_F(SearchDialogTest, ShowsTheStoredStringsAndOptions) {
  Start({"abc"}, {0, 0});
  Store("needle", "thread", kModeSearchFromTop | kModeWholeWords, true);
  // Esc closes the dialog again; the test is about the screen it showed while waiting. The ticked
  // boxes must match the stored bits and the others stay empty.
  const std::string shown = AnswerEachWait(Stroke(ui::keys::Esc), [this] { Search(Window()); });
  for (const char* text :
       {"Search and Replace", "Search    : needle_", "Replace by: thread_",
        "[X] Start search at top of text", "[ ] Search only in marked block", "[ ] Ignore case",
        "[X] Search only for whole words", "[X] Replace without confirmation", " Search ",
        " Replace ", " Cancel "}) {
    EXPECT_NE(shown.find(text), std::string::npos) << text;
  }
}

struct DialogCase {
  const char* name;
  bool replace;  // ^Q^A rather than ^Q^F
  Keys keys;
  const char* search;
  const char* replacement;
  uint8_t modes;  // the search modes afterwards
  bool noConfirmation;
};

TEST_F(SearchDialogTest, StoresWhatTheDialogChose) {
  const uint8_t fromTopIgnoring = kModeSearchFromTop | kModeIgnoreCase;  // the initial modes
  // The key z goes into the search field. Enter does what the dialog was opened for, whereas the
  // Search and Replace buttons decide for themselves and change kModeReplace to suit. Boxes toggle
  // from the initial modes: pressing all five Alt keys turns off top and ignore case and turns on
  // block, whole words and no confirmation. By Space, two Tabs reach the first box and three Downs
  // the fourth, so only top and whole words change.
  const DialogCase cases[] = {
      {"Enter searches", false, {'z', Stroke(ui::keys::Enter)}, "z", "", fromTopIgnoring, false},
      {"Enter replaces after ^Q^A",
       true,
       {'z', Stroke(ui::keys::Enter)},
       "z",
       "",
       fromTopIgnoring | kModeReplace,
       false},
      {"the Search button", true, {'z', ui::keys::AltS}, "z", "", fromTopIgnoring, false},
      {"the Replace button",
       false,
       {'z', Stroke(ui::keys::Tab), 'y', ui::keys::AltR},
       "z",
       "y",
       fromTopIgnoring | kModeReplace,
       false},
      {"every box toggled",
       false,
       {'z', ui::keys::AltT, ui::keys::AltB, ui::keys::AltI, ui::keys::AltW, ui::keys::AltF,
        Stroke(ui::keys::Enter)},
       "z",
       "",
       kModeSearchInBlock | kModeWholeWords,
       true},
      {"boxes by Space",
       false,
       {'z', Stroke(ui::keys::Tab), Stroke(ui::keys::Tab), Stroke(ui::keys::Space),
        ui::keys::Down, ui::keys::Down, ui::keys::Down, Stroke(ui::keys::Space),
        Stroke(ui::keys::Enter)},
       "z",
       "",
       kModeIgnoreCase | kModeWholeWords,
       false},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog opens with the stored values and stores its result, so without this each case
    // would start from the one before.
    EditorStateInit();
    Start({"q"}, {0, 0});  // nothing to find: no question comes
    for (const uint16_t key : c.keys) backend_.Key(key);
    if (c.replace) {
      Replace(Window());
    } else {
      Search(Window());
    }
    // A key left over would mean that the dialog closed before taking the whole script.
    EXPECT_TRUE(backend_.ScriptDone());
    EXPECT_EQ(testsupport::StringOfTerminated(Editor().searchText), c.search);
    EXPECT_EQ(testsupport::StringOfTerminated(Editor().replaceText), c.replacement);
    EXPECT_EQ(Editor().modeFlags & kSearchModes, c.modes);
    EXPECT_EQ((Editor().optionFlags & kOptionNoConfirmation) != 0, c.noConfirmation);
    // The dialog must leave the mode bits that are not its own at their initial values.
    EXPECT_EQ(Editor().modeFlags & ~kSearchModes, kModeAutoIndent | kModeUnindent);
  }
}

TEST_F(SearchDialogTest, CancelStoresNothing) {
  for (const uint16_t key : {Stroke(ui::keys::Esc), ui::keys::AltC}) {
    SCOPED_TRACE(key);
    EditorStateInit();
    Store("old", "older", kModeReplace, false);
    Start({"old new"}, {5, 0});
    backend_.Text("new");
    backend_.Key(ui::keys::AltI);
    // Esc and the Cancel button must do the same: the typed string and the toggled ignore-case box
    // are both dropped.
    backend_.Key(key);
    Search(Window());
    EXPECT_EQ(testsupport::StringOfTerminated(Editor().searchText), "old");
    EXPECT_EQ(Editor().modeFlags & kSearchModes, 0);  // ^Q^F cleared the replace mode
    EXPECT_EQ(Cursor(), (TextPosition{5, 0}));
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(SearchDialogTest, StartingAtTheTopFindsAMatchAtTheCursor) {
  for (const bool fromTop : {true, false}) {
    SCOPED_TRACE(fromTop);
    EditorStateInit();
    Start({"the end", "the"}, {0, 0});
    backend_.Text("the");
    if (!fromTop) backend_.Key(ui::keys::AltT);
    backend_.Key(Stroke(ui::keys::Enter));
    Search(Window());
    EXPECT_EQ(Cursor(), (TextPosition{0, static_cast<uint16_t>(fromTop ? 0 : 1)}));
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(SearchDialogTest, TakesCharactersTheCodePageLacks) {
  const char16_t euro = host::ExtendedCharOf(U'\u20AC');
  const char16_t dash = host::ExtendedCharOf(U'\u2014');
  std::u16string line = {u'5', euro, u' ', dash, u' ', u'7', euro, u' ', dash};
  Start({""}, {3, 0});
  const LineRecord record = testsupport::RecordOf(line);
  ASSERT_TRUE(ReplaceLine(&Window(), 0, &record));
  backend_.Text("\u20AC \u2014");
  // Switches off starting at the top. From column 3 the search passes by the match at column 1 and
  // finds the one at column 6.
  backend_.Key(ui::keys::AltT);
  backend_.Key(Stroke(ui::keys::Enter));
  Search(Window());
  EXPECT_EQ(Cursor(), (TextPosition{6, 0}));
  backend_.Text("\u2014");
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Text("\u2013");
  // The first dialog stored the box as off, so this second Alt+T turns it on again. That is why
  // the dash at column 3, before the cursor, is replaced along with the one at column 8.
  backend_.Key(ui::keys::AltT);
  backend_.Key(ui::keys::AltF);
  backend_.Key(Stroke(ui::keys::Enter));
  Replace(Window());
  EXPECT_EQ(Text(), (Lines{"5\u20AC \u2013 7\u20AC \u2013"}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SearchDialogTest, ReplaceAllFromTheTop) {
  Start({"a", "xa", "", "a"}, {1, 1});
  backend_.Text("a");
  backend_.Key(Stroke(ui::keys::Tab));
  backend_.Text("b");
  backend_.Key(ui::keys::AltF);
  backend_.Key(Stroke(ui::keys::Enter));
  Replace(Window());
  EXPECT_EQ(Text(), (Lines{"b", "xb", "", "b"}));
  EXPECT_EQ(Cursor(), (TextPosition{1, 3}));
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(questions_, 0);

  // ^L repeats the replacement from the cursor, here the end of the text.
  RepeatSearch(Window());
  EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorSearchStringNotFound}));
}

TEST_F(SearchDialogTest, OnlyInTheBlockFromTheTop) {
  Start({"foo foo"}, {0, 0});
  Window().blockBegin() = {4, 0};
  Window().blockEnd() = {7, 0};
  backend_.Text("foo");
  // Adds the block to starting at the top, which is already on. The first foo, at the cursor, lies
  // outside the block and must be passed over.
  backend_.Key(ui::keys::AltB);
  backend_.Key(Stroke(ui::keys::Enter));
  Search(Window());
  EXPECT_EQ(Cursor(), (TextPosition{4, 0}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SearchDialogTest, TheEditMenuSearchesInTheTextsWindow) {
  Start({"abc def"}, {0, 0});
  // Opened last, this window is the current one when the command starts. The search has to work in
  // the text's own window and make this one current again.
  const uint8_t other = ui::WinOpen(10, 10, 20, 3, ui::Screen().scheme.normal);
  ASSERT_NE(other, 0);
  Store("def", "", 0, false);
  backend_.Key(Stroke(ui::keys::Enter));
  EditMenuSearch(Window());
  EXPECT_EQ(Cursor(), (TextPosition{4, 0}));
  EXPECT_EQ(ui::WinCurrent(), other);
}

TEST_F(SearchDialogTest, FailuresBeepOrReportNoMemory) {
  Start({"abc"}, {1, 0});
  // With the first allocation failing, no message box is expected to appear, and the bell is the
  // one sign of the failure.
  host::MemFailAt(1, true);
  Search(Window());
  host::MemFailAt(0);
  EXPECT_EQ(backend_.Bells(), 1);
  EXPECT_TRUE(reports_.empty());

  // Here the first allocation succeeds and the next one fails, and this time the message box can
  // be shown. The cursor does not move in either case.
  host::MemFailAt(2);
  Search(Window());
  host::MemFailAt(0);
  EXPECT_EQ(reports_, (std::vector<int>{ui::kErrorNoMemory}));
  EXPECT_EQ(Cursor(), (TextPosition{1, 0}));
}

}  // namespace
}  // namespace editor
