/*
 * Flushes a file or directory to the disk through a fresh read-only descriptor; a failed open or
 * fsync gives false.
 */
#include "host/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace host {
namespace {

bool Synced(const std::string& path, int flags) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace

bool ReachedTheDisk(const std::string& hostPath) {
  return Synced(hostPath, 0);
}

bool DirectoryReachedTheDisk(const std::string& directory) {
  // O_DIRECTORY makes the open fail on anything but a directory.
  return Synced(directory, O_DIRECTORY);
}

}  // namespace host
