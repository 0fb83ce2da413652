/*
 * Turns the text form of a resource set into a tree in one pass over the input.
 * ParseResourceSource empties the caller's set and hands it to a Parser, whose Next cuts one token
 * at a time while ParseResources, ParseHeader, ParseNode and ParseLeaf follow the grammar. There
 * is no way to put a token back, so the one that ends a header is passed on to ParseNode as the
 * start of the root. A parsing step that returns false has already stored its message through
 * Fail, and callers must return at once to keep it.
 */
#include "rsc/source_parser.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "host/cp437.h"
#include "host/utf8.h"
#include "ui/resource_set.h"

namespace rsc {
namespace {

constexpr size_t kMaxChildren = 255;
constexpr size_t kMaxLeafBytes = 65535;

enum class TokenKind { kEnd, kOpenList, kCloseList, kOpenLeaf, kCloseLeaf, kWord, kText };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  // Line the token starts on, taken after blanks and comments are skipped, so that errors point at
  // the token itself.
  int line = 1;
  std::string word;           // kWord
  std::vector<uint8_t> text;  // kText, in code page 437
};

// The value of exactly `digits` hex digits, or -1.
long HexNumber(std::string_view word, size_t digits) {
  // Unsigned on purpose: from_chars then refuses a minus sign, so "-1" is not taken for two
  // digits.
  unsigned value = 0;
  auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
  // The length must match and the whole word must be consumed. With two digits "1F" gives 31,
  // while "7" is too short and "1G" stops at the G.
  if (word.size() != digits || status != std::errc() || end != word.data() + word.size()) {
    return -1;
  }
  return value;
}

// The value of a decimal number no larger than `limit`, or -1.
long DecimalNumber(std::string_view word, long limit) {
  long value = 0;
  auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
  // An overflowing number shows up in `status`, trailing characters in `end`. With limit 255,
  // "#255" is the last decimal byte accepted and "#256" gives -1.
  if (word.empty() || status != std::errc() || end != word.data() + word.size() || value < 0 ||
      value > limit) {
    return -1;
  }
  return value;
}

// Recursive descent parser for one source text. It keeps views only, so the text and the file name
// must outlive it.
class Parser {
 public:
  Parser(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

  // `error` is written on failure only. The set then still holds the resources completed before
  // the error.
  bool Parse(ResourceSetTree* set, std::string* error) {
    bool ok = ParseResources(set);
    if (!ok) *error = error_;
    return ok;
  }

 private:
  // The false result lets a caller record the message and leave in one statement. The line is a
  // parameter because an unclosed list or leaf is reported where it was opened, not where the
  // parser stands.
  bool Fail(int line, const std::string& message) {
    error_ = std::string(fileName_) + ":" + std::to_string(line) + ": " + message;
    return false;
  }

  static std::string Describe(const Token& token) {
    // Indexed by the value of TokenKind, so the order must follow the enum. The empty entry is the
    // place of kWord, which returns its own text first.
    constexpr const char* kNames[] = {"end of file", "'{'", "'}'", "'['", "']'", "", "text"};
    if (token.kind == TokenKind::kWord) return "'" + token.word + "'";
    return kNames[static_cast<int>(token.kind)];
  }

  void SkipBlanksAndComments() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        // The one place where lines are counted. It suffices because a quoted text may not contain
        // a line feed, a word ends before one, and the comment loop below stops on it without
        // consuming it.
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  // A single slash belongs to a word, two end it: "ab//c" is the word "ab" followed by a comment.
  bool IsWordCharacter(size_t pos) const {
    char c = text_[pos];
    return !std::isspace(static_cast<unsigned char>(c)) && c != '{' && c != '}' && c != '[' &&
           c != ']' && c != '"' && text_.substr(pos, 2) != "//";
  }

  // Entered with pos_ on the opening quote; on success pos_ is just past the closing one.
  bool ReadText(Token* token) {
    ++pos_;
    while (true) {
      if (pos_ >= text_.size() || text_[pos_] == '\n')
        return Fail(line_, "text not closed by '\"'");
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (!ReadEscape(token)) return false;
        continue;
      }
      // An ASCII byte is preset as a complete character of length 1, so the UTF-8 scanner runs
      // from 0x80 up only.
      host::Utf8Scan character{host::Utf8Scan::Status::Complete, static_cast<unsigned char>(c), 1};
      if (static_cast<unsigned char>(c) >= 0x80) character = host::ScanUtf8(text_.substr(pos_));
      if (character.status != host::Utf8Scan::Status::Complete) {
        return Fail(line_, "malformed UTF-8 in text");
      }
      int byte = host::UnicodeToCp437(character.character);
      if (byte < 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(character.character));
        return Fail(line_, std::string("character ") + hex +
                               " has no code page 437 form (write control bytes as \\xHH)");
      }
      token->text.push_back(static_cast<uint8_t>(byte));
      // Advances by the length in the source, which may be several bytes, although one code page
      // byte was stored.
      pos_ += character.length;
    }
  }

  bool ReadEscape(Token* token) {
    // Near the end of the input substr gives fewer than four characters, hence the size checks
    // before each use.
    std::string_view escape = text_.substr(pos_, 4);
    if (escape.size() >= 2 && (escape[1] == '"' || escape[1] == '\\')) {
      token->text.push_back(static_cast<uint8_t>(escape[1]));
      pos_ += 2;
      return true;
    }
    // For \x41 the last two characters go to HexNumber, which gives 65. A single digit before the
    // closing quote, as in \x4", fails there.
    long value = escape.size() == 4 && escape[1] == 'x' ? HexNumber(escape.substr(2), 2) : -1;
    if (value < 0) return Fail(line_, "bad escape in text (use \\\", \\\\ or \\xHH)");
    token->text.push_back(static_cast<uint8_t>(value));
    pos_ += 4;
    return true;
  }

  // The end of the input is a success with kEnd; false means a malformed text.
  bool Next(Token* token) {
    SkipBlanksAndComments();
    *token = Token{};
    token->line = line_;
    if (pos_ >= text_.size()) return true;
    constexpr std::pair<char, TokenKind> kPunctuation[] = {{'{', TokenKind::kOpenList},
                                                           {'}', TokenKind::kCloseList},
                                                           {'[', TokenKind::kOpenLeaf},
                                                           {']', TokenKind::kCloseLeaf}};
    for (auto [c, kind] : kPunctuation) {
      if (text_[pos_] == c) {
        token->kind = kind;
        ++pos_;
        return true;
      }
    }
    if (text_[pos_] == '"') {
      token->kind = TokenKind::kText;
      return ReadText(token);
    }
    // Blanks, comments, brackets and quotes are dealt with above, so the word gets at least one
    // character.
    size_t start = pos_;
    while (pos_ < text_.size() && IsWordCharacter(pos_)) ++pos_;
    token->kind = TokenKind::kWord;
    token->word = text_.substr(start, pos_ - start);
    return true;
  }

  bool ParseResources(ResourceSetTree* set) {
    // Line of each name already used, for the message about a duplicate.
    std::map<std::string, int> nameLines;
    Token token;
    while (true) {
      if (!Next(&token)) return false;
      if (token.kind == TokenKind::kEnd) break;
      if (token.kind != TokenKind::kWord || token.word != "resource") {
        return Fail(token.line, "expected 'resource', found " + Describe(token));
      }
      Resource resource;
      resource.line = token.line;
      if (!ParseHeader(&resource, nameLines)) return false;
      // The index must equal the number of resources read so far: the first is 0, and after 0 and
      // 1 only 2 is accepted.
      if (resource.index != set->resources.size()) {
        return Fail(resource.line, "resource " + std::to_string(resource.index) +
                                       " where resource " + std::to_string(set->resources.size()) +
                                       " was expected");
      }
      // Must come before the move, which may leave resource.name empty.
      nameLines[resource.name] = resource.line;
      set->resources.push_back(std::move(resource));
    }
    if (set->resources.empty()) return Fail(token.line, "no resources");
    return true;
  }

  // INDEX NAME [S=n] [T=n] and the root node.
  bool ParseHeader(Resource* resource, const std::map<std::string, int>& nameLines) {
    Token token;
    if (!Next(&token)) return false;
    long index = token.kind == TokenKind::kWord ? DecimalNumber(token.word, 65535) : -1;
    if (index < 0) return Fail(token.line, "expected a resource index, found " + Describe(token));
    resource->index = static_cast<uint16_t>(index);
    if (!Next(&token)) return false;
    if (!IsName(token))
      return Fail(token.line, "expected a resource name, found " + Describe(token));
    if (auto used = nameLines.find(token.word); used != nameLines.end()) {
      return Fail(token.line, "resource name '" + token.word + "' is already used at line " +
                                  std::to_string(used->second));
    }
    resource->name = token.word;
    // S and T may come in either order, each at most once. The first token that is not a word ends
    // the loop and starts the root node.
    while (true) {
      if (!Next(&token)) return false;
      if (token.kind != TokenKind::kWord) break;
      std::optional<uint16_t>* count = token.word.starts_with("S=")   ? &resource->slots
                                       : token.word.starts_with("T=") ? &resource->textBytes
                                                                      : nullptr;
      long value =
          count == nullptr ? -1 : DecimalNumber(std::string_view(token.word).substr(2), 65535);
      // An unknown word leaves `count` null but also makes `value` -1, so the first test keeps the
      // second from dereferencing null. The second catches a repeated S or T.
      if (value < 0 || count->has_value()) {
        return Fail(token.line, "expected S=n, T=n or the root node, found " + Describe(token));
      }
      *count = static_cast<uint16_t>(value);
    }
    return ParseNode(token, 1, &resource->root);
  }

  static bool IsName(const Token& token) {
    if (token.kind != TokenKind::kWord) return false;
    const std::string& w = token.word;
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (!letter(w[0])) return false;
    for (char c : w) {
      if (!letter(c) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
  }

  // `first` was already read by the caller. `nesting` is the level of this node, 1 for the root.
  bool ParseNode(const Token& first, int nesting, Node* node) {
    node->line = first.line;
    // Leaves return before the nesting check, so a leaf may sit inside a list of the deepest level
    // allowed.
    if (first.kind == TokenKind::kOpenLeaf) return ParseLeaf(node);
    if (first.kind != TokenKind::kOpenList) {
      return Fail(first.line, "expected a list '{' or a leaf '[', found " + Describe(first));
    }
    if (nesting > ui::kResourceMaxNesting) {
      return Fail(first.line, "lists nested deeper than " +
                                  std::to_string(ui::kResourceMaxNesting) + " levels");
    }
    node->isList = true;
    while (true) {
      Token token;
      if (!Next(&token)) return false;
      if (token.kind == TokenKind::kCloseList) break;
      if (token.kind == TokenKind::kEnd) return Fail(node->line, "list '{' not closed by '}'");
      // Tested after the closing brace and before adding, so exactly 255 children pass and the
      // start of a 256th fails.
      if (node->children.size() == kMaxChildren) {
        return Fail(node->line, "list of more than 255 children");
      }
      node->children.emplace_back();
      // The reference to back() stays valid during the recursion, because this vector grows again
      // only after the call returns.
      if (!ParseNode(token, nesting + 1, &node->children.back())) return false;
    }
    if (node->children.empty()) return Fail(node->line, "empty list (the empty leaf is [])");
    return true;
  }

  bool ParseLeaf(Node* node) {
    while (true) {
      Token token;
      if (!Next(&token)) return false;
      if (token.kind == TokenKind::kCloseLeaf) return true;
      if (token.kind == TokenKind::kEnd) return Fail(node->line, "leaf '[' not closed by ']'");
      if (token.kind == TokenKind::kText) {
        node->data.insert(node->data.end(), token.text.begin(), token.text.end());
      } else if (!AppendNumber(token, &node->data)) {
        // Brackets and braces inside a leaf end up here too; AppendNumber rejects what is not a
        // word.
        return false;
      }
      // Checked after each item, so a long leaf stops at the item that crosses the limit.
      if (node->data.size() > kMaxLeafBytes)
        return Fail(node->line, "leaf of more than 65535 bytes");
    }
  }

  // HH, #n, wHHHH or w#n.
  bool AppendNumber(const Token& token, std::vector<uint8_t>* data) {
    std::string_view word = token.word;
    long value = -1;
    bool isWord = false;
    if (token.kind == TokenKind::kWord) {
      // 'w' is no hex digit, so the prefix cannot be confused with a byte.
      isWord = word.starts_with('w');
      if (isWord) word.remove_prefix(1);
      long limit = isWord ? 65535 : 255;
      value = word.starts_with('#') ? DecimalNumber(word.substr(1), limit)
                                    : HexNumber(word, isWord ? 4 : 2);
    }
    if (value < 0) {
      return Fail(token.line, "bad leaf item " + Describe(token) +
                                  " (expected HH, #n, wHHHH, w#n or \"text\")");
    }
    // High byte first: w#300 is 0x012C and adds 01 2C, while #300 is over the byte limit of 255.
    if (isWord) data->push_back(static_cast<uint8_t>(value >> 8));
    data->push_back(static_cast<uint8_t>(value));
    return true;
  }

  std::string_view text_;
  std::string_view fileName_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

}  // namespace

bool ParseResourceSource(std::string_view text, std::string_view fileName, ResourceSetTree* set,
                         std::string* error) {
  *set = ResourceSetTree{};
  // Starts from the emptied set, since the index check compares with the number of resources in
  // it.
  return Parser(text, fileName).Parse(set, error);
}

}  // namespace rsc
