#pragma once
// The entries of a BibTeX database for the citation list: key, author,
// year and title of each, read as BibTeX reads them (braces or quotes
// around a field, # joining parts, @string abbreviations). A damaged entry
// (its braces never close) ends where the next entry begins, so the keys
// after it are still found. Pure: fed the file's bytes.
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct BibEntry {
  std::string key;
  std::string author;
  std::string year;
  std::string title;
};

std::vector<BibEntry> BibEntries(std::string_view text);

}  // namespace app
