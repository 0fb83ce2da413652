#pragma once
// Expected outputs kept in files beside the tests. A test compares what it
// saw with its file; with VELKRUM_UPDATE_GOLDEN set (and not empty) it first
// writes what it saw into a file that differs, so a changed output is taken
// over in one run and reviewed in the diff before it is committed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files.h"

namespace testsupport {

inline bool UpdatingGoldenFiles() {
  const char* update = std::getenv("VELKRUM_UPDATE_GOLDEN");
  return update != nullptr && *update != '\0';
}

// `seen` against the file at `path`, both through `normal` (the form in
// which they are compared and written: without trailing blanks, say).
inline void ExpectMatchesGolden(
    const std::filesystem::path& path, const std::string& seen, const std::string& what,
    const std::function<std::string(const std::string&)>& normal = [](const std::string& text) {
      return text;
    }) {
  // A file that already matches stays as it is, in whatever form it has.
  if (UpdatingGoldenFiles() && normal(seen) != normal(ReadFile(path))) {
    WriteFile(path, normal(seen));
  }
  EXPECT_EQ(normal(seen), normal(ReadFile(path))) << what << " (" << path.string() << ")";
}

}  // namespace testsupport
