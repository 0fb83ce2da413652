/*
 * Syncs a file by path; fsync works on its data whichever descriptor wrote it.
 */
#include "host/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace host {

bool ReachedTheDisk(const std::string& hostPath) {
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace host
