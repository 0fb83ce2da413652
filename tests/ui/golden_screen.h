#pragma once
// Screens kept as golden text files in tests/ui/golden/: the rows as UTF-8
// without trailing blanks and without the blank rows at the end, so that the
// files stay readable. VELKRUM_UPDATE_GOLDEN=1 rewrites them from the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/cp437.h"
#include "host/video_state.h"

namespace ui {

inline std::string GoldenScreenText(const host::VideoState& video) {
  std::string text;
  std::string blankRows;
  for (int row = 0; row < video.rows; ++row) {
    std::string line;
    for (int column = 0; column < video.columns; ++column) {
      host::AppendUtf8(line, host::Cp437ToUnicode(host::CellChar(video.At(row, column))));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) {
      blankRows += '\n';
      continue;
    }
    text += blankRows + line + '\n';
    blankRows.clear();
  }
  return text;
}

inline void ExpectGoldenScreen(const std::string& name, const std::string& shown) {
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  if (std::getenv("VELKRUM_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << shown;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(shown, expected) << "golden screen " << name;
}

}  // namespace ui
