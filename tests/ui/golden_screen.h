#pragma once
// Screens kept as golden text files in tests/ui/golden/: the rows as UTF-8
// without trailing blanks and without the blank rows at the end, so that the
// files stay readable (tests/support/golden.h: VELKRUM_UPDATE_GOLDEN=1
// rewrites them from the run).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/cp437.h"
#include "host/utf8.h"
#include "host/video_state.h"
#include "tests/support/golden.h"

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
  testsupport::ExpectMatchesGolden(std::filesystem::path(__FILE__).parent_path() / "golden" / name,
                                   shown, "golden screen " + name);
}

}  // namespace ui
