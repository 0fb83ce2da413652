#pragma once
// Whether a file's contents are on the disk: what a replacement must have
// before it takes a file's name, so that a crash after the rename or link
// cannot leave an empty file in the old one's place.
#include <string>

namespace host {

[[nodiscard]] bool ReachedTheDisk(const std::string& hostPath);

}  // namespace host
