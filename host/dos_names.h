#pragma once
// How DOS names map to host paths; shared by the DOS services of host/.
#include <string>
#include <string_view>

namespace host {

bool IsDosSeparator(char c);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The host path of a DOS path: each component as written when it exists,
// else the directory's entry that matches it apart from case, else the
// name whose view it is (stand-ins back to their bytes), else as written.
// "" for "C:" and for an empty path (the current directory). False for a
// drive other than C:.
bool HostPathOf(std::string_view dosPath, std::string* hostPath);

// The host path under which a file of the DOS path `dosPath` that names
// nothing yet is created (HostPathOf then finds it there): the directory
// as HostPathOf has it, the name the one whose view it is. No entry of
// another case is looked for. False for a path whose last component is no
// name, or a drive other than C:.
bool NewHostPathOf(std::string_view dosPath, std::string* hostPath);
// Whether something (a link, dangling or not, included) has exactly this
// host path: one lookup.
bool HostPathExists(const std::string& hostPath);

// The DOS form of a host path (see DosPathFromHost).
std::string DosFormOf(std::string_view hostPath);

// Forgets the directory listings kept for HostPathOf.
void ForgetDirectoryListings();

// Whether a name on disk matches a DOS mask (see DosFindFirst).
bool NameMatchesMask(std::string_view name, std::string_view mask);

}  // namespace host
