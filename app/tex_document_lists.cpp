#include "app/tex_document_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/bib_keys.h"
#include "app/file_commands.h"
#include "app/list_lines.h"
#include "app/main_file.h"
#include "app/tex_errors.h"
#include "app/tex_outline.h"
#include "editor/text_buffer.h"
#include "host/cp437.h"
#include "host/dos.h"
#include "host/utf8.h"
#include "ui/controls/list_box.h"
#include "ui/controls/path_ops.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/message_box.h"
#include "ui/modal_dialog.h"
#include "ui/screen.h"

namespace app {
namespace {

constexpr uint8_t kChoose = 0;
// Lines at column 3 from row 1, 15 rows of 70 characters, the scroll bar
// at column 74, as the list of TeX messages.
constexpr ui::ListHeader kHeader = {0, {0, 0}, 3, 1, 74, 1, 15, 70, {0, 0}};
constexpr std::size_t kLineWidth = 70;
constexpr std::size_t kMaxFileBytes = 8 << 20;

// The chosen line's index, or -1.
int ChooseLine(uint16_t resource, const std::vector<std::string>& shown) {
  ui::ListHeader header = kHeader;
  ListLines lines;
  if (!BuildListLines(shown, header, lines)) return -1;
  ListChoice record{lines.list, 0, kChoose};
  const uint16_t key = ui::RunModalDialog(resource, reinterpret_cast<uint8_t*>(&record));
  if (key == ui::keys::Esc || record.button != kChoose || record.selected >= lines.count) return -1;
  return record.selected;
}

// What a label or a .bib key is made of: typing one narrows the list.
constexpr std::string_view kNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-_./";
constexpr uint8_t kReferenceListItem = 2;

// The references list while it is open: every name offered and its line,
// the names that begin with `filter` shown in front. The dialog callback is
// a plain function, so the state is the module's for the dialog's time.
struct Narrowing {
  ListChoice* record = nullptr;
  std::vector<void*> lines;  // the list node's items as built
  std::vector<std::string> names;
  std::vector<int> shown;  // indexes into names, in the list's order
  std::string filter;
  std::size_t fixed = 0;  // the filter's part that stands in the text
};
Narrowing g_narrowing;

// Shows the names that begin with the filter; false, showing nothing new,
// when there are none.
bool Narrow() {
  Narrowing& n = g_narrowing;
  std::vector<int> shown;
  for (std::size_t i = 0; i < n.names.size(); ++i) {
    if (n.names[i].compare(0, n.filter.size(), n.filter) == 0) shown.push_back(static_cast<int>(i));
  }
  if (shown.empty()) return false;
  n.shown = shown;
  void** list = n.record->list;
  for (std::size_t i = 0; i < shown.size(); ++i)
    list[1 + i] = n.lines[static_cast<std::size_t>(shown[i])];
  auto& header = *static_cast<ui::ListHeader*>(list[0]);
  header.count[0] = static_cast<uint8_t>(shown.size() >> 8);
  header.count[1] = static_cast<uint8_t>(shown.size());
  header.first[0] = header.first[1] = 0;
  n.record->selected = 0;
  return true;
}

// A name character typed in the list narrows it, Backspace widens it again
// down to what stands in the text; either is used up here.
uint8_t NarrowingCallback(void**, uint8_t*, uint8_t* current, uint16_t* resultKey, uint8_t) {
  if (*current != kReferenceListItem) return ui::kRedrawNothing;
  Narrowing& n = g_narrowing;
  const uint16_t key = *resultKey;
  const bool name = key > 0 && key < 0x80 &&
                    kNameCharacters.find(static_cast<char>(key)) != std::string_view::npos;
  if (!name && key != ui::keys::Backspace) return ui::kRedrawNothing;
  const std::string before = n.filter;
  if (name) {
    n.filter += static_cast<char>(key);
  } else if (n.filter.size() > n.fixed) {
    n.filter.pop_back();
  }
  if (n.filter == before || !Narrow()) {
    n.filter = before;
    ui::Beep();
  }
  return ui::kActionConsumeKey | ui::kRedrawAll;
}

// Characters and keys that end the list's run while it is open, for the
// run's time only; the shared sets are as before afterwards.
class NarrowingKeys {
 public:
  NarrowingKeys() {
    ui::KeySetCopy(chars_, *ui::KeySets().exitChars);
    ui::KeySetCopy(keys_, *ui::KeySets().exitKeys);
    for (const char c : kNameCharacters)
      ui::KeySetAdd(*ui::KeySets().exitChars, static_cast<uint8_t>(c));
    ui::KeySetAdd(*ui::KeySets().exitKeys, static_cast<uint8_t>(ui::keys::Backspace >> 8));
  }
  ~NarrowingKeys() {
    ui::KeySetCopy(*ui::KeySets().exitChars, chars_);
    ui::KeySetCopy(*ui::KeySets().exitKeys, keys_);
  }
  NarrowingKeys(const NarrowingKeys&) = delete;
  NarrowingKeys& operator=(const NarrowingKeys&) = delete;

 private:
  ui::KeySet chars_;
  ui::KeySet keys_;
};

// The chosen name's index in `names`, or -1; typing narrows the list to the
// names that begin with `typed` and what is typed.
int ChooseName(const std::vector<std::string>& names, const std::vector<std::string>& shown,
               const std::string& typed) {
  ui::ListHeader header = kHeader;
  ListLines lines;
  if (!BuildListLines(shown, header, lines)) return -1;
  ListChoice record{lines.list, 0, kChoose};
  g_narrowing = Narrowing{&record, std::vector<void*>(lines.list + 1, lines.list + 1 + lines.count),
                          names,   {},
                          typed,   typed.size()};
  Narrow();
  uint16_t key = 0;
  {
    const NarrowingKeys narrowing;
    key = ui::RunModalDialog(kTexReferencesResource, reinterpret_cast<uint8_t*>(&record),
                             NarrowingCallback);
  }
  // The node frees the items it was built with, whatever order they stand in.
  for (std::size_t i = 0; i < g_narrowing.lines.size(); ++i)
    lines.list[1 + i] = g_narrowing.lines[i];
  const std::vector<int> offered = g_narrowing.shown;
  g_narrowing = Narrowing{};
  if (key == ui::keys::Esc || record.button != kChoose || record.selected >= offered.size()) {
    return -1;
  }
  return offered[record.selected];
}

void FullName(const char* name, char (&full)[host::kDosPathSize]) {
  ui::CopyPath(full, name);
  ui::ResolvePath(full, name);
}

// A text's characters as code page bytes: one the code page lacks as '?'.
std::string BytesOf(const editor::LineRecord& line) {
  std::string bytes(line.length, '?');
  for (uint16_t i = 0; i < line.length; ++i) {
    if (line.text[i] < 0x100) bytes[i] = static_cast<char>(line.text[i]);
  }
  return bytes;
}

// A file's bytes as code page bytes: UTF-8 decoded where it is valid.
std::string CodePageOf(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    const host::Utf8Scan scan = byte < 0x80 ? host::Utf8Scan{} : host::ScanUtf8(bytes.substr(i));
    if (byte < 0x80 || scan.status != host::Utf8Scan::Status::Complete) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    const int mapped = host::UnicodeToCp437(scan.character);
    out += mapped < 0 ? '?' : static_cast<char>(mapped);
    i += scan.length;
  }
  return out;
}

const editor::EditWindow* OpenText(const WindowRing& ring, const std::string& file) {
  const RingNode* node = ring.current;
  if (node == nullptr) return nullptr;
  do {
    if (node->text->fileName != nullptr) {
      char name[host::kDosPathSize];
      FullName(node->text->fileName, name);
      if (SameNameIgnoringCase(name, file.c_str())) return node->text;
    }
    node = node->next;
  } while (node != ring.current);
  return nullptr;
}

// The source's text, from its window when one holds it.
bool ReadText(const WindowRing& ring, const std::string& file, std::string& text) {
  if (const editor::EditWindow* open = OpenText(ring, file); open != nullptr) {
    for (uint16_t i = 0; i < open->lineCount; ++i) {
      text += BytesOf(open->lines[i]);
      text += '\n';
    }
    return true;
  }
  std::FILE* stream = host::DosOpen(file.c_str(), "rb");
  if (stream == nullptr) return false;
  std::string bytes;
  char piece[16384];
  for (std::size_t got;
       bytes.size() < kMaxFileBytes && (got = std::fread(piece, 1, sizeof piece, stream)) > 0;) {
    bytes.append(piece, got);
  }
  std::fclose(stream);
  text = CodePageOf(bytes);
  return true;
}

DocumentScan ScanFromMainFile(const CommandLoop& loop) {
  char tool[host::kDosPathSize];
  ToolFileOf(loop, tool);
  if (tool[0] == '\0') return {};
  char main[host::kDosPathSize];
  FullName(tool, main);
  const WindowRing& ring = loop.ring;
  return ScanDocument(main, [&ring](const std::string& file, std::vector<std::string>& lines) {
    std::string text;
    if (!ReadText(ring, file, text)) return false;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(from, end - from);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      from = end + 1;
    }
    return true;
  });
}

std::string BaseName(const std::string& file) {
  const std::size_t slash = file.find_last_of("\\:");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// `left` cut to leave room for `right`, which ends the line.
std::string Columns(std::string left, const std::string& right) {
  const std::size_t room = kLineWidth - std::min(kLineWidth, right.size() + 1);
  if (left.size() > room) left.resize(room);
  left.resize(room, ' ');
  return left + ' ' + right;
}

}  // namespace

void TexOutlineCommand(CommandLoop& loop) {
  const DocumentScan scan = ScanFromMainFile(loop);
  if (scan.entries.empty()) {
    ui::Beep();
    return;
  }
  std::vector<std::string> shown;
  uint8_t level = 0;
  for (const OutlineEntry& entry : scan.entries) {
    if (entry.level != kOutlineLabel) level = entry.level;
    const std::size_t indent = 2u * (entry.level == kOutlineLabel ? level + 1u : entry.level);
    std::string text = entry.level == kOutlineLabel ? "\\label{" + entry.text + "}" : entry.text;
    shown.push_back(Columns(std::string(indent, ' ') + text,
                            BaseName(entry.file) + ":" + std::to_string(entry.line)));
  }
  const int chosen = ChooseLine(kTexOutlineResource, shown);
  if (chosen < 0) return;
  const OutlineEntry& entry = scan.entries[chosen];
  TexErrorEntry place{};
  ui::CopyPath(place.file, entry.file.c_str());
  place.line = static_cast<uint16_t>(std::min<uint32_t>(entry.line, UINT16_MAX));
  GoToTexEntry(place, loop.ring, loop.settings->editor.maxRows);
}

void TexReferenceCommand(CommandLoop& loop) {
  editor::EditWindow& text = *CurrentText(loop.ring);
  const editor::TextPosition cursor = text.cursor();
  std::string before = BytesOf(text.lines[cursor.line]);
  before.resize(std::min<std::size_t>(before.size(), cursor.column), ' ');
  std::string typed;
  const ReferenceKind kind = ReferenceAt(before, typed);
  if (kind == ReferenceKind::kNone) {
    ui::Beep();
    return;
  }
  const DocumentScan scan = ScanFromMainFile(loop);
  std::vector<std::string> names;
  std::vector<std::string> shown;
  const auto offer = [&](const std::string& name, const std::string& about) {
    if (name.compare(0, typed.size(), typed) != 0) return;
    names.push_back(name);
    shown.push_back((name + "  " + about).substr(0, kLineWidth));
  };
  if (kind == ReferenceKind::kLabel) {
    for (const OutlineEntry& entry : scan.entries) {
      if (entry.level == kOutlineLabel) offer(entry.text, "(" + entry.section + ")");
    }
  } else {
    for (const std::string& bib : scan.bibFiles) {
      std::string bytes;
      if (!ReadText(loop.ring, bib, bytes)) continue;
      for (const BibEntry& entry : BibEntries(bytes)) {
        offer(entry.key, entry.author + " (" + entry.year + ") " + entry.title);
      }
    }
  }
  if (names.empty()) {
    ui::Beep();
    return;
  }
  const int chosen = ChooseName(names, shown, typed);
  if (chosen < 0) return;
  // What was typed stays; the rest of the name goes in as one insertion.
  std::u16string rest;
  for (const char c : names[chosen].substr(typed.size())) rest += static_cast<unsigned char>(c);
  if (rest.empty()) return;
  const editor::LineRecord record{static_cast<uint16_t>(rest.size()), rest.data()};
  if (!editor::InsertText(&text, cursor.line, cursor.column, &record)) {
    ui::ReportError(ui::kErrorNoMemory);
    return;
  }
  text.cursor().column = static_cast<uint16_t>(cursor.column + rest.size());
  text.flags |= editor::kModifiedFlag | editor::kRedrawFlag;
}

}  // namespace app
