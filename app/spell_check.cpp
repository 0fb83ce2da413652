#include "app/spell_check.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/personal_words.h"
#include "app/spell_settings.h"
#include "editor/editor_view.h"
#include "editor/line_code_points.h"
#include "editor/tex_words.h"
#include "host/code_points.h"
#include "host/cp437.h"
#include "host/cp437_utf8.h"
#include "host/spell_dictionary.h"
#include "host/utf8.h"
#include "lang/edition.h"
#include "ui/controls/list_box.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace app {
namespace {

constexpr uint16_t kOkButtonRow = 0;  // in the editor set
// A message box is its text and 4 cells wider; it must fit the narrowest
// screen.
constexpr std::size_t kLongestMessage = 72;
constexpr std::size_t kFieldSize = 41;  // 40 characters and the terminator
constexpr std::size_t kMostSuggestions = 30;

enum Button : uint8_t {
  kReplace = 0,
  kReplaceAll = 1,
  kAdd = 2,
  kIgnore = 3,
  kIgnoreAll = 4,
  kCancel = 5,
};

// The items of "Spelling" that run the callback.
constexpr uint8_t kReplacementItem = 5;
constexpr uint8_t kSuggestionsItem = 6;

#pragma pack(push, 1)
struct SpellingRecord {
  char word[kFieldSize];
  uint8_t button;
  char replacement[kFieldSize];
  void** list;
  uint16_t selected;
};
#pragma pack(pop)
static_assert(sizeof(SpellingRecord) == 2 * kFieldSize + 1 + sizeof(void*) + 2);

struct SpellState {
  std::unique_ptr<host::SpellDictionary> dictionary;
  std::string name;
  // Each word asked about in this run: known (or added, or ignored for
  // good) or not. Texts repeat their words, so most are answered here.
  std::unordered_map<std::u32string, bool> known;
  std::u32string key;  // the word being looked up, kept to spare allocations
};

SpellState g_spell;

std::string Utf8Of(std::u32string_view text) {
  std::string utf8;
  for (const char32_t c : text) host::AppendUtf8(utf8, c);
  return utf8;
}

std::u32string CodePointsOfUtf8(std::string_view utf8) {
  std::u32string points;
  for (std::size_t i = 0; i < utf8.size();) {
    const host::Utf8Scan scan =
        static_cast<uint8_t>(utf8[i]) < 0x80
            ? host::Utf8Scan{host::Utf8Scan::Status::Complete, static_cast<char32_t>(utf8[i]), 1}
            : host::ScanUtf8(utf8.substr(i));
    if (scan.status != host::Utf8Scan::Status::Complete) return {};
    points.push_back(scan.character);
    i += scan.length;
  }
  return points;
}

// Dialogs show and take code page 437 characters; a letter the code page
// lacks shows as the stand-in ■. False when the text is cut to fit.
bool DialogTextOf(std::u32string_view text, char (&out)[kFieldSize]) {
  std::size_t used = 0;
  for (; used < text.size() && used < kFieldSize - 1; ++used) {
    const int byte = host::Cp437ByteOfGlyph(text[used]);
    out[used] = static_cast<char>(byte > 0 ? byte : host::kExtendedStandIn);
  }
  out[used] = '\0';
  return used == text.size();
}

std::u32string CodePointsOfDialogText(const char* text) {
  std::u32string points;
  for (; *text != '\0'; ++text) {
    const auto byte = static_cast<uint8_t>(*text);
    points.push_back(byte < 0x80 ? char32_t{byte} : host::Cp437ToUnicode(byte));
  }
  return points;
}

void ShowMessage(const std::string& text) {
  const std::string shown = text.substr(0, kLongestMessage);
  if (!ui::PushMemorySource(lang::EditorSet())) {
    ui::Beep();
    return;
  }
  void* buttons = ui::LoadResource(kOkButtonRow);
  const uint8_t answer =
      buttons != nullptr ? ui::MessageBox(shown.c_str(), buttons) : ui::kNoMessageBox;
  ui::FreeResource(buttons);
  ui::PopSource();
  if (answer == ui::kNoMessageBox) ui::Beep();
}

// The dictionary, opened with the user's own words at the first check;
// false, after saying which package to install, when there is none.
bool OpenDictionary() {
  if (g_spell.dictionary != nullptr) return true;
  const std::string name = ChosenDictionary();
  g_spell.dictionary = host::SpellDictionary::Open(name);
  if (g_spell.dictionary == nullptr) {
    const lang::EditionTexts& texts = lang::Texts();
    ShowMessage(texts.spellNoDictionary + name + texts.spellInstallPackage +
                host::DictionaryPackage(name) + texts.spellInstallEnd);
    return false;
  }
  g_spell.name = name;
  char path[host::kDosPathSize];
  if (PersonalWordsPath(name, path)) {
    for (const std::string& word : ReadPersonalWords(path)) g_spell.dictionary->Add(word);
  }
  return true;
}

bool Known(std::u32string_view spelling) {
  g_spell.key.assign(spelling);
  const auto found = g_spell.known.find(g_spell.key);
  if (found != g_spell.known.end()) return found->second;
  const bool known = g_spell.dictionary->Knows(Utf8Of(spelling));
  g_spell.known.emplace(g_spell.key, known);
  return known;
}

void AddToPersonalList(std::u32string_view spelling) {
  const std::string word = Utf8Of(spelling);
  g_spell.dictionary->Add(word);
  g_spell.known[std::u32string(spelling)] = true;
  char path[host::kDosPathSize];
  bool saved = false;
  if (word.size() <= kLongestPersonalWord && PersonalWordsPath(g_spell.name, path)) {
    // Read anew: another run of the program may have added words meanwhile.
    std::vector<std::string> words = ReadPersonalWords(path);
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    saved = WritePersonalWords(path, words);
  }
  if (!saved) ShowMessage(lang::Texts().spellListNotSaved);
}

// A chosen suggestion becomes the replacement; Enter or a click in the
// list, and Enter in the replacement, answer Replace.
uint8_t SpellingCallback(void**, uint8_t* data, uint8_t* current, uint16_t* resultKey,
                         uint8_t changed) {
  SpellingRecord& record = *reinterpret_cast<SpellingRecord*>(data);
  const bool answered = *resultKey == ui::keys::Enter || *resultKey == ui::keys::Chosen;
  if (answered) record.button = kReplace;
  if (*current != kSuggestionsItem || (changed == 0 && !answered)) return ui::kRedrawNothing;
  const auto& header = *static_cast<const ui::ListHeader*>(record.list[0]);
  if (record.selected >= (header.count[0] << 8 | header.count[1])) return ui::kRedrawNothing;
  std::strcpy(record.replacement, static_cast<const char*>(record.list[1 + record.selected]));
  return ui::kRedrawAll;
}

// The rows of the text above the dialog.
constexpr uint16_t kRowsAboveDialog = 4;

// The word marked as the block, the cursor on it, its line among the first
// rows of the view, which the dialog leaves uncovered.
void ShowWord(editor::EditWindow& text, uint16_t line, const editor::TexWord& word) {
  text.blockBegin() = {static_cast<uint16_t>(word.begin), line};
  text.blockEnd() = {static_cast<uint16_t>(word.end), line};
  text.cursor() = {static_cast<uint16_t>(word.begin), line};
  if (line < text.topLine || line >= text.topLine + kRowsAboveDialog) {
    text.topLine = line > 0 ? static_cast<uint16_t>(line - 1) : 0;
  }
  text.flags |= editor::kRedrawFlag;
  const uint8_t previous = ui::WinCurrent();
  ui::WinSelect(text.windowHandle);
  editor::EnsureCursorVisible(text);
  editor::RedrawText(text, false);
  editor::DrawStatusNumbers(text);
  ui::WinSelect(previous);
}

// Asks what to do with the unknown word; the replacement, when one is
// chosen, as code points.
Button Ask(std::u32string_view spelling, std::u32string* replacement) {
  SpellingRecord record{};
  static_cast<void>(DialogTextOf(spelling, record.word));  // a long word shows its start
  std::vector<std::u32string> suggestions;
  std::vector<std::string> shown;
  for (const std::string& suggestion : g_spell.dictionary->Suggest(Utf8Of(spelling))) {
    std::u32string points = CodePointsOfUtf8(suggestion);
    char text[kFieldSize];
    if (shown.size() < kMostSuggestions && !points.empty() && DialogTextOf(points, text)) {
      suggestions.push_back(std::move(points));
      shown.emplace_back(text);
    }
  }
  ui::ListHeader header = {
      ui::kListClickChooses, {0, static_cast<uint8_t>(shown.size())}, 4, 3, 42, 1, 4, 38, {0, 0}};
  void* list[1 + kMostSuggestions];
  list[0] = &header;
  for (std::size_t i = 0; i < shown.size(); ++i) list[1 + i] = shown[i].data();
  record.list = list;
  std::strcpy(record.replacement, shown.empty() ? record.word : shown.front().c_str());
  record.button = kReplace;

  // The built-in set's dialog: a user's EDIT.RSC made before it existed
  // lacks it.
  ui::ModalDialog dialog(kSpellingResource, lang::MainSet());
  if (!dialog) return kCancel;
  const uint16_t key = dialog.Run(reinterpret_cast<uint8_t*>(&record), SpellingCallback);
  if (key == ui::keys::Esc || record.button > kCancel) return kCancel;
  if (record.button != kReplace && record.button != kReplaceAll) {
    return static_cast<Button>(record.button);
  }
  record.replacement[kFieldSize - 1] = '\0';
  // A suggestion as the dictionary wrote it, letters beyond the code page
  // included; the word left as it stood needs no replacing.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != record.replacement) continue;
    *replacement = suggestions[i];
    return static_cast<Button>(record.button);
  }
  if (std::strcmp(record.replacement, record.word) == 0) return kIgnore;
  *replacement = CodePointsOfDialogText(record.replacement);
  return static_cast<Button>(record.button);
}

// Puts `replacement` in place of the word, the cursor behind it; false,
// with the text as it was and the shortage reported, when it does not fit.
// A replacement the line cannot hold leaves the word, with a beep.
bool ReplaceWord(editor::EditWindow& text, uint16_t line, const editor::TexWord& word,
                 std::u32string_view replacement) {
  std::u16string characters;
  if (!editor::LineCharactersOf(replacement, characters)) {
    ui::Beep();
    text.cursor() = {static_cast<uint16_t>(word.end), line};
    return true;
  }
  const auto column = static_cast<uint16_t>(word.begin);
  const auto count = static_cast<uint16_t>(word.end - word.begin);
  const std::u16string original(text.lines[line].text + column, count);
  const editor::LineRecord inserted{static_cast<uint16_t>(characters.size()), characters.data()};
  const editor::LineRecord kept{count, const_cast<editor::TextChar*>(original.data())};
  if (!editor::DeleteText(&text, line, column, count)) {
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  if (!editor::InsertText(&text, line, column, &inserted)) {
    if (!editor::InsertText(&text, line, column, &kept)) text.flags |= editor::kModifiedFlag;
    ui::ReportError(ui::kErrorNoMemory);
    return false;
  }
  text.flags |= editor::kModifiedFlag | editor::kRedrawFlag;
  text.cursor() = {static_cast<uint16_t>(column + characters.size()), line};
  text.blockBegin() = text.blockEnd() = text.cursor();
  return true;
}

// One line from column `from` on. The line is read anew after each
// replacement, from its first state, since its words have moved.
enum class LineOutcome : uint8_t { kDone, kStopped };

struct Run {
  editor::EditWindow& text;
  editor::TexWordOptions options;
  std::u32string points;
  editor::TexWords words;
  std::unordered_map<std::u32string, std::u32string> replaceAll;
};

LineOutcome CheckLine(Run& run, uint16_t line, editor::TexWordState& state, uint32_t from) {
  const editor::TexWordState atStart = state;
  for (;;) {
    editor::LineCodePoints(run.text.lines[line], run.points);
    state = editor::SplitTexWords(run.points, atStart, run.options, run.words);
    bool replaced = false;
    for (const editor::TexWord& word : run.words.words) {
      if (word.end <= from) continue;
      const std::u32string_view spelling = run.words.Spelling(word);
      if (Known(spelling)) continue;
      std::u32string replacement;
      const auto everywhere = run.replaceAll.find(std::u32string(spelling));
      Button answer = kReplace;
      if (everywhere != run.replaceAll.end()) {
        replacement = everywhere->second;
      } else {
        ShowWord(run.text, line, word);
        answer = Ask(spelling, &replacement);
      }
      if (answer == kCancel) return LineOutcome::kStopped;
      if (answer == kIgnoreAll) g_spell.known[std::u32string(spelling)] = true;
      if (answer == kAdd) AddToPersonalList(spelling);
      if (answer == kReplaceAll) run.replaceAll[std::u32string(spelling)] = replacement;
      if (answer != kReplace && answer != kReplaceAll) {
        from = word.end;
        continue;
      }
      if (!ReplaceWord(run.text, line, word, replacement)) return LineOutcome::kStopped;
      from = run.text.cursor().column;
      replaced = true;
      break;
    }
    if (!replaced) return LineOutcome::kDone;
  }
}

bool IsGerman(std::string_view dictionary) {
  const std::size_t slash = dictionary.rfind('/');
  if (slash != std::string_view::npos) dictionary.remove_prefix(slash + 1);
  return dictionary.substr(0, 2) == "de";
}

}  // namespace

void SpellCheckInit() {
  g_spell = SpellState{};
}

void SpellCheck(editor::EditWindow& text) {
  if (!OpenDictionary()) return;
  Run run{text, {IsGerman(g_spell.name)}, {}, {}, {}};
  const editor::TextPosition start = text.cursor();
  editor::TexWordState state;
  for (uint16_t line = 0; line < start.line; ++line) {
    editor::LineCodePoints(text.lines[line], run.points);
    state = editor::SplitTexWords(run.points, state, run.options, run.words);
  }
  uint32_t from = start.column;
  for (uint32_t line = start.line; line < text.lineCount; ++line) {
    if (CheckLine(run, static_cast<uint16_t>(line), state, from) == LineOutcome::kStopped) return;
    from = 0;
  }
  ShowMessage(lang::Texts().spellEndOfText);
}

}  // namespace app
