#pragma once
// Whether a file's contents are on the disk: what a replacement must have
// before it takes a file's name, so that a crash after the rename or link
// cannot leave an empty file in the old one's place; and whether a
// directory's entries are, so that a copy just made is found after a crash.
#include <string>

namespace host {

[[nodiscard]] bool ReachedTheDisk(const std::string& hostPath);
[[nodiscard]] bool DirectoryReachedTheDisk(const std::string& directory);

}  // namespace host
