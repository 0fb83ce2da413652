/*
 * Converts between a resource tree and its binary set image. An image starts with a table of
 * four-byte offsets, one per resource, followed by the resource bodies; each body holds the words
 * S and T and then the encoded tree. All numbers are stored high byte first. Both directions
 * measure the tree and hold S and T against the result, so a set that understates its needs is
 * refused when built and when read.
 */
#include "rsc/set_image.h"

#include "ui/resource_set.h"

namespace rsc {
namespace {

// Keeps only the low 16 bits of the value; callers check the size beforehand or pass a larger
// number in two halves.
void AppendWord(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value >> 8));
  out->push_back(static_cast<uint8_t>(value));
}

// The first byte tells the node kinds apart: 1 to 255 is a list with that many children, 0 is a
// leaf followed by its length word and data. A list must therefore have at least one child, or it
// would read back as a leaf.
void AppendNode(const Node& node, std::vector<uint8_t>* out) {
  if (node.isList) {
    out->push_back(static_cast<uint8_t>(node.children.size()));
    for (const Node& child : node.children) AppendNode(child, out);
    return;
  }
  out->push_back(0);
  AppendWord(out, node.data.size());
  out->insert(out->end(), node.data.begin(), node.data.end());
}

std::string AtLine(std::string_view fileName, int line, const std::string& message) {
  return std::string(fileName) + ":" + std::to_string(line) + ": " + message;
}

// Reads nodes of one resource from an image, refusing anything that does
// not fit it.
class ImageReader {
 public:
  // The position may lie past the end here; the caller tests the offset before the first read.
  ImageReader(std::span<const uint8_t> image, size_t pos) : image_(image), pos_(pos) {}

  bool Word(uint32_t* value) {
    if (pos_ + 2 > image_.size()) return false;
    *value = image_[pos_] << 8 | image_[pos_ + 1];
    pos_ += 2;
    return true;
  }

  // False when the node is truncated or nested too deep.
  bool ReadNode(int nesting, Node* node) {
    if (pos_ >= image_.size()) return false;
    uint8_t count = image_[pos_++];
    if (count > 0) {
      // Only lists count towards the depth, so a leaf below the deepest permitted list is still
      // accepted. The limit also bounds this recursion.
      if (nesting > ui::kResourceMaxNesting) return false;
      node->isList = true;
      node->children.resize(count);
      for (Node& child : node->children) {
        if (!ReadNode(nesting + 1, &child)) return false;
      }
      return true;
    }
    uint32_t length;
    // Word moves the position past the length before the sum is tested, so the order of the two
    // conditions matters.
    if (!Word(&length) || pos_ + length > image_.size()) return false;
    node->data.assign(image_.begin() + pos_, image_.begin() + pos_ + length);
    pos_ += length;
    return true;
  }

 private:
  std::span<const uint8_t> image_;
  size_t pos_;
};

// Does no bounds check: the caller must make sure that four bytes exist at pos.
uint32_t OffsetAt(std::span<const uint8_t> image, size_t pos) {
  return static_cast<uint32_t>(image[pos]) << 24 | image[pos + 1] << 16 | image[pos + 2] << 8 |
         image[pos + 3];
}

}  // namespace

// Works through the resources in order and stops at the first one that breaks a limit. The output
// vector is written only after all have passed, so on failure it keeps its former contents.
bool BuildSetImage(const ResourceSetTree& set, std::string_view fileName,
                   std::vector<uint8_t>* image, std::string* error) {
  std::vector<uint8_t> body;
  std::vector<uint32_t> offsets;
  // Offsets count from the start of the image, so the table's size must be known before the first
  // body is placed. With two resources it is 8 bytes; if the first is the leaf "AB", its body
  // takes 4 + 5 bytes and the second offset is 17.
  const uint32_t tableBytes = 4 * set.resources.size();
  for (const Resource& resource : set.resources) {
    TreeNeeds needs = MeasureTree(resource.root);
    // Not value_or: that would cut the needs to the 16 bits of the override.
    uint32_t slots = resource.slots ? *resource.slots : needs.slots;
    uint32_t textBytes = resource.textBytes ? *resource.textBytes : needs.textBytes;
    auto fail = [&](const std::string& message) {
      *error = AtLine(fileName, resource.line,
                      "resource " + std::to_string(resource.index) + ": " + message);
      return false;
    };
    if (slots < needs.slots) {
      return fail("S=" + std::to_string(slots) + " is less than the " +
                  std::to_string(needs.slots) + " pointer slots the tree needs");
    }
    if (textBytes < needs.textBytes) {
      return fail("T=" + std::to_string(textBytes) + " is less than the " +
                  std::to_string(needs.textBytes) + " text bytes the tree needs");
    }
    // A leaf root needs no slots, so a value other than 0 can only come from the source's own S.
    if (!resource.root.isList && slots != 0) {
      return fail("S=" + std::to_string(slots) + " on a leaf root, which has no pointer slots");
    }
    if (slots * 4 + textBytes >= ui::kResourceSizeLimit) {
      return fail("needs " + std::to_string(slots * 4 + textBytes) +
                  " bytes when loaded (S x 4 + T); the limit is 65535");
    }
    // The 4 stands for the S and T words. Refusing oversized trees here also keeps each leaf's
    // length within its 16-bit word.
    if (4 + needs.encodedBytes >= ui::kResourceSizeLimit) {
      return fail("takes " + std::to_string(4 + needs.encodedBytes) +
                  " bytes in the image; the limit is 65535");
    }
    offsets.push_back(tableBytes + body.size());
    AppendWord(&body, slots);
    AppendWord(&body, textBytes);
    AppendNode(resource.root, &body);
    // Tested after each body, so the reported size leaves out the resources still to come, hence
    // "or more".
    if (tableBytes + body.size() >= ui::kResourceSizeLimit) {
      return fail("makes the set image " + std::to_string(tableBytes + body.size()) +
                  " bytes or more; the limit is 65535");
    }
  }
  image->clear();
  for (uint32_t offset : offsets) {
    AppendWord(image, offset >> 16);
    AppendWord(image, offset);
  }
  image->insert(image->end(), body.begin(), body.end());
  return true;
}

bool ReadSetImage(std::span<const uint8_t> image, std::string_view name, ResourceSetTree* set,
                  std::string* error) {
  *set = ResourceSetTree{};
  auto fail = [&](const std::string& message) {
    *error = std::string(name) + ": " + message;
    return false;
  };
  if (image.size() < 4) return fail("too short for an offset table");
  // The table has no count of its own: the first body follows it directly, so the first offset is
  // also the table's size. An offset of 8 means two resources.
  const size_t count = OffsetAt(image, 0) / 4;
  if (count == 0 || 4 * count > image.size()) {
    return fail("the first offset does not leave room for an offset table");
  }
  for (size_t index = 0; index < count; ++index) {
    auto failResource = [&](const std::string& message) {
      return fail("resource " + std::to_string(index) + ": " + message);
    };
    uint32_t offset = OffsetAt(image, 4 * index);
    ImageReader reader(image, offset);
    Resource resource;
    uint32_t slots;
    uint32_t textBytes;
    // The offset test must come first, since the reader would otherwise start its arithmetic from
    // a position outside the image.
    if (offset > image.size() || !reader.Word(&slots) || !reader.Word(&textBytes)) {
      return failResource("offset " + std::to_string(offset) + " is past the end of the image");
    }
    if (!reader.ReadNode(1, &resource.root)) {
      return failResource("truncated, or lists nested deeper than " +
                          std::to_string(ui::kResourceMaxNesting) + " levels");
    }
    TreeNeeds needs = MeasureTree(resource.root);
    if (slots < needs.slots || textBytes < needs.textBytes) {
      return failResource("S and T (" + std::to_string(slots) + ", " + std::to_string(textBytes) +
                          ") are less than the tree needs (" + std::to_string(needs.slots) + ", " +
                          std::to_string(needs.textBytes) + ")");
    }
    if (!resource.root.isList && slots != 0) return failResource("S is not 0 on a leaf root");
    if (slots * 4 + textBytes >= ui::kResourceSizeLimit) {
      return failResource("needs 64 KiB or more when loaded");
    }
    resource.index = static_cast<uint16_t>(index);
    resource.name = "r" + std::to_string(index);
    // S and T are kept only where they exceed the tree's needs. The dumped source then states just
    // the real overrides, and compiling it computes the others again.
    if (slots != needs.slots) resource.slots = static_cast<uint16_t>(slots);
    if (textBytes != needs.textBytes) resource.textBytes = static_cast<uint16_t>(textBytes);
    // Resources are added one by one, so after a failure the set still holds those read before it.
    set->resources.push_back(std::move(resource));
  }
  return true;
}

}  // namespace rsc
