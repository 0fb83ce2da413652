#pragma once
// The one file being written under a provisional name (a replacement that
// has not yet taken its place). An end that cannot wait for the write to
// finish removes it, so that no partial file is left behind.
#include <string>

namespace host {

// Notes the file `hostPath`, which the program has just created.
void NoteUnfinishedFile(const std::string& hostPath);
// The noted file is finished or gone: nothing is noted any more.
void ForgetUnfinishedFile();
// Removes the noted file, if any. Safe in a signal handler.
void RemoveUnfinishedFile();

// Forgets the noted file when it goes out of scope: it spans a write whose
// replacement has taken its place, or been deleted, by the scope's end.
class UnfinishedFileScope {
 public:
  UnfinishedFileScope() = default;
  ~UnfinishedFileScope() { ForgetUnfinishedFile(); }
  UnfinishedFileScope(const UnfinishedFileScope&) = delete;
  UnfinishedFileScope& operator=(const UnfinishedFileScope&) = delete;
};

}  // namespace host
