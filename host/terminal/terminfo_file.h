#pragma once
// A compiled terminfo entry read from its bytes: the legacy format (16-bit
// numbers) and the one with 32-bit numbers, each with or without the
// section of capabilities named by the entry itself (kLFT5, Ms, Ss...).
// Capabilities are asked for by their short names, as tigetflag, tigetnum
// and tigetstr take them; a capability the entry lacks or cancels is
// absent. An entry that is malformed anywhere is not found as a whole, so
// a damaged file never gives half its capabilities.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class TerminfoCapKind : uint8_t { Flag, Number, String };

// A capability of the standard order, which every entry shares: its place
// among the entry's flags, numbers or strings.
struct StandardTerminfoCap {
  std::string_view name;
  TerminfoCapKind kind;
  uint16_t index;
};

// The standard capabilities the program asks for. A name outside them is
// looked for among the entry's own names only.
std::span<const StandardTerminfoCap> StandardTerminfoCaps();

class TerminfoReader;

class TerminfoFile {
 public:
  // The entry of a file that could not be read: nothing is found.
  TerminfoFile() = default;
  static TerminfoFile Parse(std::string bytes);

  bool found() const { return found_; }
  bool Flag(std::string_view name) const;
  // -1 when absent.
  int Number(std::string_view name) const;
  // Null when absent; the text lives as long as this object, unmoved.
  const char* String(std::string_view name) const;

 private:
  // A capability named by the entry: its name is the text at `nameAt` in
  // bytes_, `nameLength` long; `value` is the flag, the number, or the offset of the string in
  // bytes_ (-1 when absent).
  struct OwnCap {
    size_t nameAt;
    size_t nameLength;
    TerminfoCapKind kind;
    int value;
  };

  bool ReadSections();
  bool ReadOwnCaps(TerminfoReader& in);
  const OwnCap* FindOwn(std::string_view name, TerminfoCapKind kind) const;
  const StandardTerminfoCap* FindStandard(std::string_view name, TerminfoCapKind kind) const;

  std::string bytes_;
  bool found_ = false;
  size_t numberSize_ = 2;
  size_t flagsAt_ = 0;
  size_t flagCount_ = 0;
  size_t numbersAt_ = 0;
  size_t numberCount_ = 0;
  size_t offsetsAt_ = 0;
  size_t stringCount_ = 0;
  size_t tableAt_ = 0;
  std::vector<OwnCap> own_;
};

}  // namespace host
