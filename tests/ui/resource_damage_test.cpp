// The built-in main set as an EDIT.RSC with one damage at a time, at every
// place the damage can be made: a set the start-up takes must give every
// resource in the part the program uses it for (a dialog opens, a message
// and a button row make a box), on the smallest screen; any other set is
// set aside whole, the built-in set used and one line said about the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless_backend.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"
#include "ui/dialog.h"
#include "ui/key_names.h"
#include "ui/message_box.h"
#include "ui/resource_set.h"

namespace ui {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kOkRow = 20;
constexpr uint16_t kAMessage = 21;

uint32_t Big16(const Bytes& image, uint32_t at) {
  return static_cast<uint32_t>(image[at]) << 8 | image[at + 1];
}
uint32_t Big32(const Bytes& image, uint32_t at) {
  return Big16(image, at) << 16 | Big16(image, at + 2);
}
void PutBig16(Bytes& image, uint32_t at, uint32_t value) {
  image[at] = static_cast<uint8_t>(value >> 8);
  image[at + 1] = static_cast<uint8_t>(value);
}
void PutBig32(Bytes& image, uint32_t at, uint32_t value) {
  PutBig16(image, at, value >> 16);
  PutBig16(image, at + 2, value & 0xFFFF);
}

// Where the numbers of a sound image are: its offset table entries, each
// resource's S and T, each list's count byte and each leaf's length.
struct ImageMap {
  std::vector<uint32_t> tableEntries;
  std::vector<uint32_t> resources;  // offsets
  std::vector<uint32_t> listCounts;
  std::vector<uint32_t> leafLengths;
};

uint32_t MapNode(const Bytes& image, uint32_t at, ImageMap* map) {
  const uint8_t count = image[at];
  if (count == 0) {
    map->leafLengths.push_back(at + 1);
    return at + 3 + Big16(image, at + 1);
  }
  map->listCounts.push_back(at);
  uint32_t next = at + 1;
  for (uint8_t i = 0; i < count; ++i) next = MapNode(image, next, map);
  return next;
}

ImageMap MapOf(const Bytes& image) {
  ImageMap map;
  const uint32_t count = Big32(image, 0) / 4;
  for (uint32_t i = 0; i < count; ++i) {
    map.tableEntries.push_back(4 * i);
    const uint32_t offset = Big32(image, 4 * i);
    map.resources.push_back(offset);
    MapNode(image, offset + 4, &map);
  }
  return map;
}

// One kind of damage: every image it makes of the sound one.
struct Damage {
  const char* name;
  std::function<std::vector<Bytes>(const Bytes&, const ImageMap&)> make;
};

// Each place of `places` with its 16-bit number changed by `delta` (places
// where the result would not be a 16-bit number are left out).
std::vector<Bytes> Changed16(const Bytes& image, const std::vector<uint32_t>& places, int delta) {
  std::vector<Bytes> damaged;
  for (uint32_t at : places) {
    const int value = static_cast<int>(Big16(image, at)) + delta;
    if (value < 0 || value > 0xFFFF) continue;
    damaged.push_back(image);
    PutBig16(damaged.back(), at, static_cast<uint32_t>(value));
  }
  return damaged;
}
std::vector<Bytes> ChangedCounts(const Bytes& image, const ImageMap& map, int delta) {
  std::vector<Bytes> damaged;
  for (uint32_t at : map.listCounts) {
    const int value = image[at] + delta;
    if (value < 1 || value > 255) continue;
    damaged.push_back(image);
    damaged.back()[at] = static_cast<uint8_t>(value);
  }
  return damaged;
}
std::vector<Bytes> ChangedOffsets(const Bytes& image, const ImageMap& map, int delta) {
  std::vector<Bytes> damaged;
  for (uint32_t at : map.tableEntries) {
    damaged.push_back(image);
    PutBig32(damaged.back(), at, Big32(image, at) + static_cast<uint32_t>(delta));
  }
  return damaged;
}
std::vector<uint32_t> Plus(const std::vector<uint32_t>& places, uint32_t bytes) {
  std::vector<uint32_t> moved;
  for (uint32_t at : places) moved.push_back(at + bytes);
  return moved;
}
// Cut at each resource's start, inside its header and before its last byte.
std::vector<Bytes> Truncations(const Bytes& image, const ImageMap& map) {
  std::vector<Bytes> damaged;
  std::vector<uint32_t> ends = map.resources;
  ends.erase(ends.begin());
  ends.push_back(static_cast<uint32_t>(image.size()));
  for (std::size_t i = 0; i < map.resources.size(); ++i) {
    for (uint32_t cut : {map.resources[i], map.resources[i] + 2, ends[i] - 1}) {
      damaged.emplace_back(image.begin(), image.begin() + cut);
    }
  }
  return damaged;
}

const Damage kDamages[] = {
    {"leaf length + 1",
     [](const Bytes& i, const ImageMap& m) { return Changed16(i, m.leafLengths, 1); }},
    {"leaf length - 1",
     [](const Bytes& i, const ImageMap& m) { return Changed16(i, m.leafLengths, -1); }},
    {"list count + 1", [](const Bytes& i, const ImageMap& m) { return ChangedCounts(i, m, 1); }},
    {"list count - 1", [](const Bytes& i, const ImageMap& m) { return ChangedCounts(i, m, -1); }},
    {"S + 1", [](const Bytes& i, const ImageMap& m) { return Changed16(i, m.resources, 1); }},
    {"S - 1", [](const Bytes& i, const ImageMap& m) { return Changed16(i, m.resources, -1); }},
    {"T + 1",
     [](const Bytes& i, const ImageMap& m) { return Changed16(i, Plus(m.resources, 2), 1); }},
    {"T - 1",
     [](const Bytes& i, const ImageMap& m) { return Changed16(i, Plus(m.resources, 2), -1); }},
    {"offset + 1", [](const Bytes& i, const ImageMap& m) { return ChangedOffsets(i, m, 1); }},
    {"offset - 1", [](const Bytes& i, const ImageMap& m) { return ChangedOffsets(i, m, -1); }},
    {"truncated", Truncations},
};

enum class Part { kDialog, kMessage, kButtonRow };

class ResourceDamageTest : public testsupport::HeadlessUiTest {
 protected:
  // The smallest screen the program runs on.
  ResourceDamageTest() : HeadlessUiTest(host::HeadlessBackend::Options{24, 80}) {}

  void SetUp() override {
    HeadlessUiTest::SetUp();
    if (HasFatalFailure()) return;
    scratch_.emplace("velkrum-resource-damage", std::initializer_list<const char*>{"PATH"});
    unsetenv("PATH");
    const lang::SetImage main = lang::MainSet();
    builtIn_.assign(main.bytes, main.bytes + main.size);
    ASSERT_TRUE(PushMemorySource(main));
    for (uint32_t i = 0; i < Big32(builtIn_, 0) / 4; ++i) {
      parts_.push_back(PartOf(static_cast<uint16_t>(i)));
    }
    PopSource();
  }
  void TearDown() override {
    scratch_.reset();
    HeadlessUiTest::TearDown();
  }

  // What the program uses built-in resource `index` for.
  Part PartOf(uint16_t index) {
    void* root = LoadResource(index);
    NodeShape shape;
    const bool list = ResourceNodeShape(root, &shape) && shape.list;
    FreeResource(root);
    if (!list) return Part::kMessage;
    return Opens(index) ? Part::kDialog : Part::kButtonRow;
  }

  static bool Opens(uint16_t index) {
    Dialog* dialog = DialogOpen(index);
    if (dialog != nullptr) DialogClose(dialog);
    return dialog != nullptr;
  }
  // A box that is shown waits for a key; one that is not leaves it for the next.
  bool Shows(uint16_t text, uint16_t buttons) {
    if (backend_.ScriptDone()) backend_.Key(testsupport::Stroke(keys::Esc));
    return MessageBoxRes(text, buttons) != kNoMessageBox;
  }

  // The resources of the set on top that do not give the program their part.
  std::string Unusable() {
    std::string unusable;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const auto index = static_cast<uint16_t>(i);
      const bool usable = parts_[i] == Part::kDialog    ? Opens(index)
                          : parts_[i] == Part::kMessage ? Shows(index, kOkRow)
                                                        : Shows(kAMessage, index);
      if (!usable) unusable += " " + std::to_string(i);
    }
    return unusable;
  }

  // Pushes `image` as EDIT.RSC the way the start-up does; whether the file
  // was taken, and what the start-up said.
  bool PushedAsMainSet(const Bytes& image, std::string* said) {
    std::ofstream("EDIT.RSC", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    const std::size_t before = backend_.Diagnostics().size();
    EXPECT_TRUE(PushMainSet(lang::MainSet()));
    *said = backend_.Diagnostics().substr(before);
    return TopSource() != nullptr && TopSource()->fileImage != nullptr;
  }

  Bytes builtIn_;
  std::vector<Part> parts_;

 private:
  std::optional<testsupport::ScratchDirectory> scratch_;
};

TEST_F(ResourceDamageTest, ADamagedSetIsTakenOnlyWhenEveryResourceIsUsable) {
  // The check refuses nothing sound.
  std::string soundSaid;
  ASSERT_TRUE(PushedAsMainSet(builtIn_, &soundSaid));
  EXPECT_EQ(soundSaid, "");
  EXPECT_EQ(Unusable(), "");
  PopSource();

  const ImageMap map = MapOf(builtIn_);
  for (const Damage& damage : kDamages) {
    const std::vector<Bytes> images = damage.make(builtIn_, map);
    int taken = 0;
    for (std::size_t n = 0; n < images.size(); ++n) {
      SCOPED_TRACE(std::string(damage.name) + ", image " + std::to_string(n));
      std::string said;
      const bool tookFile = PushedAsMainSet(images[n], &said);
      if (tookFile) {
        ++taken;
        EXPECT_EQ(said, "");
        EXPECT_EQ(Unusable(), "") << "unusable resources of a set that was taken";
      } else {
        EXPECT_EQ(said, std::string(lang::ProgramName()) +
                            ": EDIT.RSC does not fit this program; the built-in resources are "
                            "used.\n");
        EXPECT_EQ(TopSource()->image, lang::MainSet().bytes) << "the built-in set";
      }
      PopSource();
      if (HasFailure()) return;
    }
    RecordProperty(damage.name, std::to_string(taken) + " of " + std::to_string(images.size()));
  }
}

// One byte of a leaf of the sound set changed: the set is taken exactly when
// the dialog or box still shows on the smallest screen. The leaf is found by
// its bytes (length included) within its resource.
struct ByteEdit {
  const char* name;
  uint16_t resource;
  Bytes leaf;
  std::size_t byte;  // within `leaf`
  uint8_t value;
  bool fits;
};
// Resource 1's window (centred, 38 × 6) and resource 20's "Ok" button
// (column 3, row 4, " Ok ").
const Bytes kUnsavedGeometry = {0x00, 0x00, 0x04, 0xFF, 0xFF, 0x26, 0x06};
const Bytes kOkButton = {0x00, 0x00, 0x09, 0x01, 0x01, 0x00, 0x03, 0x04, 0x20, 0x4F, 0x6B, 0x20};
const ByteEdit kByteEdits[] = {
    {"centred, 79 wide", 1, kUnsavedGeometry, 5, 79, true},
    {"centred, 80 wide", 1, kUnsavedGeometry, 5, 80, false},
    {"centred, 23 high", 1, kUnsavedGeometry, 6, 23, true},
    {"centred, 24 high", 1, kUnsavedGeometry, 6, 24, false},
    {"as wide as the screen", 1, kUnsavedGeometry, 5, 0xFF, true},
    {"column 41 of 38", 1, kUnsavedGeometry, 3, 41, true},
    {"column 43 of 38", 1, kUnsavedGeometry, 3, 43, false},
    {"row 18 of 6", 1, kUnsavedGeometry, 4, 18, true},
    {"row 19 of 6", 1, kUnsavedGeometry, 4, 19, false},
    {"a button at column 72", 20, kOkButton, 6, 72, true},
    {"a button at column 73", 20, kOkButton, 6, 73, false},
    {"a button in row 21", 20, kOkButton, 7, 21, true},
    {"a button in row 22", 20, kOkButton, 7, 22, false},
};

TEST_F(ResourceDamageTest, AWindowIsTakenWhenItOpensOnTheSmallestScreen) {
  for (const ByteEdit& edit : kByteEdits) {
    SCOPED_TRACE(edit.name);
    const uint32_t start = Big32(builtIn_, 4u * edit.resource);
    const auto found =
        std::search(builtIn_.begin() + start, builtIn_.end(), edit.leaf.begin(), edit.leaf.end());
    ASSERT_NE(found, builtIn_.end());
    Bytes image = builtIn_;
    image[static_cast<std::size_t>(found - builtIn_.begin()) + edit.byte] = edit.value;
    // Shown from memory, where nothing is checked before it is used.
    ASSERT_TRUE(PushMemorySource({image.data(), image.size()}));
    const bool shows = parts_[edit.resource] == Part::kDialog ? Opens(edit.resource)
                                                              : Shows(kAMessage, edit.resource);
    PopSource();
    EXPECT_EQ(shows, edit.fits);
    std::string said;
    EXPECT_EQ(PushedAsMainSet(image, &said), edit.fits);
    PopSource();
  }
}

}  // namespace
}  // namespace ui
