#pragma once
// A set image as a C++ source that defines one lang::SetImage function, so
// that the build embeds the built-in sets in the program.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rsc {

// `function` is the qualified name declared in lang/edition.h (for example
// "lang::MainSet"); `origin` names the source, for the heading comment.
std::string WriteCppImage(std::span<const uint8_t> image, std::string_view function,
                          std::string_view origin);

}  // namespace rsc
