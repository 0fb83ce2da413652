/*
 * Cuts a line of TeX into the words a reader would see, leaving out commands, keys, math, verbatim
 * text and comments. A splitter walks the line once, and at each step the carried state picks the
 * reader: verbatim, math, command arguments or plain text. Letters found in plain text go to a
 * word builder, which appends them to a spelling buffer shared by the line's words and records the
 * columns they came from. Whatever is still open at the line's end is returned as the state for
 * the next line, so lines must be fed in order.
 */
#include "editor/tex_words.h"

#include <algorithm>
#include <iterator>

namespace editor {
namespace {

using Line = std::u32string_view;

constexpr bool IsAsciiLetter(char32_t c) {
  // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 0x61. The neighbours stay
  // out: '@' gives 0x60, just below 'a', and '[' gives 0x7B, just above 'z'.
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
constexpr bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}
// Letters of control words; @ is one in packages and after \makeatletter.
constexpr bool IsCommandLetter(char32_t c) {
  return IsAsciiLetter(c) || c == '@';
}

struct CodeRange {
  // Both ends belong to the range.
  char32_t first;
  char32_t last;
};
// Beyond Latin-1 everything counts as a letter but punctuation, symbols,
// box drawing and the like.
constexpr CodeRange kNonLetters[] = {
    {0x2000, 0x2BFF}, {0x3000, 0x303F}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF20}, {0xFFF0, 0xFFFF},
};

bool IsLetter(char32_t c) {
  if (c < 0x80) return IsAsciiLetter(c);
  // The three letters among the Latin-1 signs: ª, µ and º.
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  // × and ÷ sit in the middle of the accented Latin-1 letters.
  if (c == 0xD7 || c == 0xF7 || c >= 0x1F000) return false;
  for (const CodeRange& range : kNonLetters) {
    if (c >= range.first && c <= range.last) return false;
  }
  return true;
}

// Commands whose braced arguments are keys, names or options rather than
// text, with the number of such arguments; an optional [...] argument
// before them is skipped too. Sorted, for the halving search.
struct KeyCommand {
  std::string_view name;
  // Counts only the leading arguments to skip, so \textcolor has 1: its colour is passed over and
  // the coloured text after it is still read.
  uint8_t arguments;
};
constexpr KeyCommand kKeyCommands[] = {
    {"Cite", 1},
    {"Cref", 1},
    {"LoadClass", 1},
    {"ProvidesClass", 1},
    {"ProvidesPackage", 1},
    {"RequirePackage", 1},
    {"addbibresource", 1},
    {"addtocounter", 1},
    {"addtolength", 2},
    {"autocite", 1},
    {"autoref", 1},
    {"begin", 1},
    {"bibitem", 1},
    {"bibliography", 1},
    {"bibliographystyle", 1},
    {"cite", 1},
    {"citeauthor", 1},
    {"citep", 1},
    {"citet", 1},
    {"citeyear", 1},
    {"color", 1},
    {"cref", 1},
    {"crefrange", 2},
    {"definecolor", 3},
    {"documentclass", 1},
    {"end", 1},
    {"eqref", 1},
    {"footcite", 1},
    {"foreignlanguage", 1},
    {"graphicspath", 1},
    {"href", 1},
    {"hspace", 1},
    {"hypersetup", 1},
    {"include", 1},
    {"includegraphics", 1},
    {"includeonly", 1},
    {"input", 1},
    {"label", 1},
    {"lstinputlisting", 1},
    {"nameref", 1},
    {"newcounter", 1},
    {"newenvironment", 1},
    {"newtheorem", 1},
    {"nocite", 1},
    {"nolinkurl", 1},
    {"pagecolor", 1},
    {"pageref", 1},
    {"pagestyle", 1},
    {"parencite", 1},
    {"ref", 1},
    {"renewenvironment", 1},
    {"selectlanguage", 1},
    {"setcounter", 1},
    {"setlength", 2},
    {"stepcounter", 1},
    {"textcite", 1},
    {"textcolor", 1},
    {"thispagestyle", 1},
    {"url", 1},
    {"usepackage", 1},
    {"usetikzlibrary", 1},
    {"vref", 1},
    {"vspace", 1},
};
// An entry out of order stops the build; otherwise the binary search in ControlWord could miss it.
// The order is by character code, capitals first, hence "Cref" before "addbibresource".
static_assert(std::is_sorted(std::begin(kKeyCommands), std::end(kKeyCommands),
                             [](const KeyCommand& a, const KeyCommand& b) {
                               return a.name < b.name;
                             }));

// Environments that hold no words, and the mode each opens.
struct Environment {
  // Compared whole, so a starred form needs its own row.
  std::u32string_view name;
  TexMode mode;
};
constexpr Environment kEnvironments[] = {
    {U"equation", TexMode::kMathEnvironment}, {U"equation*", TexMode::kMathEnvironment},
    {U"align", TexMode::kMathEnvironment},    {U"align*", TexMode::kMathEnvironment},
    {U"alignat", TexMode::kMathEnvironment},  {U"alignat*", TexMode::kMathEnvironment},
    {U"flalign", TexMode::kMathEnvironment},  {U"flalign*", TexMode::kMathEnvironment},
    {U"gather", TexMode::kMathEnvironment},   {U"gather*", TexMode::kMathEnvironment},
    {U"multline", TexMode::kMathEnvironment}, {U"multline*", TexMode::kMathEnvironment},
    {U"eqnarray", TexMode::kMathEnvironment}, {U"eqnarray*", TexMode::kMathEnvironment},
    {U"math", TexMode::kMathEnvironment},     {U"displaymath", TexMode::kMathEnvironment},
    {U"verbatim", TexMode::kVerbatim},        {U"verbatim*", TexMode::kVerbatim},
    {U"Verbatim", TexMode::kVerbatim},        {U"Verbatim*", TexMode::kVerbatim},
    {U"BVerbatim", TexMode::kVerbatim},       {U"LVerbatim", TexMode::kVerbatim},
    {U"lstlisting", TexMode::kVerbatim},      {U"minted", TexMode::kVerbatim},
    {U"comment", TexMode::kVerbatim},         {U"alltt", TexMode::kVerbatim},
    {U"filecontents", TexMode::kVerbatim},    {U"filecontents*", TexMode::kVerbatim},
};
// The row number is kept in the state as a uint8_t, and EndsEnvironment reads the name back
// through it.
static_assert(std::size(kEnvironments) < 256);

// Environments whose \begin takes key-like arguments after the name: column
// formats, widths, widest labels.
struct KeyEnvironment {
  std::u32string_view name;
  uint8_t arguments;
};
constexpr KeyEnvironment kKeyEnvironments[] = {
    {U"array", 1},     {U"longtable", 1}, {U"minipage", 1},        {U"multicols", 1},
    {U"subfigure", 1}, {U"tabular", 1},   {U"tabular*", 2},        {U"tabularx", 2},
    {U"tabulary", 2},  {U"tabu", 1},      {U"thebibliography", 1}, {U"wrapfigure", 2},
};

// Control words that are letters.
struct LetterWord {
  std::string_view name;
  char32_t letter;
};
constexpr LetterWord kLetterWords[] = {
    {"ss", U'ß'}, {"ae", U'æ'}, {"AE", U'Æ'}, {"oe", U'œ'}, {"OE", U'Œ'}, {"aa", U'å'},
    {"AA", U'Å'}, {"o", U'ø'},  {"O", U'Ø'},  {"l", U'ł'},  {"L", U'Ł'},
};

// Accents over letters: \"a, \'e, \`a, \^o, \~n, and babel's "a.
struct Accented {
  char32_t accent;
  char32_t base;
  char32_t letter;
};
constexpr Accented kAccented[] = {
    {'"', 'a', U'ä'},  {'"', 'o', U'ö'},  {'"', 'u', U'ü'},  {'"', 'A', U'Ä'},  {'"', 'O', U'Ö'},
    {'"', 'U', U'Ü'},  {'"', 'e', U'ë'},  {'"', 'i', U'ï'},  {'"', 'y', U'ÿ'},  {'"', 'E', U'Ë'},
    {'"', 'I', U'Ï'},  {'\'', 'a', U'á'}, {'\'', 'e', U'é'}, {'\'', 'i', U'í'}, {'\'', 'o', U'ó'},
    {'\'', 'u', U'ú'}, {'\'', 'y', U'ý'}, {'\'', 'A', U'Á'}, {'\'', 'E', U'É'}, {'\'', 'I', U'Í'},
    {'\'', 'O', U'Ó'}, {'\'', 'U', U'Ú'}, {'`', 'a', U'à'},  {'`', 'e', U'è'},  {'`', 'i', U'ì'},
    {'`', 'o', U'ò'},  {'`', 'u', U'ù'},  {'`', 'A', U'À'},  {'`', 'E', U'È'},  {'`', 'O', U'Ò'},
    {'`', 'U', U'Ù'},  {'^', 'a', U'â'},  {'^', 'e', U'ê'},  {'^', 'i', U'î'},  {'^', 'o', U'ô'},
    {'^', 'u', U'û'},  {'^', 'A', U'Â'},  {'^', 'E', U'Ê'},  {'^', 'I', U'Î'},  {'^', 'O', U'Ô'},
    {'^', 'U', U'Û'},  {'~', 'a', U'ã'},  {'~', 'n', U'ñ'},  {'~', 'o', U'õ'},  {'~', 'A', U'Ã'},
    {'~', 'N', U'Ñ'},  {'~', 'O', U'Õ'},
};
// '=' and '.' have no rows in kAccented, so \=a yields a plain a, which still joins the word
// around it.
constexpr std::u32string_view kAccents = U"\"'`^~=.";

// A pair without a row falls back to the bare letter, so an unlisted accent changes the spelling
// but does not split the word.
char32_t Accent(char32_t accent, char32_t base) {
  for (const Accented& a : kAccented) {
    if (a.accent == accent && a.base == base) return a.letter;
  }
  return base;
}

// Defined by exclusion: a mode added to TexMode counts as math until it is named here.
bool IsMath(TexMode mode) {
  return mode != TexMode::kText && mode != TexMode::kVerbatim;
}

// Collects the letters of the word being read.
class WordBuilder {
 public:
  explicit WordBuilder(TexWords& out) : out_(out) {}

  bool open() const { return open_; }
  // A letter (or digit) taken from columns [from, to).
  void Add(char32_t letter, uint32_t from, uint32_t to) {
    if (!open_) {
      open_ = true;
      begin_ = from;
      // The word's letters start at the buffer's present end; this works because only one word is
      // open at a time.
      spellingBegin_ = static_cast<uint32_t>(out_.spellings.size());
      digit_ = false;
    }
    // One digit anywhere marks the whole word, and Close then drops it.
    digit_ = digit_ || IsDigit(letter);
    out_.spellings.push_back(letter);
    // Columns and letters are counted apart: \"a covers three columns but adds one letter.
    end_ = to;
  }
  void Close() {
    // Makes closing twice harmless, so callers need not ask whether a word is open.
    if (!open_) return;
    open_ = false;
    const auto length = static_cast<uint32_t>(out_.spellings.size() - spellingBegin_);
    if (digit_) {
      // Takes the dropped word's letters back out, so the buffer holds only the spellings of
      // recorded words.
      out_.spellings.resize(spellingBegin_);
      return;
    }
    out_.words.push_back({begin_, end_, spellingBegin_, length});
  }

 private:
  TexWords& out_;
  bool open_ = false;
  bool digit_ = false;
  uint32_t begin_ = 0;
  uint32_t end_ = 0;
  uint32_t spellingBegin_ = 0;
};

class Splitter {
 public:
  Splitter(Line line, TexWordState state, const TexWordOptions& options, TexWords& out)
      : line_(line), state_(state), options_(options), word_(out) {}

  // Verbatim and math are tested before pending arguments, and plain text comes last. Arguments
  // still owed at the line's end stay in the state: after a line ending in \cite, a {key} opening
  // the next line is skipped too.
  TexWordState Run() {
    while (i_ < line_.size() && !comment_) {
      if (state_.mode == TexMode::kVerbatim) {
        LeaveVerbatim();
      } else if (IsMath(state_.mode)) {
        MathStep();
      } else if (state_.keyArguments > 0 || state_.keyDepth > 0 || state_.keyOptional) {
        KeyStep();
      } else {
        TextStep();
      }
    }
    // A word does not run on into the next line.
    word_.Close();
    return state_;
  }

 private:
  // Reading past the end gives 0, which matches none of the characters tested for, so lookahead
  // needs no bounds checks.
  char32_t At(std::size_t i) const { return i < line_.size() ? line_[i] : 0; }

  // The letters of the control word at i_ (after its backslash).
  std::size_t CommandEnd(std::size_t from) const {
    std::size_t end = from;
    while (end < line_.size() && IsCommandLetter(line_[end])) ++end;
    return end;
  }

  // Whether "\end{name}" of the open environment begins at `at`, a
  // backslash; its end then goes to *after.
  bool EndsEnvironment(std::size_t at, std::size_t* after) const {
    // Meaningful only in a mode opened by Begin, which sets the row together with the mode.
    const std::u32string_view name = kEnvironments[state_.environment].name;
    const Line rest = line_.substr(at);
    // The test for the five characters of "\end{" must come first: it ensures that rest is long
    // enough for substr(5), which throws when the start lies beyond the end. For \end{math} the
    // brace is then expected at at + 9, and reading resumes at at + 10.
    if (rest.substr(0, 5) != U"\\end{" || rest.substr(5, name.size()) != name ||
        At(at + 5 + name.size()) != '}') {
      return false;
    }
    *after = at + 6 + name.size();
    return true;
  }

  // Looks for nothing but the environment's own \end, so % and $ mean nothing here. Without it the
  // whole line is used up and the mode stays for the next one.
  void LeaveVerbatim() {
    for (; i_ < line_.size(); ++i_) {
      std::size_t after;
      if (line_[i_] == '\\' && EndsEnvironment(i_, &after)) {
        i_ = after;
        state_.mode = TexMode::kText;
        return;
      }
    }
  }

  void EndMath(std::size_t after) {
    state_.mode = TexMode::kText;
    i_ = after;
  }

  void MathStep() {
    const char32_t c = line_[i_];
    const char32_t next = At(i_ + 1);
    if (c == '%') {
      // Ends the line but not the math: the mode is kept and goes on below the comment.
      comment_ = true;
    } else if (c == '$') {
      if (state_.mode == TexMode::kInlineMath) return EndMath(i_ + 1);
      // Display math needs both dollars to close; a single one, as in \mbox{$x$}, is stepped over.
      if (state_.mode == TexMode::kDisplayMath && next == '$') return EndMath(i_ + 2);
      ++i_;
    } else if (c == '\\') {
      std::size_t after;
      if (state_.mode == TexMode::kParenMath && next == ')') return EndMath(i_ + 2);
      if (state_.mode == TexMode::kBracketMath && next == ']') return EndMath(i_ + 2);
      if (state_.mode == TexMode::kMathEnvironment && EndsEnvironment(i_, &after)) {
        return EndMath(after);
      }
      const std::size_t end = CommandEnd(i_ + 1);
      // A control word is passed whole, a control symbol as two columns, so the $ of \$ closes
      // nothing and the % of \% starts no comment.
      i_ = end > i_ + 1 ? end : i_ + 2;
    } else {
      ++i_;
    }
  }

  // Skips the key-like arguments of a command of the key table.
  void KeyStep() {
    const char32_t c = line_[i_];
    if (c == '%') {
      comment_ = true;
    } else if (state_.keyDepth > 0) {
      if (c == '\\') {
        // Passing the escaped character too keeps \{ and \} out of the depth count.
        i_ += 2;
        return;
      }
      if (c == '{') ++state_.keyDepth;
      // Only the outermost brace finishes an argument: in \hypersetup{pdftitle={A}} the depth runs
      // 1, 2, 1, 0 and the count drops once, at the last brace.
      if (c == '}' && --state_.keyDepth == 0) --state_.keyArguments;
      ++i_;
    } else if (state_.keyOptional) {
      if (c == ']') state_.keyOptional = false;
      ++i_;
    } else if (c == ' ' || c == '\t' || c == '*') {
      ++i_;
    } else if (c == '[') {
      state_.keyOptional = true;
      ++i_;
    } else if (c == '{') {
      state_.keyDepth = 1;
      ++i_;
    } else {
      // Something else follows, so the remaining arguments are given up. The column is not
      // advanced: TextStep reads this same character in the next round.
      state_.keyArguments = 0;
    }
  }

  // \begin{name}: an environment without words opens its mode; any other
  // is passed over with an optional argument ([htbp]) and the key-like
  // arguments it takes. False when the name does not end on this line.
  bool Begin(std::size_t from) {
    // Both failures return before i_ moves, so ControlWord can fall back on the "begin" row of the
    // key table, and KeyStep skips the name across the line break.
    if (At(from) != '{') return false;
    const std::size_t close = line_.find('}', from);
    if (close == Line::npos) return false;
    const Line name = line_.substr(from + 1, close - from - 1);
    i_ = close + 1;
    for (std::size_t e = 0; e < std::size(kEnvironments); ++e) {
      if (kEnvironments[e].name != name) continue;
      state_.mode = kEnvironments[e].mode;
      state_.environment = static_cast<uint8_t>(e);
      // Arguments after the name need no care here, as the new mode swallows them.
      return true;
    }
    std::size_t after = i_;
    while (At(after) == ' ') ++after;
    if (At(after) == '[') {
      const std::size_t end = line_.find(']', after);
      if (end != Line::npos) i_ = end + 1;
    }
    for (const KeyEnvironment& environment : kKeyEnvironments) {
      // Only notes the count; KeyStep does the skipping. For \begin{tabular}[t]{ll} the [t] is
      // passed above and {ll} is the one argument left.
      if (environment.name == name) state_.keyArguments = environment.arguments;
    }
    return true;
  }

  // \verb|...|, \verb*|...|, \lstinline{...}: up to the closing delimiter.
  void SkipVerb(std::size_t from) {
    if (At(from) == '*') ++from;
    if (from >= line_.size()) {
      i_ = from;
      return;
    }
    const char32_t close = line_[from] == '{' ? U'}' : line_[from];
    const std::size_t end = line_.find(close, from + 1);
    // Without a closing delimiter the rest of the line is skipped.
    i_ = end == Line::npos ? line_.size() : end + 1;
  }

  void ControlWord() {
    const std::size_t start = i_;
    const std::size_t end = CommandEnd(i_ + 1);
    std::string name;
    // The cast loses nothing, since CommandEnd accepts only ASCII letters and @.
    for (std::size_t k = i_ + 1; k < end; ++k) name.push_back(static_cast<char>(line_[k]));
    i_ = end;
    // Comes before the word is closed because these commands continue it: Stra\ss e becomes the
    // single word Straße, six letters over nine columns.
    for (const LetterWord& letter : kLetterWords) {
      if (letter.name != name) continue;
      word_.Add(letter.letter, static_cast<uint32_t>(start), static_cast<uint32_t>(end));
      while (At(i_) == ' ') ++i_;  // TeX takes the blanks after a control word
      return;
    }
    word_.Close();
    if (name == "verb" || name == "lstinline") return SkipVerb(end);
    std::size_t from = end;
    while (At(from) == ' ') ++from;
    if (name == "begin" && Begin(from)) return;
    const auto key = std::lower_bound(
        std::begin(kKeyCommands), std::end(kKeyCommands), name,
        [](const KeyCommand& command, const std::string& n) { return command.name < n; });
    // A command not in the table leaves the count at zero, so its braced arguments are read as
    // text, as with \emph{word}.
    if (key != std::end(kKeyCommands) && key->name == name) state_.keyArguments = key->arguments;
  }

  // \"a, \"{a}, \'\i: the accented letter, or false when no letter follows.
  bool AccentedLetter(char32_t accent) {
    std::size_t k = i_ + 2;
    const bool braced = At(k) == '{';
    if (braced) ++k;
    char32_t base;
    // The last test keeps longer commands that begin with i or j, such as \in, from being taken
    // for the dotless letter.
    if (At(k) == '\\' && (At(k + 1) == 'i' || At(k + 1) == 'j') && !IsCommandLetter(At(k + 2))) {
      base = At(k + 1);
      k += 2;
      if (!braced) {
        while (At(k) == ' ') ++k;  // the blanks after the control word \i
      }
    } else if (IsAsciiLetter(At(k))) {
      base = At(k);
      ++k;
    } else {
      return false;
    }
    if (braced) {
      if (At(k) != '}') return false;
      ++k;
    }
    word_.Add(Accent(accent, base), static_cast<uint32_t>(i_), static_cast<uint32_t>(k));
    i_ = k;
    return true;
  }

  void ControlSymbol() {
    const char32_t c = At(i_ + 1);
    if (c == '(' || c == '[') {
      word_.Close();
      state_.mode = c == '(' ? TexMode::kParenMath : TexMode::kBracketMath;
      i_ += 2;
      return;
    }
    if (c == '-' || c == '/') {  // a hyphenation point, an italic correction
      // The word stays open, so hy\-phen is read as "hyphen".
      i_ += 2;
      return;
    }
    if (c != 0 && kAccents.find(c) != std::u32string_view::npos && AccentedLetter(c)) return;
    word_.Close();
    // Steps over the escaped character too, so \% starts no comment. A backslash ending the line
    // takes i_ one past the end, which Run and At both allow.
    i_ += 2;
  }

  // babel's German shorthands after a ".
  void Shorthand() {
    const char32_t c = At(i_ + 1);
    const auto from = static_cast<uint32_t>(i_);
    if (c == 'a' || c == 'o' || c == 'u' || c == 'A' || c == 'O' || c == 'U') {
      word_.Add(Accent('"', c), from, from + 2);
      i_ += 2;
    } else if (c == 's' || c == 'z') {
      word_.Add(U'ß', from, from + 2);
      i_ += 2;
    } else if (word_.open() && (c == '-' || c == '|' || c == '"')) {
      // Break marks leave no trace in the spelling: Auf"|lage gives "Auflage".
      i_ += 2;
    } else if (word_.open() && (c == '~' || c == '=') && IsLetter(At(i_ + 2))) {
      word_.Add('-', from, from + 2);
      i_ += 2;
    } else if (word_.open() && c >= 'a' && c <= 'z') {  // "ck, "ff: old hyphenation
      // Drops only the quote; the letters after it are read as usual, so Dru"cker gives "Drucker".
      ++i_;
    } else {
      word_.Close();
      ++i_;
    }
  }

  void TextStep() {
    const char32_t c = line_[i_];
    const auto at = static_cast<uint32_t>(i_);
    // Digits are collected with the letters so that Close can reject H2O whole, instead of leaving
    // H and O as words.
    if (IsLetter(c) || IsDigit(c)) {
      word_.Add(c, at, at + 1);
      ++i_;
    } else if (c == '\\') {
      if (IsCommandLetter(At(i_ + 1))) {
        ControlWord();
      } else {
        ControlSymbol();
      }
    } else if (c == '{' || c == '}') {
      ++i_;  // braces split no word: \emph{word}s is one
    } else if ((c == '\'' || c == U'’' || c == '-') && word_.open() && IsLetter(At(i_ + 1))) {
      // The typographic apostrophe is stored as the plain one, so both ways of typing a word give
      // the same spelling.
      word_.Add(c == '-' ? U'-' : U'\'', at, at + 1);
      ++i_;
    } else if (c == '"' && options_.germanShorthands) {
      Shorthand();
    } else {
      word_.Close();
      if (c == '%') {
        comment_ = true;
      } else if (c == '$') {
        const bool display = At(i_ + 1) == '$';
        state_.mode = display ? TexMode::kDisplayMath : TexMode::kInlineMath;
        i_ += display ? 2 : 1;
      } else {
        ++i_;
      }
    }
  }

  Line line_;
  // A private copy, changed along the way and handed back by Run.
  TexWordState state_;
  const TexWordOptions& options_;
  WordBuilder word_;
  // The next column to read; it may end up beyond the line's length after a two-column step.
  std::size_t i_ = 0;
  // Not part of the carried state, since a comment ends with its line.
  bool comment_ = false;
};

}  // namespace

// Replaces what `out` held, so results of an earlier line must be used or copied before the next
// call. Pass the state returned for the line above.
TexWordState SplitTexWords(std::u32string_view line, TexWordState state,
                           const TexWordOptions& options, TexWords& out) {
  out.words.clear();
  out.spellings.clear();
  return Splitter(line, state, options, out).Run();
}

}  // namespace editor
