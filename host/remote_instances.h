#pragma once
// The running programs a request can go to, each known by the name of its
// socket: when it started, its process, and where it runs (its tmux or
// screen session, its X display), so that a caller can choose without
// asking any of them. The choice: a program in the caller's own tmux or
// screen session, else one on the caller's X display, else any; of those,
// the one started last.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Where a program runs, as hashes of the environment that says so; 0 where
// the environment says nothing.
struct InstancePlace {
  uint32_t session = 0;  // $TMUX (the session's server and number), else $STY
  uint32_t display = 0;  // $DISPLAY
};

struct InstanceTag {
  uint64_t startMicros = 0;  // wall clock at the start, in microseconds
  uint32_t pid = 0;
  InstancePlace place;
};

// Reads the place from `getenv` (a function, so that tests give their own).
InstancePlace PlaceFromEnvironment(const char* (*getenv)(const char*));

// "<start, 16 hex digits>-<pid>-<session, 8 hex>-<display, 8 hex>": names
// sort by start, and every part is read back by ParseInstanceName.
std::string InstanceName(const InstanceTag& tag);
std::optional<InstanceTag> ParseInstanceName(std::string_view name);

// The programs to try, best first (see above). Ties in start time go to
// the higher process number, so the order is always the same.
std::vector<InstanceTag> ChoiceOrder(std::vector<InstanceTag> running, InstancePlace caller);

}  // namespace host
