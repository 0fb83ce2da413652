#pragma once
// A directory of one test's own — named uniquely, since ctest runs tests
// side by side — made the working directory for the test's time, with the
// environment variables the test touches put back as they were afterwards.
// Everything in it is removed at the end, read-only files included.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ScratchDirectory {
 public:
  ScratchDirectory(const std::string& prefix, std::initializer_list<const char*> variables)
      : savedDirectory_(std::filesystem::current_path()) {
    for (const char* name : variables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                 : std::nullopt);
    }
    root_ = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root_);
    root_ = std::filesystem::canonical(root_);
    std::filesystem::current_path(root_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(savedDirectory_);
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    // A test may have taken write permissions away; give them back so that
    // everything can be removed.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path savedDirectory_;
  std::filesystem::path root_;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
