/*
 * Runs a file chooser as one control of four parts that share the FileSelection behind the data
 * slot. FileListRun draws, then loops: RunPart runs the focused part, and the key it ends with
 * moves the focus, reads the lists again or leaves. When `resolved` differs from `path`,
 * FileListDraw frees both lists, resolves the path and reads the directory again, so code that
 * wants fresh lists clears `resolved` and draws. On leaving, CompleteName turns the name field
 * into a full name.
 */
#include "ui/controls/file_list.h"

#include <algorithm>
#include <cstring>

#include "host/memory.h"
#include "host/pc.h"
#include "ui/control_class.h"
#include "ui/controls/list_box.h"
#include "ui/controls/path_ops.h"
#include "ui/controls/text_field.h"
#include "ui/dialog.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/screen.h"

namespace ui {
namespace {

constexpr uint8_t kColumnWidth = 12;

// The four parts, in focus order.
enum Part : int {
  // FileListRun steps through these values by one and wraps with modulo 4, so they must stay
  // consecutive from 0.
  kNamePart = 0,
  kPathPart = 1,
  kFilesPart = 2,
  kDirectoriesPart = 3,
};

// --- Building the lists -------------------------------------------------------

struct ListBuilder {
  // Slot 0 is kept for the list header; item i lies in slot 1 + i, and `count` leaves the header
  // out.
  void** references;
  int count;

  // Add does not test for room itself, so callers ask this before each Add; the array has just
  // kFileListMaxItems item slots.
  bool Full() const { return count >= kFileListMaxItems; }
  // Adds `text` followed by `suffix`; an item that cannot be allocated is
  // left out.
  void Add(const char* text, const char* suffix) {
    const std::size_t length = std::strlen(text);
    const std::size_t suffixLength = std::strlen(suffix);
    auto* item = static_cast<char*>(host::MemAlloc(length + suffixLength + 1));
    if (item == nullptr) return;
    std::memcpy(item, text, length);
    // The extra byte copies the suffix's terminating zero, which ends the joined string.
    std::memcpy(item + length, suffix, suffixLength + 1);
    references[1 + count++] = item;
  }
  // Items before index `from` keep their places.
  void Sort(int from) {
    std::sort(references + 1 + from, references + 1 + count, [](void* a, void* b) {
      return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) < 0;
    });
  }
};

void AddFiles(ListBuilder& list, const char* pathWithMask) {
  DirectoryEntry entry{};
  for (bool found = FindFirstEntry(pathWithMask, false, &entry); found && !list.Full();
       found = FindNextEntry(&entry)) {
    list.Add(entry.name, "");
  }
  // Sorts the whole list, so the files have to be added before anything whose order must be kept.
  list.Sort(0);
}

void AddDirectories(ListBuilder& list, const char* pathWithMask) {
  char pattern[host::kDosPathSize];
  CopyPath(pattern, pathWithMask);
  SplitPath(pattern, nullptr);
  const std::size_t length = std::strlen(pattern);
  // A directory part that still ends in '\' after the split counts as a root and gets no parent
  // entry.
  if (!list.Full() && (length == 0 || pattern[length - 1] != '\\')) list.Add("..", "\\");
  // Sorting starts behind the parent entry, which therefore stays on top.
  const int sorted = list.count;
  JoinPath(pattern, "*.*");
  DirectoryEntry entry{};
  for (bool found = FindFirstEntry(pattern, true, &entry); found && !list.Full();
       found = FindNextEntry(&entry)) {
    // Skips the directory's own "." and ".." entries; the parent was already added above where it
    // applies.
    if (entry.name[0] != '.') list.Add(entry.name, "\\");
  }
  list.Sort(sorted);
}

void AddDrives(ListBuilder& list) {
  const char* drives = host::DosGetEnv("DRIVES");
  if (drives == nullptr) return;
  // The drives keep the order of the variable: "ACD" gives "[A]", "[C]", "[D]".
  for (; *drives != '\0' && !list.Full(); ++drives) {
    const char item[] = {'[', *drives, ']', '\0'};
    list.Add(item, "");
  }
}

// --- The parts ------------------------------------------------------------------

FileSelection& SelectionOf(uint8_t* data) {
  FileSelection* selection;
  // The slot is a plain byte address that need not be aligned for a pointer, so the pointer is
  // copied out instead of read through a cast.
  std::memcpy(&selection, data, sizeof selection);
  return *selection;
}

// A TextField node for one of the two fields: no label.
struct FieldNodeBytes {
  FieldNode field;
  char label;
};

// Drawing, running and hit testing all build their node here, so they agree on the field's place
// and options.
FieldNodeBytes FieldFor(const FileFieldPlace& place) {
  return {{place.x, place.y, place.width, kDefaultMaxLength,
           kFieldClearOnFirstChar | kFieldCursorAtStart, '_'},
          '\0'};
}

char* FieldText(FileSelection& selection, int part) {
  return part == kNamePart ? selection.name : selection.path;
}

const FileFieldPlace& FieldPlace(const FileListNode& node, int part) {
  return part == kNamePart ? node.nameField : node.pathField;
}

void DrawField(const FileListNode& node, FileSelection& selection, int part) {
  FieldNodeBytes field = FieldFor(FieldPlace(node, part));
  TextFieldDraw(&field, reinterpret_cast<uint8_t*>(FieldText(selection, part)));
}

int ItemCount(void** list) {
  if (list == nullptr) return 0;
  const auto* header = static_cast<const ListHeader*>(list[0]);
  // The count is stored high byte first: bytes 0 and 200 give 200. A null list was answered with 0
  // above.
  return header->count[0] << 8 | header->count[1];
}

bool InsideList(const FileListPlace& place, uint16_t position) {
  // A position holds the row in its high byte and the column in its low byte. With y = 5 and rows
  // = 10, rows 5 to 14 are inside; the scroll bar column belongs to the list too.
  const int row = position >> 8;
  const int column = position & 0xFF;
  return row >= place.y && row < place.y + place.rows && column >= place.x &&
         column <= place.scrollBarX;
}

bool OnField(const FileFieldPlace& place, uint16_t position) {
  FieldNodeBytes field = FieldFor(place);
  return TextFieldHitTest(&field, keys::MouseLeftPress, position);
}

// The part a left press at `position` gives the focus to, or −1.
int PartAt(const FileListNode& node, const FileSelection& selection, uint16_t position) {
  if (OnField(node.nameField, position)) return kNamePart;
  if (OnField(node.pathField, position)) return kPathPart;
  // An empty list has no item to select, so a click on it gives no focus.
  if (ItemCount(selection.fileList) > 0 && InsideList(node.files, position)) return kFilesPart;
  if (ItemCount(selection.directoryList) > 0 && InsideList(node.directories, position)) {
    return kDirectoriesPart;
  }
  return -1;
}

bool IsForwardKey(uint16_t key) {
  return key == keys::Tab || key == keys::Right || key == keys::Down;
}
bool IsBackwardKey(uint16_t key) {
  return key == keys::ShiftTab || key == keys::Up || key == keys::Left;
}

bool HasWildcard(const char* text) {
  return std::strpbrk(text, "*?") != nullptr;
}

// A field whose text was changed: the typed text is taken relative to what
// the lists show, as a new mask, a directory or a file name. Returns the key
// the part ends with. A name that does not fit a path field together with
// its directory is refused: the field keeps it and nothing else changes.
uint16_t TakeTypedText(FileSelection& selection, int part, uint16_t key) {
  char typed[host::kDosPathSize];
  CopyPath(typed, FieldText(selection, part));
  // The DOS view takes '/' as a separator too, the path operations only
  // '\': a typed "sub/name" would stay one name, and a tool would be handed
  // "sub/name" in the directory above.
  std::replace(typed, typed + std::strlen(typed), '/', '\\');
  char typedName[host::kDosPathSize];
  char directory[host::kDosPathSize];
  CopyPath(directory, typed);
  SplitPath(directory, typedName);
  char previousMask[host::kDosPathSize];
  CopyPath(directory, selection.resolved);
  SplitPath(directory, previousMask);
  // The path field serves as the backup of `resolved` while the typed text is resolved into it;
  // the refusal below restores from here.
  CopyPath(selection.path, selection.resolved);
  ResolvePath(selection.resolved, typed);
  // With "C:\TEX\*.TEX" shown, typing "*.DOC" ends here with "C:\TEX\*.DOC" as the new path. The
  // cleared `resolved` makes the next draw read the lists, and key 0 keeps the focus on this part.
  if (HasWildcard(selection.resolved)) {
    CopyPath(selection.path, selection.resolved);
    selection.name[0] = '\0';
    selection.resolved[0] = '\0';
    return 0;
  }
  char name[host::kDosPathSize];
  CopyPath(directory, selection.resolved);
  SplitPath(directory, name);
  // A last component that is neither the typed name nor the old mask means the result did not fit.
  if (std::strcmp(name, typedName) != 0 && std::strcmp(name, previousMask) != 0) {
    // The order matters: for the path part the field is `path` itself, so the backup must be read
    // before the typed text goes back into it.
    CopyPath(selection.resolved, selection.path);
    CopyPath(FieldText(selection, part), typed);
    Beep();
    return 0;
  }
  CopyPath(selection.name, name);
  // The old mask is put behind the file's directory, so the path field remains a directory with a
  // mask: "A.TEX" typed over "C:\TEX\*.TEX" leaves the path as it was.
  JoinPath(directory, previousMask);
  CopyPath(selection.path, directory);
  selection.resolved[0] = '\0';
  // A name typed in the path field just moves to the name field; typed in the name field, it lets
  // the key go on, so Enter can end the control.
  return part == kPathPart ? 0 : key;
}

// One run of the control: the part with the focus, and which list had an
// item clicked by the key before, and when.
struct FileListRunState {
  int part;
  int clickedPart;  // −1: the last key of the lists was no item click
  uint32_t clickTick;

  // An item click: true when it makes a double click, else it starts a
  // new period.
  bool IsDoubleClick(bool selectionChanged) {
    const uint32_t now = host::BiosTicks();
    const bool doubleClick =
        !selectionChanged && clickedPart == part && now - clickTick <= kDoubleClickTicks;
    clickedPart = part;
    clickTick = now;
    return doubleClick;
  }
};

struct ListRun {
  uint16_t key;
  bool chosen;  // Enter or a double click on an item
};

ListRun RunList(void** list, uint8_t& selected, FileListRunState& run, uint8_t* changed) {
  // The list box works on a 16-bit selection while the node keeps a byte. The narrowing below
  // loses nothing, since a list holds at most 255 items.
  uint16_t selection = selected;
  uint8_t listChanged = 0;
  uint16_t key = ListBoxRun(list, reinterpret_cast<uint8_t*>(&selection), &listChanged);
  selected = static_cast<uint8_t>(selection);
  if (listChanged != 0) *changed = 1;
  if (key == keys::Chosen) {
    if (run.IsDoubleClick(listChanged != 0)) return {key, true};
    // A single click only selects; key 0 keeps the list running so that a second click can follow.
    return {0, false};
  }
  // Any other key breaks the pair, so a click before it and one after it do not make a double
  // click.
  run.clickedPart = -1;
  return {key, key == keys::Enter};
}

const char* SelectedItem(void** list, uint8_t selected) {
  // Skips the header in slot 0; `selected` must be below the item count.
  return static_cast<const char*>(list[1 + selected]);
}

// Runs one part; the last key tells it how the focus came.
uint16_t RunPart(FileListNode& node, uint8_t* data, FileListRunState& run, uint8_t* changed) {
  int& part = run.part;
  FileSelection& selection = SelectionOf(data);
  // Read before the part runs, because an empty list needs the key that brought the focus here.
  const uint16_t arrival = Input().lastKey;
  if (part == kNamePart || part == kPathPart) {
    FieldNodeBytes field = FieldFor(FieldPlace(node, part));
    uint8_t fieldChanged = 0;
    uint16_t key =
        TextFieldRun(&field, reinterpret_cast<uint8_t*>(FieldText(selection, part)), &fieldChanged);
    // Unchanged text is not resolved again, and the lists stay as they are.
    if (fieldChanged == 0) return key;
    *changed = 1;
    key = TakeTypedText(selection, part, key);
    FileListDraw(&node, data);
    return key;
  }
  void** list = part == kFilesPart ? selection.fileList : selection.directoryList;
  if (ItemCount(list) == 0) {
    // Hands the key on, so the focus passes over the empty list in the same direction: Tab from
    // the path field goes through an empty file list to the directories.
    if (IsForwardKey(arrival) || IsBackwardKey(arrival)) return arrival;
    part = kNamePart;
    return 0;
  }
  uint8_t& selected = part == kFilesPart ? node.fileSelection : node.directorySelection;
  const ListRun listRun = RunList(list, selected, run, changed);
  if (!listRun.chosen) return listRun.key;
  const char* item = SelectedItem(list, selected);
  if (part == kFilesPart) {
    CopyPath(selection.name, item);
    // The directory is the same, so redrawing the name field is enough.
    DrawField(node, selection, kNamePart);
    return listRun.key;
  }
  char target[host::kDosPathSize];
  CopyPath(target, item);
  // A drive item becomes a drive path: "[C]" turns into "C:". Directory items already end in '\'
  // and are used as they are.
  if (target[0] == '[') {
    target[0] = target[1];
    target[1] = ':';
    target[2] = '\0';
  }
  ResolvePath(selection.path, target);
  // Forces FileListDraw to read the new directory; the old name is dropped because it belonged to
  // the previous one.
  selection.resolved[0] = '\0';
  selection.name[0] = '\0';
  FileListDraw(&node, data);
  return 0;
}

// The name field becomes the full name: the mask's extension when the name
// has none, the selected file when it is empty, and the directory of the
// path field in front. False, leaving the field alone, when that would not
// fit.
bool CompleteName(const FileListNode& node, FileSelection& selection) {
  char full[host::kDosPathSize];
  CopyPath(full, selection.path);
  char extension[kExtensionSize];
  // Only the extension is wanted here; `full` is scratch and is filled again from the path below.
  SplitExtension(full, extension);
  // Twice the path size, so that adding an extension to a long name has room before the length is
  // checked.
  char name[host::kDosPathSize * 2];
  std::strcpy(name, selection.name);
  if (name[0] != '\0' && !HasExtension(name)) {
    // With the mask "*.TEX" the name "LETTER" becomes "LETTER.TEX"; an extension such as "*" is no
    // real one and is not passed on.
    AddExtension(name, HasWildcard(extension) ? nullptr : extension);
  }
  if (name[0] == '\0' && ItemCount(selection.fileList) > 0) {
    std::strcpy(name, SelectedItem(selection.fileList, node.fileSelection));
  }
  CopyPath(full, selection.path);
  SplitPath(full, nullptr);
  const std::size_t length = std::strlen(full);
  const bool separator = length > 0 && full[length - 1] != '\\' && full[length - 1] != ':';
  // Counts the separator JoinPath puts in and keeps a byte for the terminator: "C:\TEX" and
  // "A.TEX" need 6 + 1 + 5 = 12 characters. The name field is written only after this test.
  if (length + (separator ? 1 : 0) + std::strlen(name) >= host::kDosPathSize) return false;
  JoinPath(full, name);
  std::strcpy(selection.name, full);
  return true;
}

}  // namespace

void** BuildFileList(uint8_t kinds, const FileListPlace& place, const char* pathWithMask) {
  auto** references = static_cast<void**>(host::MemAlloc((1 + kFileListMaxItems) * sizeof(void*)));
  auto* header = static_cast<ListHeader*>(host::MemAlloc(sizeof(ListHeader)));
  // Either allocation may have failed alone, so both pointers are released.
  if (references == nullptr || header == nullptr) {
    host::MemFree(references);
    host::MemFree(header);
    return nullptr;
  }
  references[0] = header;
  ListBuilder list{references, 0};
  // Files come first because AddFiles sorts everything in the list so far. The header is filled in
  // after all three steps, when the count is known.
  if ((kinds & kListFiles) != 0) AddFiles(list, pathWithMask);
  if ((kinds & kListDirectories) != 0) AddDirectories(list, pathWithMask);
  if ((kinds & kListDrives) != 0) AddDrives(list);
  *header = ListHeader{kListClickChooses,
                       {static_cast<uint8_t>(list.count >> 8), static_cast<uint8_t>(list.count)},
                       place.x,
                       place.y,
                       place.scrollBarX,
                       place.columns,
                       place.rows,
                       kColumnWidth,
                       {0, 0}};
  return references;
}

void FreeFileList(void** list) {
  if (list == nullptr) return;
  // The count lives in the header, which the loop frees first, so it is read beforehand. The loop
  // runs to `count` inclusive to cover header and items.
  const int count = ItemCount(list);
  for (int i = 0; i <= count; ++i) host::MemFree(list[i]);
  host::MemFree(list);
}

void FileListDraw(void* node, uint8_t* data) {
  auto& fileNode = *static_cast<FileListNode*>(node);
  FileSelection& selection = SelectionOf(data);

  char directory[host::kDosPathSize];
  char mask[host::kDosPathSize];
  CopyPath(directory, selection.path);
  SplitPath(directory, mask);
  char nameDirectory[host::kDosPathSize];
  CopyPath(nameDirectory, selection.name);
  // A directory typed in the name field moves to the path: name "C:\DOC\A.TEX" with path
  // "C:\TEX\*.TEX" becomes "A.TEX" and "C:\DOC\*.TEX". This also takes apart the full name
  // CompleteName leaves behind.
  SplitPath(nameDirectory, selection.name);
  if (nameDirectory[0] != '\0' && std::strcmp(nameDirectory, directory) != 0) {
    CopyPath(directory, nameDirectory);
  }
  JoinPath(directory, mask);
  CopyPath(selection.path, directory);

  if (std::strcmp(selection.path, selection.resolved) != 0) {
    FreeFileList(selection.fileList);
    FreeFileList(selection.directoryList);
    selection.fileList = nullptr;
    selection.directoryList = nullptr;
    char working[host::kDosPathSize];
    if (host::DosGetCurrentDirectory(working)) {
      CopyPath(selection.resolved, working);
      // Leaves room for the separator JoinPath may add.
      if (std::strlen(selection.resolved) < host::kDosPathSize - 1) {
        JoinPath(selection.resolved, "");
      }
    } else {
      selection.resolved[0] = '\0';
    }
    ResolvePath(selection.resolved, selection.path);
    // Makes both equal, so the next draw keeps the lists unless one of them is changed.
    CopyPath(selection.path, selection.resolved);
  }

  if (selection.fileList == nullptr) {
    // The old indexes belong to the freed lists and could lie beyond the end of the new ones.
    fileNode.fileSelection = 0;
    fileNode.directorySelection = 0;
    selection.fileList = BuildFileList(kListFiles, fileNode.files, selection.path);
    if (selection.fileList != nullptr) {
      selection.directoryList =
          BuildFileList(kListDirectories | kListDrives, fileNode.directories, selection.path);
      // Both lists exist or neither does, which is why the drawing below tests only the file list.
      // After a failure the next draw tries again.
      if (selection.directoryList == nullptr) {
        FreeFileList(selection.fileList);
        selection.fileList = nullptr;
      }
    }
  }
  if (selection.fileList != nullptr) {
    uint16_t files = fileNode.fileSelection;
    uint16_t directories = fileNode.directorySelection;
    ListBoxDraw(selection.fileList, reinterpret_cast<uint8_t*>(&files));
    ListBoxDraw(selection.directoryList, reinterpret_cast<uint8_t*>(&directories));
  }
  DrawField(fileNode, selection, kNamePart);
  DrawField(fileNode, selection, kPathPart);
}

uint16_t FileListRun(void* node, uint8_t* data, uint8_t* changed) {
  auto& fileNode = *static_cast<FileListNode*>(node);
  FileSelection& selection = SelectionOf(data);
  FileListDraw(node, data);
  *changed = 0;
  const uint16_t entry = Input().lastKey;
  // Entering backwards starts in the file list, not in the last part; if it is empty, RunPart
  // passes the key on to the path field.
  FileListRunState run{IsBackwardKey(entry) ? kFilesPart : kNamePart, -1, 0};
  int& part = run.part;
  KeySet& exitKeys = *KeySets().exitKeys;
  // The parts must end on the keys this loop handles itself, so the shared exit set is widened for
  // the run. The saved copy tells which keys the caller wants to leave with.
  const KeySet saved = exitKeys;
  for (uint16_t key :
       {keys::Down, keys::Up, keys::Right, keys::Left, keys::Tab, keys::ShiftTab, keys::Enter,
        keys::MouseLeftPress, keys::F4, keys::MouseWheelUp, keys::MouseWheelDown}) {
    KeySetAdd(exitKeys, static_cast<uint8_t>(key >> 8));
  }

  // A click or a wheel notch that gave the list the focus is acted on first.
  uint16_t pending = entry == keys::MouseLeftPress || keys::IsWheel(entry) ? entry : 0;
  uint16_t key = 0;
  for (;;) {
    const bool pendingClick = pending == keys::MouseLeftPress;
    key = pending != 0 ? pending : RunPart(fileNode, data, run, changed);
    pending = 0;
    // The part that runs next learns from the last key how the focus came.
    Input().lastKey = 0;
    bool leaving = false;
    if (IsForwardKey(key) || IsBackwardKey(key)) {
      const int next = part + (IsForwardKey(key) ? 1 : -1);
      if (next >= kNamePart && next <= kDirectoriesPart) {
        // Beyond either end the key leaves if the caller has it as an exit key; otherwise the
        // focus wraps: −1 gives part 3 and 4 gives part 0.
        part = next;
        Input().lastKey = key;
      } else if (KeySetHas(saved, static_cast<uint8_t>(key >> 8))) {
        leaving = true;
      } else {
        part = (next + 4) % 4;
        Input().lastKey = key;
      }
    } else if (key == keys::MouseLeftPress) {
      const int clicked = PartAt(fileNode, selection, MouseClickPos(0));
      if (clicked >= 0) {
        part = clicked;
        Input().lastKey = keys::MouseLeftPress;
      } else {
        // The click that entered the control may lie on an empty list, which the hit test accepts
        // but PartAt refuses; it must not leave at once.
        leaving = !pendingClick && KeySetHas(saved, keys::MouseLeftPress >> 8);
      }
    } else if (keys::IsWheel(key)) {
      // The list under the pointer takes the notch; elsewhere it is nothing.
      const int under = PartAt(fileNode, selection, MouseClickPos(0));
      if (under == kFilesPart || under == kDirectoriesPart) {
        part = under;
        Input().lastKey = key;
      }
    } else if (key == keys::F4) {
      // F4 reads the directory again although the path is unchanged.
      selection.resolved[0] = '\0';
      FileListDraw(node, data);
    } else if (key != 0) {
      leaving = KeySetHas(saved, static_cast<uint8_t>(key >> 8)) || IsExitChar(key);
    }
    if (!leaving) continue;
    // A full name that would not fit the field is refused; Esc leaves anyway.
    if (CompleteName(fileNode, selection) || key == keys::Esc) break;
    Beep();
    part = kNamePart;
  }
  // The exit set is shared, so every way out of the loop passes through this restore.
  exitKeys = saved;
  return key;
}

bool FileListHitTest(void* node, uint16_t key, uint16_t mousePosition) {
  const auto& fileNode = *static_cast<const FileListNode*>(node);
  // The wheel counts over the lists alone, since the text fields have no use for it here.
  if (keys::IsWheel(key)) {
    return InsideList(fileNode.files, mousePosition) ||
           InsideList(fileNode.directories, mousePosition);
  }
  if (key != keys::MouseLeftPress) return false;
  return OnField(fileNode.nameField, mousePosition) || OnField(fileNode.pathField, mousePosition) ||
         InsideList(fileNode.files, mousePosition) ||
         InsideList(fileNode.directories, mousePosition);
}

void RegisterFileListClass() {
  RegisterControlClass(kFileList, {FileListDraw, FileListRun, nullptr, FileListHitTest});
}

}  // namespace ui
