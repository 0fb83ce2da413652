#pragma once
// The host-path steps under the safe writes of host/dos_files.cpp and
// host/dos_safe_write.cpp: where a write really goes, copies that are on the
// disk before they are used, and putting a finished replacement in place.
#include <sys/types.h>

#include <string>

namespace host {

// The directory part of a host path ("." for a bare name).
std::string DirectoryOf(const std::string& hostPath);
// `name` in `directory`, without a doubled slash at the root.
std::string InDirectory(const std::string& directory, const std::string& name);

// Where writing to `hostPath` really goes: the file itself, or the end of the
// chain of symbolic links that starts there (which need not exist yet).
std::string WriteTarget(std::string hostPath);

// Copies what `in` holds from its offset on to `out` from its offset on;
// false when a read or a write fails. `*copied` gets the bytes written.
bool CopyContent(int in, int out, off_t* copied);

// A copy of `source` with permissions `mode` under a new name that is
// `prefix` followed by six unique characters, on the disk before it is
// used; false (and nothing left) when any step fails.
bool CopyUnderFreshName(const std::string& source, mode_t mode, const std::string& prefix,
                        std::string* name);

// Creates an empty replacement for `hostPath` under a unique hidden name
// where the file is really stored; its descriptor, or -1.
int CreateReplacement(const std::string& hostPath, std::string* name);

// DosReplaceFile on host paths; `backup` may be null (no backup).
bool ReplaceHostFile(const std::string& replacement, const std::string& hostPath,
                     const std::string* backup);

}  // namespace host
