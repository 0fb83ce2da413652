#include "rsc/source_writer.h"

#include <cstdio>

#include "host/cp437.h"
#include "host/utf8.h"

namespace rsc {
namespace {

// A run of at least this many text bytes is written as quoted text; shorter
// ones stay hex unless they are the whole leaf (record fields such as a
// column 0x41 read better as bytes).
constexpr size_t kShortestTextRun = 3;

// Bytes that a quoted text can hold as a glyph of their own: the blank is
// kept, 0xFF (an invisible no-break space) and the control codes are not.
bool IsTextByte(uint8_t byte) {
  return byte >= 0x20 && byte != 0x7F && byte != 0xFF &&
         host::UnicodeToCp437(host::Cp437ToUnicode(byte)) == byte;
}

void AppendHex(std::string& out, uint8_t byte) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", byte);
  out += hex;
}

void AppendText(std::string& out, const uint8_t* bytes, size_t count) {
  out += '"';
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] == '"' || bytes[i] == '\\') out += '\\';
    host::AppendUtf8(out, host::Cp437ToUnicode(bytes[i]));
  }
  out += '"';
}

}  // namespace

std::string LeafSource(const std::vector<uint8_t>& data) {
  std::string out = "[";
  size_t i = 0;
  while (i < data.size()) {
    size_t run = 0;
    while (i + run < data.size() && IsTextByte(data[i + run])) ++run;
    if (i > 0) out += ' ';
    if (run >= kShortestTextRun || (run > 0 && run == data.size())) {
      AppendText(out, &data[i], run);
      i += run;
    } else {
      AppendHex(out, data[i]);
      ++i;
    }
  }
  return out + "]";
}

namespace {

void AppendNode(std::string& out, const Node& node, int indent) {
  if (!node.isList) {
    out += LeafSource(node.data) + "\n";
    return;
  }
  out += "{\n";
  for (const Node& child : node.children) {
    out.append(indent + 2, ' ');
    AppendNode(out, child, indent + 2);
  }
  out.append(indent, ' ');
  out += "}\n";
}

}  // namespace

std::string WriteResourceSource(const ResourceSetTree& set, std::string_view origin) {
  std::string out = "// Resource set " + std::string(origin) + ": " +
                    std::to_string(set.resources.size()) + " resources.\n";
  for (const Resource& resource : set.resources) {
    out += "\nresource " + std::to_string(resource.index) + " " + resource.name + " ";
    if (resource.slots) out += "S=" + std::to_string(*resource.slots) + " ";
    if (resource.textBytes) out += "T=" + std::to_string(*resource.textBytes) + " ";
    AppendNode(out, resource.root, 0);
  }
  return out;
}

}  // namespace rsc
