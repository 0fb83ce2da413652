/*
 * Gives a running program an identity that fits in a file name, and ranks such identities for a
 * caller. PlaceFromEnvironment reduces the terminal session and display to hashes; InstanceName
 * writes them with start time and process number, and ParseInstanceName reads them back, so the
 * two must keep the same format. ChoiceOrder then compares the caller's hashes with those read
 * from the names.
 */
#include "host/remote_instances.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace host {
namespace {

// FNV-1a over the kind and the value, so that a tmux and a screen session
// of the same text differ; never 0, which means "none".
uint32_t PlaceHash(std::string_view kind, const char* value) {
  if (value == nullptr || *value == '\0') return 0;
  uint32_t hash = 2166136261u;
  const auto add = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
  };
  add(kind);
  add(value);
  return hash == 0 ? 1 : hash;
}

// Accepts exactly `digits` lowercase digits, the form InstanceName writes: "0000001f" gives 1 * 16
// + 15 = 31. With at most 16 digits the value cannot overflow.
bool ParseHex(std::string_view text, std::size_t digits, uint64_t& value) {
  if (text.size() != digits) return false;
  value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}

// The next '-'-separated part of `rest`, taken off it.
std::string_view TakePart(std::string_view& rest) {
  const std::size_t dash = rest.find('-');
  // Without a dash, find returns npos and substr takes the whole remainder. A part that is missing
  // altogether comes out empty and fails the checks in ParseInstanceName.
  const std::string_view part = rest.substr(0, dash);
  rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  return part;
}

// 0 best: the caller's session, then its display, then any other.
int Closeness(const InstancePlace& place, const InstancePlace& caller) {
  // Zero stands for "none", so two programs that both lack a session must not count as sharing
  // one; the same holds for the display.
  if (caller.session != 0 && place.session == caller.session) return 0;
  if (caller.display != 0 && place.display == caller.display) return 1;
  return 2;
}

}  // namespace

InstancePlace PlaceFromEnvironment(const char* (*getenv)(const char*)) {
  InstancePlace place;
  place.session = PlaceHash("tmux:", getenv("TMUX"));
  if (place.session == 0) place.session = PlaceHash("screen:", getenv("STY"));
  place.display = PlaceHash("x:", getenv("DISPLAY"));
  return place;
}

std::string InstanceName(const InstanceTag& tag) {
  // The longest name has 16 + 1 + 10 + 1 + 8 + 1 + 8 = 45 characters, so it fits with its
  // terminating null.
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%u-%08x-%08x",
                static_cast<unsigned long long>(tag.startMicros), tag.pid, tag.place.session,
                tag.place.display);
  return name;
}

std::optional<InstanceTag> ParseInstanceName(std::string_view name) {
  std::string_view rest = name;
  const std::string_view start = TakePart(rest);
  const std::string_view pid = TakePart(rest);
  const std::string_view session = TakePart(rest);
  const std::string_view display = TakePart(rest);
  InstanceTag tag;
  uint64_t value = 0;
  if (!rest.empty() || !ParseHex(start, 16, tag.startMicros)) return std::nullopt;
  // Refusing leading zeros leaves one spelling per number, so the name can be rebuilt from the
  // tag. Ten digits reach 9999999999, beyond 32 bits, hence the range check after the loop.
  if (pid.empty() || pid.size() > 10 || (pid.size() > 1 && pid.front() == '0')) return std::nullopt;
  uint64_t number = 0;
  for (const char c : pid) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<uint64_t>(c - '0');
  }
  if (number > UINT32_MAX) return std::nullopt;
  tag.pid = static_cast<uint32_t>(number);
  if (!ParseHex(session, 8, value)) return std::nullopt;
  tag.place.session = static_cast<uint32_t>(value);
  if (!ParseHex(display, 8, value)) return std::nullopt;
  tag.place.display = static_cast<uint32_t>(value);
  return tag;
}

std::vector<InstanceTag> ChoiceOrder(std::vector<InstanceTag> running, InstancePlace caller) {
  std::sort(running.begin(), running.end(), [&caller](const InstanceTag& a, const InstanceTag& b) {
    // a and b are swapped for start time and process number, which sorts these downwards: with
    // equal closeness, a program started at 200 comes before one started at 100.
    return std::make_tuple(Closeness(a.place, caller), b.startMicros, b.pid) <
           std::make_tuple(Closeness(b.place, caller), a.startMicros, a.pid);
  });
  return running;
}

}  // namespace host
