// The example key map for the Linux console must make each key it changes
// send a string the decoder reads as that key: the map's assignments
// ("control keycode 103 = F125") and strings ("string F125 = ...") are read
// from the file and every string is decoded.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "host/terminal/input_decoder.h"

namespace host {
namespace {

std::string Unescaped(const std::string& quoted) {
  std::string bytes;
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted.compare(i, 4, "\\033") == 0) {
      bytes += '\x1b';
      i += 3;
    } else {
      bytes += quoted[i];
    }
  }
  return bytes;
}

uint16_t DecodedKey(const std::string& bytes) {
  InputDecoder decoder;
  decoder.Feed(bytes, 0);
  decoder.Advance(10'000);
  InputEvent event;
  uint16_t key = 0;
  int events = 0;
  while (decoder.Next(event)) {
    ++events;
    key = event.kind == InputEvent::Kind::Key ? event.key : 0;
  }
  return events == 1 ? key : 0;
}

TEST(ConsoleKeymap, EveryChangedKeySendsWhatTheDecoderReadsAsIt) {
  std::ifstream file(VELKRUM_EXAMPLES_DIR "/linux-console.keymap");
  ASSERT_TRUE(file) << "examples/linux-console.keymap";
  const std::regex assignment(R"re(^(alt|control) keycode (\d+) = (F\d+)$)re");
  const std::regex string(R"re(^string (F\d+) = "(.*)"$)re");
  std::map<std::string, std::string> keyOfSlot;  // F125 -> "control 103"
  std::map<std::string, std::string> stringOfSlot;
  for (std::string line; std::getline(file, line);) {
    std::smatch match;
    if (std::regex_match(line, match, assignment)) {
      keyOfSlot[match[3]] = match[1].str() + " " + match[2].str();
    } else if (std::regex_match(line, match, string)) {
      stringOfSlot[match[1]] = Unescaped(match[2]);
    }
  }

  // Linux key codes with the PC keystroke each modifier gives.
  const std::map<std::string, uint16_t> wanted = {
      {"alt 59", 0x6800},      {"alt 60", 0x6900},      {"alt 61", 0x6A00},
      {"alt 62", 0x6B00},      {"alt 63", 0x6C00},      {"alt 64", 0x6D00},
      {"alt 65", 0x6E00},      {"alt 66", 0x6F00},      {"alt 67", 0x7000},
      {"alt 68", 0x7100},      {"alt 87", 0x8B00},      {"alt 88", 0x8C00},
      {"control 59", 0x5E00},  {"control 60", 0x5F00},  {"control 61", 0x6000},
      {"control 62", 0x6100},  {"control 63", 0x6200},  {"control 64", 0x6300},
      {"control 65", 0x6400},  {"control 66", 0x6500},  {"control 67", 0x6600},
      {"control 68", 0x6700},  {"control 87", 0x8900},  {"control 88", 0x8A00},
      {"control 103", 0x8D00}, {"control 108", 0x9100}, {"control 106", 0x7400},
      {"control 105", 0x7300}, {"control 102", 0x7700}, {"control 107", 0x7500},
      {"control 104", 0x8400}, {"control 109", 0x7600}, {"control 28", 0x1C0A},
      {"control 96", 0x1C0A},
  };
  EXPECT_EQ(keyOfSlot.size(), wanted.size());
  for (const auto& [slot, key] : keyOfSlot) {
    SCOPED_TRACE(slot + " for " + key);
    ASSERT_TRUE(stringOfSlot.count(slot)) << "no string";
    ASSERT_TRUE(wanted.count(key)) << "a key the map should not change";
    EXPECT_EQ(DecodedKey(stringOfSlot[slot]), wanted.at(key));
  }
}

}  // namespace
}  // namespace host
