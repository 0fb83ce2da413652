#pragma once
// The listing `--keys` prints: every editor key and every command of the
// main screen with the keys that run it, its name and what it does, one a
// line, from the command records and the binding tables themselves.
#include <cstdint>
#include <string>

namespace app {

// `quitKey` is the loop's quit key, bound on top of the hot keys.
std::string KeyListing(uint16_t quitKey);

}  // namespace app
