/*
 * Scans a BibTeX text once from left to right and keeps the entries whose fields could be read up
 * to a closing bracket. BibEntries looks for an '@', reads type and key, and leaves the fields to
 * Reader, whose position at both of them move on. Fields takes name and value pairs, Value joins
 * the parts, and Delimited unwraps one part. A @string takes the same path but fills strings, so
 * an abbreviation must be defined before the entry that uses it.
 */
#include "app/bib_keys.h"

#include <cctype>
#include <map>

namespace app {
namespace {

std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == ':' ||
         c == '.' || c == '+' || c == '/';
}

struct Reader {
  std::string_view text;
  std::size_t at = 0;
  std::map<std::string, std::string> strings;

  bool AtEnd() const { return at >= text.size(); }
  void Blanks() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  }
  // An '@' at the start of a line (after blanks) begins an entry, even
  // inside one whose braces never closed.
  bool EntryStartsAt(std::size_t i) const {
    if (text[i] != '@') return false;
    while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
    return i == 0 || text[i - 1] == '\n';
  }
  std::string Name() {
    Blanks();
    const std::size_t from = at;
    while (!AtEnd() && IsNameChar(text[at])) ++at;
    return std::string(text.substr(from, at - from));
  }
  // A {…} or "…" part; false when the text ends or an entry begins first.
  bool Delimited(std::string& out) {
    // Expects at on the opening character. Depth starts at 1 for a brace and 0 for a quote, so a
    // quote ends the part only outside inner braces: "G{\"o}del" reads to its last quote and
    // yields G\"odel.
    const char open = text[at++];
    int depth = open == '{' ? 1 : 0;
    for (; !AtEnd(); ++at) {
      const char c = text[at];
      if (EntryStartsAt(at)) return false;
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (--depth == 0 && open == '{') {
          ++at;
          return true;
        }
      } else if (c == '"' && open == '"' && depth == 0) {
        ++at;
        return true;
      }
      if (c != '{' && c != '}') out += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    }
    return false;
  }
  // A field's value: parts joined by #.
  bool Value(std::string& out) {
    while (true) {
      Blanks();
      if (AtEnd()) return false;
      if (text[at] == '{' || text[at] == '"') {
        if (!Delimited(out)) return false;
      } else {
        const std::string word = Name();
        if (word.empty()) return false;
        const auto found = strings.find(Lower(word));
        // An unknown word stands for itself, which is also how a bare number such as 1999 gets
        // through.
        out += found != strings.end() ? found->second : word;
      }
      Blanks();
      if (AtEnd() || text[at] != '#') return true;
      ++at;
    }
  }
  // Fields up to the entry's closing brace; false when it is damaged.
  bool Fields(BibEntry* entry, bool abbreviations) {
    while (true) {
      Blanks();
      if (AtEnd()) return false;
      if (text[at] == '}' || text[at] == ')') {
        ++at;
        return true;
      }
      if (text[at] == ',') {
        ++at;
        continue;
      }
      const std::string name = Lower(Name());
      Blanks();
      if (name.empty() || AtEnd() || text[at] != '=') return false;
      ++at;
      std::string value;
      if (!Value(value)) return false;
      // For an all-blank value this erase empties it, and npos + 1 wraps to 0 in the next, so both
      // calls stay valid.
      value.erase(0, value.find_first_not_of(' '));
      value.erase(value.find_last_not_of(' ') + 1);
      if (abbreviations) {
        strings[name] = value;
      } else if (name == "author" || (name == "editor" && entry->author.empty())) {
        // An author replaces an editor stored earlier, but an editor leaves a non-empty author
        // alone.
        entry->author = value;
      } else if (name == "year") {
        entry->year = value;
      } else if (name == "date" && entry->year.empty()) {
        // A date of 2021-05-03 gives 2021; a year field that comes later replaces it.
        entry->year = value.substr(0, 4);
      } else if (name == "title") {
        entry->title = value;
      }
    }
  }
  // On to the next entry's '@'.
  void NextEntry() {
    while (!AtEnd() && !(text[at] == '@' && (at == 0 || EntryStartsAt(at)))) ++at;
  }
  void SkipGroup() {
    int depth = 0;
    for (; !AtEnd(); ++at) {
      if (text[at] == '{' || text[at] == '(') ++depth;
      if ((text[at] == '}' || text[at] == ')') && --depth == 0) {
        ++at;
        return;
      }
    }
  }
};

}  // namespace

std::vector<BibEntry> BibEntries(std::string_view text) {
  std::vector<BibEntry> entries;
  Reader reader{text, 0, {}};
  while (true) {
    // Text between entries is a comment to BibTeX.
    while (!reader.AtEnd() && text[reader.at] != '@') ++reader.at;
    if (reader.AtEnd()) break;
    ++reader.at;
    const std::string type = Lower(reader.Name());
    reader.Blanks();
    // An '@' in plain text, as in a mail address, has no bracket after its word, so the scan goes
    // on from there.
    if (reader.AtEnd() || (text[reader.at] != '{' && text[reader.at] != '(')) continue;
    if (type == "comment" || type == "preamble") {
      // SkipGroup counts the opening bracket itself, so at must still stand on it here.
      reader.SkipGroup();
      continue;
    }
    ++reader.at;
    if (type == "string") {
      // The null entry is never touched, because the flag makes Fields take its first branch.
      if (!reader.Fields(nullptr, true)) reader.NextEntry();
      continue;
    }
    BibEntry entry;
    entry.key = reader.Name();
    reader.Blanks();
    if (entry.key.empty() || reader.AtEnd() || text[reader.at] != ',') {
      reader.NextEntry();
      continue;
    }
    if (reader.Fields(&entry, false)) {
      entries.push_back(entry);
    } else {
      // Delimited may have stopped on the next entry's '@'; NextEntry then stays there, so that
      // entry is not lost.
      reader.NextEntry();
    }
  }
  return entries;
}

}  // namespace app
