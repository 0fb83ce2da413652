#pragma once
// What makes an edition: its three built-in resource set images and its
// name. velkrum-en and velkrum-de link different implementations.
#include <cstddef>
#include <cstdint>

namespace lang {

struct SetImage {
  const uint8_t* bytes;
  size_t size;
};

SetImage MainSet();
SetImage MacroSet();
SetImage EditorSet();

// "velkrum-en" or "velkrum-de".
const char* ProgramName();

}  // namespace lang
