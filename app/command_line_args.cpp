/*
 * Tells options from file names by their spelling and puts each into the form the program works
 * with. ProgramArgument asks IsOptionArgument first; only file names and the value of a C option
 * go through DosPathFromHost. ParsePlaceArgument works apart from these.
 */
#include "app/command_line_args.h"

#include <cstring>
#include <string_view>

#include "host/remote_request.h"
#include "ui/char_convert.h"

namespace app {
namespace {

bool IsAsciiLetter(char c) {
  // Setting bit 0x20 turns 'A' to 'Z' into 'a' to 'z', so one range test covers both cases.
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'z';
}

bool IsConfigurationOption(const char* option) {
  return ui::UpperChar(static_cast<unsigned char>(option[1])) == 'C';
}

}  // namespace

bool IsOptionArgument(const char* hostArgument) {
  if (hostArgument[0] == '-') return true;
  return hostArgument[0] == '/' && IsAsciiLetter(hostArgument[1]) &&
         std::strchr(hostArgument + 2, '/') == nullptr;
}

PlaceArgument ParsePlaceArgument(const char* hostArgument) {
  const std::string_view place(hostArgument + 1);
  const std::size_t colon = place.find(':');
  if (colon == std::string_view::npos) return {host::ParsePlaceNumber(place), 1};
  return {host::ParsePlaceNumber(place.substr(0, colon)),
          host::ParsePlaceNumber(place.substr(colon + 1))};
}

bool ProgramArgument(const char* hostArgument, char (&programArgument)[host::kDosPathSize]) {
  if (!IsOptionArgument(hostArgument)) {
    return host::DosPathFromHost(hostArgument, programArgument, sizeof programArgument);
  }
  const std::size_t length = std::strlen(hostArgument);
  if (!IsConfigurationOption(hostArgument)) {
    // The terminator needs a byte too, so a length equal to the array size is already too long.
    if (length >= sizeof programArgument) return false;
    std::memcpy(programArgument, hostArgument, length + 1);
    return true;
  }
  programArgument[0] = hostArgument[0];
  programArgument[1] = hostArgument[1];
  // The two option characters stay in front, so the path has two bytes less room.
  return host::DosPathFromHost(hostArgument + 2, programArgument + 2, sizeof programArgument - 2);
}

}  // namespace app
