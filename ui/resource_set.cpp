#include "ui/resource_set.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "host/dos.h"
#include "host/memory.h"
#include "host/pc.h"
#include "ui/find_on_path.h"
#include "ui/resource_fit.h"

namespace ui {
namespace {

// What a loaded block keeps after its pointers and texts, so that the
// shape of every node can be told later (ResourceNodeShape): its place in
// the list of loaded blocks and one entry per node.
struct NodeEntry {
  uint32_t offset;  // of the node in the block
  uint16_t size;    // children of a list, bytes of a leaf
  bool list;
};
struct BlockTail {
  BlockTail* next;
  const uint8_t* base;
  uint32_t bytes;  // pointers and texts
  uint32_t entries;
  // `entries` of them follow the tail, in the order the nodes were read.
  NodeEntry* Entry() { return reinterpret_cast<NodeEntry*>(this + 1); }
  const NodeEntry* Entry() const { return reinterpret_cast<const NodeEntry*>(this + 1); }
};
static_assert(sizeof(BlockTail) % alignof(NodeEntry) == 0);

constexpr const char* kMainSetFile = "EDIT.RSC";

struct ResourceSetState {
  ResourceSource* top = nullptr;
  BlockTail* loaded = nullptr;  // the blocks loaded and not yet freed
};
ResourceSetState g_resources;

// Where the tail of a block of `bytes` pointers and texts begins.
std::size_t TailOffset(std::size_t bytes) {
  return (bytes + alignof(BlockTail) - 1) / alignof(BlockTail) * alignof(BlockTail);
}
std::size_t TailBytes(uint32_t slots) {
  // Every node but the root fills a slot: at most S + 1 nodes.
  return sizeof(BlockTail) + (slots + 1) * sizeof(NodeEntry);
}

uint32_t Big16(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
}
uint32_t Big32(const uint8_t* bytes) {
  return Big16(bytes) << 16 | Big16(bytes + 2);
}

// Where a resource's tree starts and what its block holds.
struct ResourceHeader {
  uint32_t treeStart = 0;
  uint32_t slots = 0;      // S
  uint32_t textBytes = 0;  // T
};

// The header of resource `index`, when the offset table has that entry and
// the header lies inside the image.
bool FindResource(const ResourceSource& source, uint16_t index, ResourceHeader* header) {
  if (source.size < 4) return false;
  const uint32_t tableEntries = Big32(source.image) / 4;
  const uint32_t entry = 4 * static_cast<uint32_t>(index);
  if (index >= tableEntries || entry + 4 > source.size) return false;
  const uint32_t offset = Big32(source.image + entry);
  if (offset > source.size || source.size - offset < 4) return false;
  header->slots = Big16(source.image + offset);
  header->textBytes = Big16(source.image + offset + 2);
  header->treeStart = offset + 4;
  return header->slots * 4 + header->textBytes < kResourceSizeLimit;
}

// Reads one resource's tree depth first, without recursion. Without a block
// it only checks that the tree lies inside the image, that its lists and
// leaves fit S and T and that its lists nest no deeper than the limit; with
// a block (of a checked tree) it builds the loaded form in it.
class NodeReader {
 public:
  NodeReader(const ResourceSource& source, const ResourceHeader& header, uint8_t* block,
             BlockTail* tail = nullptr)
      : image_(source.image),
        size_(source.size),
        pos_(header.treeStart),
        slots_(header.slots),
        textBytes_(header.textBytes),
        block_(block),
        tail_(tail) {}

  bool Read(void** root) {
    if (!ReadNode(root)) return false;
    // A leaf root must be the block start, so that freeing it frees all.
    if (depth_ == 0 && slots_ != 0) return false;
    while (depth_ > 0) {
      Frame& list = frames_[depth_ - 1];
      if (list.childrenLeft == 0) {
        --depth_;
        continue;
      }
      const uint32_t slot = list.nextSlot++;
      --list.childrenLeft;
      void* child;
      if (!ReadNode(&child)) return false;
      if (block_ != nullptr) reinterpret_cast<void**>(block_)[slot] = child;
    }
    return true;
  }

 private:
  // A list whose children are being read.
  struct Frame {
    uint32_t nextSlot;
    uint32_t childrenLeft;
  };

  // Reads a node's own bytes; a list reserves its slots and becomes the
  // list whose children are read next.
  bool ReadNode(void** node) {
    if (pos_ >= size_) return false;
    const uint32_t count = image_[pos_++];
    if (count > 0) {
      if (depth_ == kResourceMaxNesting || slotsUsed_ + count > slots_) return false;
      frames_[depth_++] = {slotsUsed_, count};
      *node = block_ == nullptr ? nullptr : block_ + slotsUsed_ * sizeof(void*);
      Note(slotsUsed_ * sizeof(void*), count, true);
      slotsUsed_ += count;
      return true;
    }
    if (size_ - pos_ < 2) return false;
    const uint32_t length = Big16(image_ + pos_);
    pos_ += 2;
    *node = nullptr;
    if (length == 0) return true;
    if (size_ - pos_ < length || textUsed_ + length + 1 > textBytes_) return false;
    if (block_ != nullptr) {
      uint8_t* text = block_ + slots_ * sizeof(void*) + textUsed_;
      std::memcpy(text, image_ + pos_, length);
      text[length] = 0;
      *node = text;
      Note(static_cast<uint32_t>(text - block_), length, false);
    }
    pos_ += length;
    textUsed_ += length + 1;
    return true;
  }

  void Note(uint32_t offset, uint32_t size, bool list) {
    if (tail_ == nullptr) return;
    tail_->Entry()[tail_->entries++] = {offset, static_cast<uint16_t>(size), list};
  }

  const uint8_t* image_;
  uint32_t size_;
  uint32_t pos_;
  uint32_t slots_;
  uint32_t textBytes_;
  uint8_t* block_;
  BlockTail* tail_;
  uint32_t slotsUsed_ = 0;
  uint32_t textUsed_ = 0;
  Frame frames_[kResourceMaxNesting];
  int depth_ = 0;
};

bool ResourceIsSound(const ResourceSource& source, uint16_t index, ResourceHeader* header) {
  void* root;
  return FindResource(source, index, header) && NodeReader(source, *header, nullptr).Read(&root);
}

// Every entry of the offset table names a sound resource.
bool SetIsSound(const ResourceSource& source) {
  if (source.size < 4) return false;
  const uint32_t tableEntries = Big32(source.image) / 4;
  if (tableEntries == 0 || tableEntries * 4 > source.size) return false;
  for (uint32_t index = 0; index < tableEntries; ++index) {
    ResourceHeader header;
    if (!ResourceIsSound(source, static_cast<uint16_t>(index), &header)) return false;
  }
  return true;
}

// kNoSet: read, but of a size no set has.
enum class SetFileRead { kRead, kUnreadable, kNoSet };

// Reads a whole set file into a new block. A file of 64 KiB or more, or an
// empty one, cannot be a set.
SetFileRead ReadSetFile(const char* dosPath, uint8_t** image, uint32_t* size) {
  std::FILE* file = host::DosOpen(dosPath, "rb");
  if (file == nullptr) return SetFileRead::kUnreadable;
  SetFileRead result = SetFileRead::kUnreadable;
  long length = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  if (length == 0 || length >= static_cast<long>(kResourceSizeLimit)) {
    result = SetFileRead::kNoSet;
  } else if (length > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
    *image = static_cast<uint8_t*>(host::MemAlloc(length));
    const bool read =
        *image != nullptr && std::fread(*image, 1, length, file) == static_cast<size_t>(length);
    if (!read) host::MemFree(*image);
    *size = static_cast<uint32_t>(length);
    if (read) result = SetFileRead::kRead;
  }
  std::fclose(file);
  return result;
}

void Push(ResourceSource* source) {
  source->below = g_resources.top;
  g_resources.top = source;
}

// What became of a set file: pushed, not there (not found, not readable,
// or memory short), or read and refused as damaged.
enum class FileSet { kPushed, kAbsent, kRefused };

// `where` gets the name the file was found under.
FileSet PushFile(const char* name, std::string* where = nullptr) {
  auto* source = static_cast<ResourceSource*>(host::MemAlloc(sizeof(ResourceSource)));
  if (source == nullptr) return FileSet::kAbsent;
  const char* found = FindOnPath(name);
  if (found == nullptr) {
    host::MemFree(source);
    return FileSet::kAbsent;
  }
  if (where != nullptr) *where = found;
  const SetFileRead read = ReadSetFile(found, &source->fileImage, &source->size);
  if (read != SetFileRead::kRead) {
    host::MemFree(source);
    return read == SetFileRead::kNoSet ? FileSet::kRefused : FileSet::kAbsent;
  }
  source->image = source->fileImage;
  if (!SetIsSound(*source)) {
    host::MemFree(source->fileImage);
    host::MemFree(source);
    return FileSet::kRefused;
  }
  Push(source);
  return FileSet::kPushed;
}

// One line on standard error (kept until the terminal is given back).
void SaySetAside(const std::string& name) {
  const std::string line = std::string(lang::ProgramName()) + ": " + name +
                           " does not fit this program; the built-in resources are used.\n";
  host::PcDiagnostic(line);
}

}  // namespace

void ResourceSetInit() {
  while (g_resources.top != nullptr) PopSource();
  g_resources = ResourceSetState{};
}

bool PushFileSource(const char* name) {
  return PushFile(name) == FileSet::kPushed;
}

bool PushMemorySource(lang::SetImage image) {
  if (image.size >= kResourceSizeLimit) return false;
  auto* source = static_cast<ResourceSource*>(host::MemAlloc(sizeof(ResourceSource)));
  if (source == nullptr) return false;
  *source = {image.bytes, static_cast<uint32_t>(image.size), nullptr, nullptr};
  Push(source);
  return true;
}

bool PushMainSet(lang::SetImage builtIn) {
  std::string found;
  const FileSet file = PushFile(kMainSetFile, &found);
  if (file == FileSet::kPushed) {
    if (SetFitsMainSet(builtIn)) return true;
    PopSource();
  }
  if (file != FileSet::kAbsent) SaySetAside(found);
  return PushMemorySource(builtIn);
}

void PopSource() {
  ResourceSource* source = g_resources.top;
  if (source == nullptr) return;
  g_resources.top = source->below;
  host::MemFree(source->fileImage);
  host::MemFree(source);
}

const ResourceSource* TopSource() {
  return g_resources.top;
}

void* LoadResource(uint16_t index) {
  if (g_resources.top == nullptr) return nullptr;
  const ResourceSource& source = *g_resources.top;
  ResourceHeader header;
  if (!ResourceIsSound(source, index, &header)) return nullptr;
  // An empty leaf root loads as null and needs no block.
  if (source.image[header.treeStart] == 0 && Big16(source.image + header.treeStart + 1) == 0) {
    return nullptr;
  }
  const std::size_t bytes = header.slots * sizeof(void*) + header.textBytes;
  const std::size_t tailOffset = TailOffset(bytes);
  auto* block = static_cast<uint8_t*>(host::MemAlloc(tailOffset + TailBytes(header.slots)));
  if (block == nullptr) return nullptr;
  auto* tail = new (block + tailOffset)
      BlockTail{g_resources.loaded, block, static_cast<uint32_t>(bytes), 0};
  void* root;
  NodeReader(source, header, block, tail).Read(&root);
  g_resources.loaded = tail;
  return root;
}

void FreeResource(void* root) {
  for (BlockTail** link = &g_resources.loaded; *link != nullptr; link = &(*link)->next) {
    if ((*link)->base == root) {
      *link = (*link)->next;
      break;
    }
  }
  host::MemFree(root);
}

bool ResourceNodeShape(const void* node, NodeShape* shape) {
  if (node == nullptr) {
    *shape = NodeShape{false, 0};
    return true;
  }
  const auto* bytes = static_cast<const uint8_t*>(node);
  for (const BlockTail* tail = g_resources.loaded; tail != nullptr; tail = tail->next) {
    if (bytes < tail->base || bytes >= tail->base + tail->bytes) continue;
    const auto offset = static_cast<uint32_t>(bytes - tail->base);
    for (uint32_t i = 0; i < tail->entries; ++i) {
      const NodeEntry& entry = tail->Entry()[i];
      if (entry.offset == offset) {
        *shape = NodeShape{entry.list, entry.size};
        return true;
      }
    }
    return false;
  }
  return false;
}

}  // namespace ui
