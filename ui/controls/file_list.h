#pragma once
// FileList (control class 8): the heart of the file selection dialog. One
// control of four parts that take the focus in turn: the file name field,
// the path field (directory and mask), the list of the files that match the
// mask and the list of subdirectories and drives.
#include <cstdint>

#include "host/dos.h"

namespace ui {

#pragma pack(push, 1)
// Where one of the two lists lies.
struct FileListPlace {
  uint8_t x;
  uint8_t y;
  uint8_t scrollBarX;
  uint8_t columns;
  uint8_t rows;
};
static_assert(sizeof(FileListPlace) == 5);

// Where one of the two text fields lies.
struct FileFieldPlace {
  uint8_t x;
  uint8_t y;
  uint8_t width;
};
static_assert(sizeof(FileFieldPlace) == 3);

// The node of the control (a leaf of the dialog resource).
struct FileListNode {
  FileListPlace files;
  FileListPlace directories;
  FileFieldPlace nameField;
  FileFieldPlace pathField;
  uint8_t fileSelection;  // kept here between runs
  uint8_t directorySelection;
};
static_assert(sizeof(FileListNode) == 18);
#pragma pack(pop)

// The state of one run of the file selection dialog; the item's data slot
// is a pointer to it.
struct FileSelection {
  char name[host::kDosPathSize];      // the name field; the full name on leaving the control
  char path[host::kDosPathSize];      // the path field: directory and mask
  char resolved[host::kDosPathSize];  // what the lists show; empty: build them again
  void** fileList;                    // list nodes, or null
  void** directoryList;
};

// What BuildFileList puts into a list.
inline constexpr uint8_t kListFiles = 0x01;
inline constexpr uint8_t kListDirectories = 0x02;
inline constexpr uint8_t kListDrives = 0x04;

// At most this many items in one list.
inline constexpr int kFileListMaxItems = 255;
// A second click on an item within this many ticks of the first chooses it.
inline constexpr uint32_t kDoubleClickTicks = 9;

// A list node for a ListBox: the files matching `pathWithMask`, then (for
// the directories) "..\" unless the directory is a root, the subdirectories
// as "NAME\", and a "[c]" for every character of the variable DRIVES. Files
// and subdirectories are sorted. Null when the header or the reference
// array cannot be allocated; an item that cannot be allocated is left out.
void** BuildFileList(uint8_t kinds, const FileListPlace& place, const char* pathWithMask);
// Frees a list BuildFileList made; null is allowed.
void FreeFileList(void** list);

// The slot is a FileSelection* (a native pointer slot).
void FileListDraw(void* node, uint8_t* data);
uint16_t FileListRun(void* node, uint8_t* data, uint8_t* changed);
// A left press on either field or inside either list's rectangle.
bool FileListHitTest(void* node, uint16_t key, uint16_t mousePosition);

void RegisterFileListClass();

}  // namespace ui
