/*
 * Drives the dialog engine with small probe controls and scripted keys, and checks which item
 * runs, what it is handed and what ends the dialog. Many tests build a resource tree in memory and
 * call RunItems on it directly; probes and callbacks write to g_log, which the checks then read.
 * The later tests work on dialogs loaded from a resource set and go through DialogOpen and
 * DialogClose. Key sets, registered classes and the log are shared state, so loops over cases
 * reset or restore what they change.
 */
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/headless_backend.h"
#include "host/memory.h"
#include "host/pc.h"
#include "host/video_state.h"
#include "lang/edition.h"
#include "tests/support/headless_ui_test.h"
#include "tests/support/key_strokes.h"
#include "ui/control_class.h"
#include "ui/key_names.h"
#include "ui/key_sets.h"
#include "ui/keyboard.h"
#include "ui/resource_set.h"
#include "ui/screen.h"
#include "ui/windows.h"

namespace ui {
namespace {

using testsupport::Stroke;

constexpr uint8_t kLeftButton = 1;

// A resource tree as LoadResource hands it out, owned by the test.
class TestTree {
 public:
  // The std::string keeps a NUL behind the bytes, so a label at the end of a leaf can be read as a
  // C string. Zero bytes inside the data survive because the text comes with its length.
  void* Leaf(std::initializer_list<uint8_t> bytes, std::string_view text = {}) {
    std::string& leaf = leaves_.emplace_back(bytes.begin(), bytes.end());
    leaf.append(text);
    return leaf.data();
  }
  void** List(std::initializer_list<void*> children) {
    return lists_.emplace_back(children).data();
  }

 private:
  // A deque does not move its elements when it grows at the end, so pointers already handed out
  // stay valid. In a vector, a short string's characters would move along with the string object.
  std::deque<std::string> leaves_;
  std::deque<std::vector<void*>> lists_;
};

// Test controls. A probe is a focusable stand-in for a field: its node is a
// leaf (column, row, label); each run reads one key and hands it to the
// engine, so every decision about the key is the engine's.
struct ProbeRun {
  char label;
  // The key that led to this run. It is noted before the probe reads its own key, so it shows how
  // the focus arrived.
  uint16_t lastKeyAtEntry;
  uint8_t* data;
};
// One callback call, with the values as they were on entry. The engine passes the item number and
// the key by pointer and the callback may change both, so they are copied.
struct CallbackCall {
  uint8_t current;
  uint16_t key;
  uint8_t changed;
  uint8_t* data;
};
struct ControlLog {
  std::vector<ProbeRun> runs;
  std::vector<char> draws;
  std::vector<CallbackCall> callbacks;
  KeySet exitKeysDuringRun;
  uint8_t action;  // what a test's callback answers
};
// Global because the control functions and callbacks are handed no pointer to the test. The
// fixture clears it before a test; a test that runs several dialogs clears it again between them.
ControlLog g_log;

// Steps over the column and row bytes; the label runs to the leaf's closing NUL.
const char* ProbeLabel(void* node) {
  return static_cast<const char*>(node) + 2;
}

void ProbeDraw(void* node, uint8_t*) {
  const auto* place = static_cast<const uint8_t*>(node);
  g_log.draws.push_back(ProbeLabel(node)[0]);
  ScrWriteText(ProbeLabel(node), place[0], place[1], 80, Screen().scheme.normal, kScrCut);
}
// Reports a change on each run, whatever the key was, so a callback can be checked for receiving
// the flag. The key goes back uninterpreted.
uint16_t ProbeRunOnce(void* node, uint8_t* data, uint8_t* changed) {
  g_log.runs.push_back({ProbeLabel(node)[0], Input().lastKey, data});
  *changed = 1;
  return ReadKey();
}
// The position holds the row in its high byte and the column in its low byte. A probe 'B' at
// column 5, row 2 has a label one character long, so it is hit only at 0x0205.
bool ProbeHitTest(void* node, uint16_t key, uint16_t position) {
  const auto* place = static_cast<const uint8_t*>(node);
  const int column = position & 0xFF;
  return key == keys::MouseLeftPress && (position >> 8) == place[1] && column >= place[0] &&
         column < place[0] + static_cast<int>(std::strlen(ProbeLabel(node)));
}
// The static stand-in, drawn only.
void StaticDraw(void* node, uint8_t* data) {
  ProbeDraw(node, data);
}

// Rows the stand-ins take over for the test; they would belong to the
// fields, which these tests do not need.
constexpr uint8_t kProbeClass = kTextField;
constexpr uint8_t kStaticClass = kStaticText;

// One row of the dialog's item table. Flags of 0 mean drawn only. Values 1 and 2 both take the
// focus, but only a run of an item with 2 is followed by the dialog's callback. Bit 4 says that
// the node pointer is read from the record. dataSize is the item's share of the record; 0xFFFF
// stands for a pointer and 0xFFFE for a path of 140 characters.
struct Item {
  uint8_t flags;
  uint8_t controlClass;
  uint16_t dataSize;
};

// The stored form of a node, for a set image that DialogOpen loads.
struct StoredNode {
  std::string bytes;
  // Child pointers needed by the node and everything below it. Together with textBytes this goes
  // in front of a root in the image.
  uint32_t slots = 0;
  uint32_t textBytes = 0;
};
// A leaf is a zero byte, the length in two bytes with the high one first, then the data. The zero
// tells it from a list, which starts with its number of children. "big" is stored as 0, 0, 3, b,
// i, g and counts 4 text bytes, one of them for a closing NUL; an empty leaf counts none.
StoredNode StoredLeaf(std::string_view data) {
  const auto length = static_cast<uint16_t>(data.size());
  StoredNode node{std::string{'\0', static_cast<char>(length >> 8), static_cast<char>(length)}};
  node.bytes.append(data);
  node.textBytes = data.empty() ? 0 : length + 1;
  return node;
}
// The count is a single byte and must not be 0, since that would read as a leaf. Slots add up over
// the levels: the dialog in OkDialog has 5 children, one of them a list of 2, which makes 7.
StoredNode StoredList(std::initializer_list<StoredNode> children) {
  StoredNode node{std::string(1, static_cast<char>(children.size())),
                  static_cast<uint32_t>(children.size())};
  for (const StoredNode& child : children) {
    node.bytes += child.bytes;
    node.slots += child.slots;
    node.textBytes += child.textBytes;
  }
  return node;
}
// The image is a table of four-byte offsets, high byte first, followed by the resources. Each
// resource starts with its slot count and text byte count, two bytes apiece, and then the nodes.
std::vector<uint8_t> SetImageOf(std::initializer_list<StoredNode> roots) {
  std::string resources;
  std::vector<uint32_t> offsets;
  for (const StoredNode& root : roots) {
    // Offsets count from the start of the image, so they include the table itself: with two roots
    // the first resource lies at 8.
    offsets.push_back(static_cast<uint32_t>(4 * roots.size() + resources.size()));
    for (uint32_t count : {root.slots, root.textBytes}) {
      resources += {static_cast<char>(count >> 8), static_cast<char>(count)};
    }
    resources += root.bytes;
  }
  std::vector<uint8_t> image;
  for (uint32_t offset : offsets) {
    for (int shift : {24, 16, 8, 0}) image.push_back(static_cast<uint8_t>(offset >> shift));
  }
  image.insert(image.end(), resources.begin(), resources.end());
  return image;
}

class DialogTest : public testsupport::HeadlessUiTest {
 protected:
  void SetUp() override {
    HeadlessUiTest::SetUp();
    // A failed ASSERT in the base class only leaves the base's own SetUp, so the failure has to be
    // looked for here before going on.
    if (HasFatalFailure()) return;
    // Comes after the base's SetUp and takes over the rows of two real classes. Tests that need
    // another behaviour register kProbeClass once more.
    RegisterControlClass(kProbeClass, {ProbeDraw, ProbeRunOnce, nullptr, ProbeHitTest});
    RegisterControlClass(kStaticClass, {StaticDraw, nullptr, nullptr, nullptr});
    g_log = ControlLog{};
  }

  // A dialog of `items` whose field nodes are `nodes`, without geometry
  // (RunItems does not read it).
  void** DialogTree(std::initializer_list<Item> items, std::initializer_list<void*> nodes) {
    // The header is the item count followed by four bytes per item: flags, class and data size
    // with its high byte first.
    std::string header(1, static_cast<char>(items.size()));
    for (const Item& item : items) {
      header += {static_cast<char>(item.flags), static_cast<char>(item.controlClass),
                 static_cast<char>(item.dataSize >> 8), static_cast<char>(item.dataSize)};
    }
    // The header is child 0, so the node of item i is child i + 1. That is why the slot test
    // further down expects root[1] for item 0.
    std::vector<void*> children{tree_.Leaf({}, header)};
    children.insert(children.end(), nodes);
    return lists_.emplace_back(std::move(children)).data();
  }
  void* Probe(char label, uint8_t column, uint8_t row) {
    return tree_.Leaf({column, row}, std::string(1, label));
  }
  // The leading bytes of a button's leaf end with its column and row: " Ok " starts at column 3
  // and " Cancel " at column 10, both in row 4. Buttons are numbered from 0, so " Cancel " is 1.
  void* OkCancelRow() {
    return tree_.List({tree_.Leaf({0x05, 0x02, 0x00, 0x00, 0x00}),
                       tree_.Leaf({0x01, 0x01, 0x00, 3, 4}, " Ok "),
                       tree_.Leaf({0x01, 0x01, 0x00, 10, 4}, " Cancel ")});
  }
  static std::string RunLabels() {
    std::string labels;
    for (const ProbeRun& run : g_log.runs) labels += run.label;
    return labels;
  }

  TestTree tree_;
  std::deque<std::vector<void*>> lists_;
};

TEST_F(DialogTest, FocusKeysStepOverStaticItemsAndWrapBothWays) {
  void** root = DialogTree({{0, kStaticClass, 0},
                            {1, kProbeClass, 0},
                            {0, kStaticClass, 0},
                            {1, kProbeClass, 0},
                            {2, kProbeClass, 0},
                            {0, kStaticClass, 0}},
                           {Probe('s', 0, 0), Probe('A', 0, 1), Probe('t', 0, 2), Probe('B', 0, 3),
                            Probe('C', 0, 4), Probe('u', 0, 5)});
  // Tab, Down and Right go forward: A to B, B to C, and from C past the static items round to A.
  // Shift+Tab, Up and Left go back the same way to A, where Esc ends the run.
  for (uint16_t key : {Stroke(keys::Tab), keys::Down, keys::Right, keys::ShiftTab, keys::Up,
                       keys::Left, Stroke(keys::Esc)})
    backend_.Key(key);
  EXPECT_EQ(RunItems(root, nullptr, nullptr), keys::Esc);
  EXPECT_EQ(RunLabels(), "ABCACBA");
  // Each item is drawn once, in table order; the six moves of the focus redraw nothing.
  EXPECT_EQ(std::string(g_log.draws.begin(), g_log.draws.end()), "sAtBCu");
}

TEST_F(DialogTest, SoleFocusableItemKeepsTheFocusAndLearnsTheKey) {
  void** root =
      DialogTree({{0, kStaticClass, 0}, {1, kProbeClass, 0}}, {Probe('s', 0, 0), Probe('A', 0, 1)});
  // With nowhere else to go, Tab and Shift+Tab lead back to A. It is still run anew and finds the
  // key in lastKey, so a control can react to the focus coming back to it.
  for (uint16_t key : {Stroke(keys::Tab), keys::ShiftTab, Stroke(keys::Enter)}) backend_.Key(key);
  EXPECT_EQ(RunItems(root, nullptr, nullptr), keys::Enter);
  ASSERT_EQ(RunLabels(), "AAA");
  EXPECT_EQ(g_log.runs[1].lastKeyAtEntry, keys::Tab);
  EXPECT_EQ(g_log.runs[2].lastKeyAtEntry, keys::ShiftTab);
}

TEST_F(DialogTest, KeysEndTheDialogOnlyWhenTheyWereExitKeysBefore) {
  struct Case {
    uint16_t keystroke;
    uint8_t exitChar;  // 0: the exit character set stays empty
    uint16_t result;
    int runs;  // 2: the key stayed in the field, and Esc ended the dialog
  };
  // A key that ends nothing runs A a second time, and the Esc queued behind it ends the dialog.
  // For 0x2D78 the low byte is 'x', which is in the exit character set, and the result is the bare
  // character without the high byte.
  const Case cases[] = {
      {Stroke(keys::Esc), 0, keys::Esc, 1},
      {Stroke(keys::Enter), 0, keys::Enter, 1},
      {Stroke(keys::CtrlEnter), 0, keys::CtrlEnter, 1},
      {Stroke('x'), 0, keys::Esc, 2},
      {0x2D78, 'x', 'x', 1},
      {keys::F1, 0, keys::Esc, 2},
  };
  void** root = DialogTree({{1, kProbeClass, 0}}, {Probe('A', 0, 0)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keystroke);
    g_log = ControlLog{};
    // The set outlives a run, so the 'x' of one case would otherwise still end the dialog in the
    // next.
    KeySetClear(*KeySets().exitChars);
    if (c.exitChar != 0) KeySetAdd(*KeySets().exitChars, c.exitChar);
    backend_.Key(c.keystroke);
    // Queued only where it will be read; a leftover Esc would end the following case too early.
    if (c.runs == 2) backend_.Key(Stroke(keys::Esc));
    EXPECT_EQ(RunItems(root, nullptr, nullptr), c.result);
    EXPECT_EQ(static_cast<int>(g_log.runs.size()), c.runs);
  }
}

TEST_F(DialogTest, AltLetterMovesTheFocusToTheButtonGroupWhichActsOnIt) {
  struct Record {
    uint8_t button;
  };
  static_assert(sizeof(Record) == 1);
  Record record{0};
  void** root =
      DialogTree({{1, kProbeClass, 0}, {1, kItemGroup, 1}}, {Probe('A', 0, 0), OkCancelRow()});
  // A single key does it all: A reads it and hands it back, the engine finds its letter on "
  // Cancel ", and the button group acts on it without waiting for another. The group is no probe,
  // so only A's run is in the log.
  backend_.Key(keys::AltC);
  EXPECT_EQ(RunItems(root, &record.button, nullptr), keys::Chosen);
  EXPECT_EQ(record.button, 1);
  EXPECT_EQ(RunLabels(), "A");
}

TEST_F(DialogTest, ClickGoesToTheItemUnderItAndClickOnNothingKeepsTheFocus) {
  uint8_t button = 0;
  void** root = DialogTree({{1, kProbeClass, 0}, {1, kProbeClass, 0}, {1, kItemGroup, 1}},
                           {Probe('A', 0, 0), Probe('B', 5, 2), OkCancelRow()});
  // The first click hits B and moves the focus there. The second hits nothing, so B runs again.
  // The third falls at column 12 in row 4, within " Cancel ", which spans columns 10 to 17, and
  // chooses it.
  for (auto [column, row] : {std::pair{5, 2}, std::pair{40, 20}, std::pair{12, 4}}) {
    backend_.Mouse(kLeftButton, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    backend_.Mouse(0, static_cast<uint8_t>(column), static_cast<uint8_t>(row));
  }
  EXPECT_EQ(RunItems(root, &button, nullptr), keys::Chosen);
  EXPECT_EQ(button, 1);  // the click on " Cancel "
  ASSERT_EQ(RunLabels(), "ABB");
  EXPECT_EQ(g_log.runs[1].lastKeyAtEntry, keys::MouseLeftPress);
  EXPECT_EQ(g_log.runs[2].lastKeyAtEntry, keys::MouseLeftPress);
}

TEST_F(DialogTest, RunAddsFocusKeysAndAltLettersToTheExitKeysOnlyWhileItLasts) {
  constexpr uint8_t kDuringOnly[] = {0x50, 0x48, 0x4D, 0x4B, 0x09, 0x0F, 0xFD, 0x18, 0x2E};
  // Enter is taken out and F1 added by the caller; both survive the run as
  // the caller left them.
  KeySetRemove(*KeySets().exitKeys, 0x0D);
  KeySetAdd(*KeySets().exitKeys, 0x3B);
  // A copy of the whole set, so the final comparison also notices a key that is not in the list
  // above.
  const KeySet before = *KeySets().exitKeys;
  uint8_t button = 0;
  void** root =
      DialogTree({{2, kProbeClass, 0}, {1, kItemGroup, 1}}, {Probe('A', 0, 0), OkCancelRow()});
  // The callback is called while the dialog is running, which makes it the place to look at the
  // enlarged set. It is reached because the probe has flags 2.
  const DialogCallback seeExitKeys = [](void**, uint8_t*, uint8_t*, uint16_t*, uint8_t) {
    g_log.exitKeysDuringRun = *KeySets().exitKeys;
    return uint8_t{0};
  };
  // F1 ends this dialog because the caller put it into the exit keys; without that it would stay
  // with the field.
  backend_.Key(keys::F1);
  EXPECT_EQ(RunItems(root, &button, seeExitKeys), keys::F1);
  for (uint8_t key : kDuringOnly) {
    EXPECT_TRUE(KeySetHas(g_log.exitKeysDuringRun, key)) << +key;
    EXPECT_FALSE(KeySetHas(*KeySets().exitKeys, key)) << +key;
  }
  EXPECT_TRUE(KeySetHas(g_log.exitKeysDuringRun, 0x0D));
  EXPECT_EQ(std::memcmp(KeySets().exitKeys, &before, sizeof before), 0);
}

TEST_F(DialogTest, CallbackThatConsumesTheKeyRunsTheSameItemAgain) {
  // Two items of one byte each: A works on the first byte and B on the second.
  uint8_t record[2] = {7, 0};
  void** root =
      DialogTree({{2, kProbeClass, 1}, {1, kProbeClass, 1}}, {Probe('A', 0, 0), Probe('B', 0, 1)});
  const DialogCallback consumeFirst = [](void**, uint8_t* data, uint8_t* current, uint16_t* key,
                                         uint8_t changed) {
    g_log.callbacks.push_back({*current, *key, changed, data});
    // The call has just been logged, so a size of 1 means this is the first one. The first Tab is
    // swallowed and A runs again; the second Tab moves to B.
    return g_log.callbacks.size() == 1 ? kActionConsumeKey : kRedrawNothing;
  };
  backend_.Key(Stroke(keys::Tab));
  backend_.Key(Stroke(keys::Tab));
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(RunItems(root, record, consumeFirst), keys::Esc);
  ASSERT_EQ(RunLabels(), "AAB");
  EXPECT_EQ(g_log.runs[1].lastKeyAtEntry, 0);  // the consumed key is gone
  // Three runs but two calls: B has flags 1, so its run is not followed by the callback.
  ASSERT_EQ(g_log.callbacks.size(), 2u);
  EXPECT_EQ(g_log.callbacks[0].current, 0);
  EXPECT_EQ(g_log.callbacks[0].key, keys::Tab);
  EXPECT_EQ(g_log.callbacks[0].changed, 1);
  EXPECT_EQ(g_log.callbacks[0].data, record);
  EXPECT_EQ(g_log.runs[0].data, record);
  EXPECT_EQ(g_log.runs[2].data, record + 1);
}

TEST_F(DialogTest, CallbackMayTurnTheKeyAndMoveTheFocus) {
  void** root = DialogTree({{2, kProbeClass, 0}, {1, kProbeClass, 0}, {1, kProbeClass, 0}},
                           {Probe('A', 0, 0), Probe('B', 0, 1), Probe('C', 0, 2)});
  // Esc in A becomes Tab, as the main screen turns the menu bar's Esc.
  const DialogCallback escIsTab = [](void**, uint8_t*, uint8_t*, uint16_t* key, uint8_t) {
    // Only A's Esc is turned, as B's flags of 1 keep its runs from the callback. The second Esc
    // therefore reaches the engine as it is and ends the dialog.
    if (*key == keys::Esc) *key = keys::Tab;
    return uint8_t{0};
  };
  const DialogCallback enterJumps = [](void**, uint8_t*, uint8_t* current, uint16_t* key, uint8_t) {
    // Setting the item number moves the focus, and a key of 0 leaves the engine nothing to act on.
    // Left in place, Enter would end the dialog.
    if (*key == keys::Enter) {
      *current = 2;
      *key = 0;
    }
    return uint8_t{0};
  };
  backend_.Key(Stroke(keys::Esc));
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(RunItems(root, nullptr, escIsTab), keys::Esc);
  ASSERT_EQ(RunLabels(), "AB");
  EXPECT_EQ(g_log.runs[1].lastKeyAtEntry, keys::Tab);

  g_log = ControlLog{};
  backend_.Key(Stroke(keys::Enter));
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(RunItems(root, nullptr, enterJumps), keys::Esc);
  EXPECT_EQ(RunLabels(), "AC");
}

TEST_F(DialogTest, CallbackActionSaysWhatIsRedrawn) {
  struct Case {
    uint8_t action;
    std::string redrawn;
  };
  // The static items are 's' and 'u', the current one is 'A'. Consuming the key and redrawing can
  // be asked for in one answer.
  const Case cases[] = {
      {kRedrawNothing, ""},
      {kRedrawCurrent, "A"},
      {kRedrawStatic, "su"},
      {kRedrawAll, "sAu"},
      {kActionConsumeKey | kRedrawCurrent, "A"},
  };
  void** root = DialogTree({{0, kStaticClass, 0}, {2, kProbeClass, 0}, {0, kStaticClass, 0}},
                           {Probe('s', 0, 0), Probe('A', 0, 1), Probe('u', 0, 2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(+c.action);
    g_log = ControlLog{};
    g_log.action = c.action;
    // The lambda captures nothing and takes its answer from the log instead. Clearing it after one
    // use matters for kActionConsumeKey, which would otherwise swallow the second Esc as well.
    const DialogCallback answer = [](void**, uint8_t*, uint8_t*, uint16_t*, uint8_t) {
      const uint8_t action = g_log.action;
      g_log.action = kRedrawNothing;  // only the first run
      return action;
    };
    backend_.Key(Stroke(keys::Esc));
    // The consumed Esc does not end the dialog, so that case needs another.
    if ((c.action & kActionConsumeKey) != 0) backend_.Key(Stroke(keys::Esc));
    EXPECT_EQ(RunItems(root, nullptr, answer), keys::Esc);
    // The first three entries are the drawing at the start of the run, "sAu"; what the callback
    // asked for comes behind them.
    EXPECT_EQ(std::string(g_log.draws.begin() + 3, g_log.draws.end()), c.redrawn);
  }
}

TEST_F(DialogTest, PointerSlotsAndRuntimeNodesAreNativePointersInTheRecord) {
#pragma pack(push, 1)
  // Packed, because the engine lays the items' data end to end without padding. With 8-byte
  // pointers the offsets are 0 for list, 8 for path, 148 for node, 156 for value and 158 for
  // button.
  struct Record {
    void* list;      // 0xFFFF
    char path[140];  // 0xFFFE
    void* node;      // node of the probe, focus flag bit 2
    uint16_t value;
    uint8_t button;
  };
#pragma pack(pop)
  static_assert(sizeof(Record) == 2 * sizeof(void*) + 140 + 3);
  void* runtimeNode = Probe('R', 0, 3);
  Record record{};
  // The tree has a null in this item's place. The node comes from the record, where its pointer
  // stands directly before the item's own data.
  record.node = runtimeNode;
  void** root =
      DialogTree({{0, kStaticClass, 0xFFFF},
                  {0, kStaticClass, 0xFFFE},
                  {0, kStaticClass, 0},
                  {5, kProbeClass, 2},
                  {1, kItemGroup, 1}},
                 {Probe('s', 0, 0), Probe('t', 0, 1), Probe('u', 0, 2), nullptr, OkCancelRow()});
  auto* base = reinterpret_cast<uint8_t*>(&record);
  struct Expected {
    uint8_t index;
    void* node;
    uint8_t* data;
  };
  // An item of size 0 takes up nothing in the record and gets a null data pointer.
  const Expected expected[] = {
      {0, root[1], base + offsetof(Record, list)},
      {1, root[2], base + offsetof(Record, path)},
      {2, root[3], nullptr},
      {3, runtimeNode, base + offsetof(Record, value)},
      {4, root[5], base + offsetof(Record, button)},
  };
  for (const Expected& e : expected) {
    const ItemSlot slot = LocateItem(root, base, e.index);
    EXPECT_EQ(slot.node, e.node) << +e.index;
    EXPECT_EQ(slot.data, e.data) << +e.index;
  }
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(RunItems(root, base, nullptr), keys::Esc);
  ASSERT_EQ(RunLabels(), "R");
  EXPECT_EQ(g_log.runs[0].data, base + offsetof(Record, value));
}

TEST_F(DialogTest, ControlAskingForItsLastKeyGetsItInterpreted) {
  // Reads a key as the usual probe does but drops it and answers keys::UseLast. The engine then
  // has to take the key from the input state: Tab still leads to B, and Esc still ends the dialog.
  RegisterControlClass(kProbeClass, {ProbeDraw,
                                     [](void* node, uint8_t* data, uint8_t* changed) {
                                       ProbeRunOnce(node, data, changed);
                                       return keys::UseLast;
                                     },
                                     nullptr, ProbeHitTest});
  void** root =
      DialogTree({{1, kProbeClass, 0}, {1, kProbeClass, 0}}, {Probe('A', 0, 0), Probe('B', 0, 1)});
  backend_.Key(Stroke(keys::Tab));
  backend_.Key(Stroke(keys::Esc));
  EXPECT_EQ(RunItems(root, nullptr, nullptr), keys::Esc);
  EXPECT_EQ(RunLabels(), "AB");
}

// With the focus on the buttons, a button's Alt letter chooses it even
// when the caller's exit keys take the same key (a menu title of the
// screen behind the dialog).
TEST_F(DialogTest, AButtonsAltLetterComesBeforeTheCallersExitKeys) {
  uint8_t button = 0;
  void** root =
      DialogTree({{1, kItemGroup, 1}, {1, kProbeClass, 0}}, {OkCancelRow(), Probe('A', 0, 0)});
  // The key is now both an exit key and the letter of " Cancel ". Had the exit key won, the result
  // would be keys::AltC with the button left at 0. The set holds the upper byte of the key code.
  KeySetAdd(*KeySets().exitKeys, static_cast<uint8_t>(keys::AltC >> 8));
  backend_.Key(keys::AltC);
  EXPECT_EQ(RunItems(root, &button, nullptr), keys::Chosen);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(RunLabels(), "");
}

// Controls that hand back a key they never read would be run again on it
// for ever: after a round of such runs the engine waits for the next key
// itself. Each stand-in gives up after 50 runs, so a spinning engine ends.
TEST_F(DialogTest, ControlsThatHandBackKeysUnreadLetTheEngineWaitForTheNext) {
  // Static, because the control is a lambda without captures and the test has to reach the counter
  // too.
  static int runs;
  const struct {
    const char* name;
    uint16_t handedBack;
    int items;
  } cases[] = {
      {"a key nobody uses, again and again", 'q', 1},
      {"the focus passed round and round", keys::Tab, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    static uint16_t handedBack;
    handedBack = c.handedBack;
    runs = 0;
    RegisterControlClass(kProbeClass, {ProbeDraw,
                                       [](void*, uint8_t*, uint8_t*) {
                                         // After 50 runs the control answers Enter. A spinning
                                         // engine would end with that key instead of Esc and fail
                                         // both checks below.
                                         return ++runs < 50 ? handedBack : keys::Enter;
                                       },
                                       nullptr, nullptr});
    void** root = c.items == 1 ? DialogTree({{1, kProbeClass, 0}}, {Probe('A', 0, 0)})
                               : DialogTree({{1, kProbeClass, 0}, {1, kProbeClass, 0}},
                                            {Probe('A', 0, 0), Probe('B', 0, 1)});
    // The controls read nothing, so this Esc can be taken only by the engine itself.
    backend_.Key(Stroke(keys::Esc));
    EXPECT_EQ(RunItems(root, nullptr, nullptr), keys::Esc);
    // One round of the items, and at most one run more, before the engine waits by itself: 2 runs
    // for the single item, 3 for the pair.
    EXPECT_LE(runs, c.items + 1);
  }
}

// A probe that waits as the editor window does: the new terminal size is
// a key for it only when the dialog's exit keys take that key; it gives up
// after three of them, so an engine that hands it the size for ever ends.
TEST_F(DialogTest, ANewTerminalSizeIsAKeyOnlyForTheRunThatTakesIt) {
  static std::vector<uint16_t> seen;
  RegisterControlClass(kProbeClass, {ProbeDraw,
                                     [](void*, uint8_t*, uint8_t*) {
                                       const uint16_t key = ReadKeyOrResize();
                                       seen.push_back(key);
                                       const auto sizes = std::count(seen.begin(), seen.end(),
                                                                     keys::ScreenResized);
                                       // The first two sizes are handed on as keys; the third
                                       // becomes Esc.
                                       return sizes < 3 ? key : keys::Esc;
                                     },
                                     nullptr, nullptr});
  const struct {
    const char* name;
    bool takes;
    int rows;
    std::vector<uint16_t> seen;
    int rowsAfter;  // of the screen when the dialog ends
  } cases[] = {
      {"taken by the screen that lays itself out", true, 30, {keys::ScreenResized}, 25},
      {"a larger one waits for that screen", false, 30, {'x', keys::Esc}, 25},
      {"a smaller one brings the dialog into view at once", false, 24, {'x', keys::Esc}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Screen and windows are set up again for each case, as the case before may have ended with
    // another number of rows.
    ASSERT_TRUE(ScrInit());
    ASSERT_TRUE(WinInit());
    seen.clear();
    const KeySet before = *KeySets().exitKeys;
    // Having this key among the exit keys is what makes the size a key for the run; the set is put
    // back right after the dialog ends.
    if (c.takes) KeySetAdd(*KeySets().exitKeys, static_cast<uint8_t>(keys::ScreenResized >> 8));
    void** root = DialogTree({{1, kProbeClass, 0}}, {Probe('A', 0, 0)});
    backend_.Resize(c.rows, 80);
    backend_.Key(Stroke('x'));
    backend_.Key(Stroke(keys::Esc));
    const uint16_t result = RunItems(root, nullptr, nullptr);
    *KeySets().exitKeys = before;
    EXPECT_EQ(result, c.takes ? keys::ScreenResized : keys::Esc);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(Screen().rows, c.rowsAfter);
    // The screen behind learns of the size when it reads again.
    if (!c.takes) {
      // Even the smaller size, already in effect, is still reported here, so the screen behind
      // gets its chance to lay itself out.
      EXPECT_EQ(ReadKeyOrResize(), keys::ScreenResized);
    }
    while (!backend_.ScriptDone() || host::BiosKeyWaiting()) ReadKey();
    // The change back to 25 rows is itself a new size. It is let in and then taken, so it does not
    // turn up as a key in the next case.
    backend_.Resize(25, 80);
    host::BiosKeyWaiting();  // the terminal has the size again
    host::BiosTakeScreenSize();
  }
}

TEST_F(DialogTest, DialogWithoutFocusableItemEndsAtOnce) {
  void** root = DialogTree({{0, kStaticClass, 0}}, {Probe('s', 0, 0)});
  // No key is queued: the result is Esc without any reading, and the static item is still drawn.
  EXPECT_EQ(RunItems(root, nullptr, nullptr), keys::Esc);
  EXPECT_EQ(std::string(g_log.draws.begin(), g_log.draws.end()), "s");
}

// "Size of Tabulator" with its input field left out: one button row.
StoredNode OkDialog(std::string_view title) {
  // The children are the item table, the item's node, the place and size, the title and the
  // footer. In the place, 0xFF asks for centring: 26 by 6 on a screen of 80 by 25 gives column (80
  // - 26) / 2 = 27 and row 10, with 9.5 rounded up. Data with zero bytes is given with its length,
  // as the literal would otherwise be cut at the first zero.
  return StoredList({StoredLeaf(std::string("\x01\x01\x07\x00\x01", 5)),
                     StoredList({StoredLeaf(std::string("\x07\x01\x00\x00\x00", 5)),
                                 StoredLeaf(std::string("\x01\x01\x00\x03\x04 Ok ", 9))}),
                     StoredLeaf("\xFF\xFF\x1A\x06"), StoredLeaf(title), StoredLeaf("")});
}

class DialogOpenTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Fills the screen with dots, so that anything a closed or failed dialog leaves behind differs
    // from them.
    for (uint8_t row = 0; row < 25; ++row) ScrFillChar('.', 0, row, 80, 0x07, kScrAbsolute);
    // Two dialogs alike but for the title: number 0 has a text, number 1 the single byte 0xFF.
    image_ = SetImageOf({OkDialog("Size of Tabulator"), OkDialog("\xFF")});
    ASSERT_TRUE(PushMemorySource({image_.data(), image_.size()}));
  }
  std::vector<uint8_t> image_;
};

TEST_F(DialogOpenTest, OpensCentredFramedWindowAndClosesItWithoutTrace) {
  const std::vector<uint16_t> before = host::Video().cells;
  Dialog* dialog = DialogOpen(0);
  ASSERT_NE(dialog, nullptr);
  const ScreenWindow& window = *Windows().current;
  EXPECT_EQ(window.handle, dialog->window);
  EXPECT_EQ(window.column, 27);
  EXPECT_EQ(window.row, 10);
  EXPECT_EQ(window.width, 26);
  EXPECT_EQ(window.height, 6);
  EXPECT_TRUE(window.framed);
  EXPECT_STREQ(window.title, "Size of Tabulator");
  EXPECT_EQ(window.footer, nullptr);

  uint8_t button = 0;
  DialogDraw(dialog, &button);
  backend_.Wait(1);  // the screen is presented while the run waits
  backend_.Key(Stroke(keys::Enter));
  // Enter on the button row comes back as keys::Enter, whereas a button's Alt letter gives
  // keys::Chosen.
  EXPECT_EQ(DialogRun(dialog, &button, nullptr), keys::Enter);
  std::string shown;
  // The button's place counts from the window's corner: column 27 + 3 = 30 and row 10 + 4 = 14.
  for (int column = 30; column < 34; ++column)
    shown += static_cast<char>(backend_.CharAt(14, column));
  EXPECT_EQ(shown, " Ok ");
  DialogClose(dialog);
  // Window 0 is the full screen, which is current again once the dialog's window has gone.
  EXPECT_EQ(Windows().current->handle, 0);
  EXPECT_EQ(host::Video().cells, before);
}

TEST_F(DialogOpenTest, TitleOfFFMakesTheWindowBorderless) {
  Dialog* dialog = DialogOpen(1);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Windows().current->framed);
  EXPECT_EQ(Windows().current->column, 27);
  DialogClose(dialog);
}

TEST_F(DialogOpenTest, EveryFailedAllocationLeavesNothingBehind) {
  const std::vector<uint16_t> before = host::Video().cells;
  Dialog* dialog = nullptr;
  int failures = 0;
  // Lets the first allocation fail, then the second, and so on until the dialog opens, so each
  // step of opening is once the one that breaks off. The limit of 20 keeps the loop from running
  // on if it never opens.
  for (long n = 1; dialog == nullptr && n < 20; ++n) {
    host::MemFailAt(n);
    dialog = DialogOpen(0);
    // Switched off before the checks, which must not run into the failure themselves.
    host::MemFailAt(0);
    if (dialog != nullptr) break;
    ++failures;
    EXPECT_EQ(Windows().current->handle, 0) << n;
    EXPECT_EQ(host::Video().cells, before) << n;
  }
  ASSERT_NE(dialog, nullptr);
  EXPECT_GE(failures, 3);  // the resource, the object, the window
  DialogClose(dialog);
}

TEST_F(DialogOpenTest, MissingResourceOrTooLargeWindowGivesNull) {
  // The image holds dialogs 0 and 1, so 5 has no entry.
  EXPECT_EQ(DialogOpen(5), nullptr);
  // The same dialog with a width of 0x51, which is 81 and one column more than the screen has. It
  // must be refused, with no window left open.
  image_ = SetImageOf({StoredList(
      {StoredLeaf(std::string("\x01\x01\x07\x00\x01", 5)),
       StoredList({StoredLeaf(std::string("\x07\x01\x00\x00\x00", 5)),
                   StoredLeaf(std::string("\x01\x01\x00\x03\x04 Ok ", 9))}),
       StoredLeaf(std::string("\x00\x00\x51\x06", 4)), StoredLeaf("big"), StoredLeaf("")})});
  PopSource();
  ASSERT_TRUE(PushMemorySource({image_.data(), image_.size()}));
  EXPECT_EQ(DialogOpen(0), nullptr);
  EXPECT_EQ(Windows().current->handle, 0);
}

TEST_F(DialogTest, SizeOfTabulatorOpensCentredWithItsTitle) {
  // Takes the dialog from the editor's real resource set, where it has the input field that
  // OkDialog leaves out.
  ASSERT_TRUE(PushMemorySource(lang::EditorSet()));
  Dialog* dialog = DialogOpen(9);
  ASSERT_NE(dialog, nullptr);
  const ScreenWindow& window = *Windows().current;
  EXPECT_EQ(window.column, 27);
  EXPECT_EQ(window.row, 10);
  EXPECT_EQ(window.width, 26);
  EXPECT_EQ(window.height, 6);
  EXPECT_STREQ(window.title, "Size of Tabulator");
  EXPECT_EQ(DialogItemCount(dialog->root), 2);
  const DialogItem field = DialogItemAt(dialog->root, 0);
  EXPECT_EQ(field.controlClass, kUInt8Field);
  EXPECT_EQ(field.dataSize, 1);
  uint8_t record[2] = {8, 0};
  // The field is one byte long, so the button row's data starts at the second byte of the record.
  EXPECT_EQ(LocateItem(dialog->root, record, 1).data, record + 1);
  DialogClose(dialog);
  PopSource();
}

}  // namespace
}  // namespace ui
