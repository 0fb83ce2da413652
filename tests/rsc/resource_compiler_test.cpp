/*
 * Checks the translation between resource source text and the binary set image in both directions.
 * Compile parses source into a ResourceSetTree and builds an image from it; Dump reads an image
 * into such a tree and writes source again. The compiler tests compare images byte by byte or look
 * for an error text, while the dumper tests also feed one direction into the other. An image
 * starts with a table of 4-byte big-endian offsets, one per resource, and each resource starts
 * with a 2-byte S and a 2-byte T.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rsc/set_image.h"
#include "rsc/source_parser.h"
#include "rsc/source_writer.h"

namespace rsc {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::HasSubstr;

// Outcome of one Compile call: `image` is meaningful only when `ok` is true, otherwise `error`
// tells which step failed and why.
struct Compiled {
  bool ok = false;
  Bytes image;
  std::string error;
};

Compiled Compile(const std::string& text) {
  Compiled result;
  ResourceSetTree set;
  // The && keeps BuildSetImage from running on a tree whose parse failed, so `error` comes from
  // one step only.
  result.ok = ParseResourceSource(text, "t.rsrc", &set, &result.error) &&
              BuildSetImage(set, "t.rsrc", &result.image, &result.error);
  return result;
}

// The image of a set whose only resource is `resource`.
Bytes SingleResourceImage(const Bytes& resource) {
  // A table of one entry: the resource begins at offset 4, directly behind the table itself.
  Bytes image = {0, 0, 0, 4};
  image.insert(image.end(), resource.begin(), resource.end());
  return image;
}

std::string Dump(const Bytes& image) {
  ResourceSetTree set;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns a string.
  EXPECT_TRUE(ReadSetImage(image, "image", &set, &error)) << error;
  return WriteResourceSource(set, "image");
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ResourceCompiler, WorkedExampleButtonRow) {
  Compiled compiled = Compile(
      "// the Ok row\n"
      "resource 0 ok_row {\n"
      "  [07 01 00 00 00]          // group header\n"
      "  [01 01 00 #3 #4 \" Ok \"]   // button\n"
      "}\n");
  ASSERT_TRUE(compiled.ok) << compiled.error;
  // S is 2 for the two children of the root. T is 0x10, as each non-empty leaf counts its length
  // plus one: 5 + 1 and 9 + 1. The child count 2 follows, then per leaf a 0, a 2-byte length and
  // the bytes.
  EXPECT_EQ(compiled.image,
            SingleResourceImage({0x00, 0x02, 0x00, 0x10, 0x02, 0x00, 0x00, 0x05, 0x07,
                                 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x09, 0x01, 0x01,
                                 0x00, 0x03, 0x04, 0x20, 0x4F, 0x6B, 0x20}));
}

TEST(ResourceCompiler, EncodesNodesAndCounts) {
  struct Case {
    const char* root;
    Bytes resource;
  };
  // `resource` is the expected result without the offset table. In the nested case S = 2 + 2 = 4
  // and T = (1 + 1) + (2 + 1) = 5. An S or T stated above the need is stored as stated, as T=1 on
  // an empty leaf shows.
  const Case cases[] = {
      {"[\"Ok\"]", {0, 0, 0, 3, 0, 0, 2, 'O', 'k'}},
      {"[]", {0, 0, 0, 0, 0, 0, 0}},
      {"[#255 w#258 wABcd 0a]", {0, 0, 0, 7, 0, 0, 6, 0xFF, 0x01, 0x02, 0xAB, 0xCD, 0x0A}},
      {"[\"ä─ß\"]", {0, 0, 0, 4, 0, 0, 3, 0x84, 0xC4, 0xE1}},
      {"[\"\\\"\\\\\\x01\\x7f\"]", {0, 0, 0, 5, 0, 0, 4, '"', '\\', 0x01, 0x7F}},
      // S sums the child counts of all lists; empty leaves take no text.
      {"{ { [41] [] } [42 \"C\"] }",
       {0, 4, 0, 5, 2, 2, 0, 0, 1, 0x41, 0, 0, 0, 0, 0, 2, 0x42, 0x43}},
      {"S=3 T=17 { [01] [] }", {0, 3, 0, 17, 2, 0, 0, 1, 1, 0, 0, 0}},
      {"T=1 []", {0, 0, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(std::string("resource 0 r ") + c.root);
    ASSERT_TRUE(compiled.ok) << c.root << ": " << compiled.error;
    EXPECT_EQ(compiled.image, SingleResourceImage(c.resource)) << c.root;
  }
}

TEST(ResourceCompiler, OffsetTableFollowsResourcesInOrder) {
  Compiled compiled = Compile("resource 0 a [\"xy\"]\nresource 1 b []\nresource 2 c [01]\n");
  ASSERT_TRUE(compiled.ok) << compiled.error;
  // The first offset equals the table size, 3 * 4 = 12. Resource a takes 4 bytes for S and T, 3
  // for the leaf head and 2 of text, so b starts at 21; the empty b takes 7, so c starts at 28.
  EXPECT_EQ(compiled.image, (Bytes{0, 0, 0, 12, 0, 0, 0, 21,  0,   0, 0, 28,  //
                                   0, 0, 0, 3,  0, 0, 2, 'x', 'y',            //
                                   0, 0, 0, 0,  0, 0, 0,                      //
                                   0, 0, 0, 2,  0, 0, 1, 1}));
}

TEST(ResourceCompiler, RejectsMalformedSourceWithLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  // 33000 bytes fit in one resource, but two such resources make an image of 8 + 2 * 33007 = 66022
  // bytes, which the last case expects to be refused.
  const std::string bigLeaf = "[" + Repeat("w#0 ", 16500) + "]";
  // An unclosed bracket is reported at the line that opens it, a size error of the finished tree
  // at the line of its `resource` word. The loaded size is 4 * S + T and must stay below 65536:
  // S=16383 with T=4 just reaches it. A leaf of 65532 bytes loads, but its image needs 7 bytes
  // more, 65539.
  const Case cases[] = {
      {"", "t.rsrc:1: no resources"},
      {"// nothing\nrsrc 0 a []", "t.rsrc:2: expected 'resource', found 'rsrc'"},
      {"resource 1 a []", "t.rsrc:1: resource 1 where resource 0 was expected"},
      {"resource 0 a []\n\nresource 2 b []", "t.rsrc:3: resource 2 where resource 1 was expected"},
      {"resource 0 a []\nresource 0 b []", "t.rsrc:2: resource 0 where resource 1 was expected"},
      {"resource x a []", "t.rsrc:1: expected a resource index, found 'x'"},
      {"resource 0 9a []", "t.rsrc:1: expected a resource name, found '9a'"},
      {"resource 0 a []\nresource 1 a []", "t.rsrc:2: resource name 'a' is already used at line 1"},
      {"resource 0 a\n", "t.rsrc:2: expected a list '{' or a leaf '[', found end of file"},
      {"resource 0 a S=1 S=2 {[]}", "t.rsrc:1: expected S=n, T=n or the root node, found 'S=2'"},
      {"resource 0 a T=65536 []", "found 'T=65536'"},
      {"resource 0 a [\n 01 0G ]", "t.rsrc:2: bad leaf item '0G'"},
      {"resource 0 a [123]", "t.rsrc:1: bad leaf item '123'"},
      {"resource 0 a [#256]", "bad leaf item '#256'"},
      {"resource 0 a [w#65536]", "bad leaf item 'w#65536'"},
      {"resource 0 a [wFFF]", "bad leaf item 'wFFF'"},
      {"resource 0 a [01 {", "t.rsrc:1: bad leaf item '{'"},
      {"resource 0 a {\n [01]\n { []\n", "t.rsrc:3: list '{' not closed by '}'"},
      {"resource 0 a {}", "t.rsrc:1: empty list"},
      {"resource 0 a [01\n", "t.rsrc:1: leaf '[' not closed by ']'"},
      {"resource 0 a\n[\"abc\n\"]", "t.rsrc:2: text not closed"},
      {"resource 0 a [\"\\q\"]", "t.rsrc:1: bad escape"},
      {"resource 0 a [\"price: €\"]", "t.rsrc:1: character U+20AC has no code page 437 form"},
      {"resource 0 a [\"\t\"]", "character U+0009 has no code page 437 form"},
      {"resource 0 a [\"\xC3\"]", "t.rsrc:1: malformed UTF-8"},
      {"resource 0 a [\"\xC0\x80\"]", "malformed UTF-8"},
      {"resource 0 a [\"\xED\xA0\x80\"]", "malformed UTF-8"},
      {"resource 0 a\n{" + Repeat("[]", 256) + "}", "t.rsrc:2: list of more than 255 children"},
      {"resource 0 a\n" + Repeat("{", 65) + "[]" + Repeat("}", 65),
       "t.rsrc:2: lists nested deeper than 64 levels"},
      {"resource 0 a\n[" + Repeat("w#0 ", 32768) + "]", "t.rsrc:2: leaf of more than 65535 bytes"},
      {"resource 0 a T=3 [\"abc\"]",
       "t.rsrc:1: resource 0: T=3 is less than the 4 text bytes the tree needs"},
      {"resource 0 a S=1 {[] []}",
       "t.rsrc:1: resource 0: S=1 is less than the 2 pointer slots the tree needs"},
      {"resource 0 a S=1 [\"abc\"]", "S=1 on a leaf root"},
      {"resource 0 a S=16383 T=4 {[\"abc\"]}", "resource 0: needs 65536 bytes when loaded"},
      {"resource 0 a\n[" + Repeat("w#0 ", 32767) + " 00]",
       "t.rsrc:1: resource 0: needs 65536 bytes when loaded"},
      {"resource 0 a S=0 T=0\n[" + Repeat("w#0 ", 32766) + " 00]",
       "t.rsrc:1: resource 0: T=0 is less than the 65534 text bytes"},
      {"resource 0 a\n[" + Repeat("w#0 ", 32766) + "]",
       "t.rsrc:1: resource 0: takes 65539 bytes in the image"},
      {"resource 0 a " + bigLeaf + "\nresource 1 b " + bigLeaf,
       "t.rsrc:2: resource 1: makes the set image"},
  };
  for (const Case& c : cases) {
    Compiled compiled = Compile(c.text);
    EXPECT_FALSE(compiled.ok) << c.error;
    // A substring match, since some expected texts leave out the file and line or the end of the
    // message.
    EXPECT_THAT(compiled.error, HasSubstr(c.error)) << c.text.substr(0, 60);
  }
}

TEST(ResourceDumper, WritesReadableSource) {
  // Resource 1 has 9 text bytes and needs T = 10, so T=12 is a surplus that the dump has to state.
  Compiled compiled = Compile(
      "resource 0 a { [07 01 00 00 00] [01 01 00 #3 #4 \" Ok \"] }\n"
      "resource 1 b T=12 [\"Say \\\"ä\\\" \\\\\"]\n"
      "resource 2 c [FF FF 1A 06]\n"
      "resource 3 d []\n");
  ASSERT_TRUE(compiled.ok) << compiled.error;
  const std::string text = Dump(compiled.image);
  // The image holds no names, so the dumper forms r0, r1 and so on from the index. S and T are
  // left out when they equal the need, and #3 #4 come back as hex.
  EXPECT_THAT(text, HasSubstr("resource 0 r0 {\n  [07 01 00 00 00]\n"
                              "  [01 01 00 03 04 \" Ok \"]\n}\n"));
  EXPECT_THAT(text, HasSubstr("resource 1 r1 T=12 [\"Say \\\"ä\\\" \\\\\"]\n"));
  EXPECT_THAT(text, HasSubstr("resource 2 r2 [FF FF 1A 06]\n"));
  EXPECT_THAT(text, HasSubstr("resource 3 r3 []\n"));
}

TEST(ResourceDumper, RoundTripIsByteExact) {
  // Non-minimal S and T, control bytes, 0xFF, quotes, short and long text runs.
  const Bytes image = {0, 0, 0, 8, 0, 0, 0, 46,
                       // resource 0: S=5 (needs 4), T=40 (needs 30)
                       0, 5, 0, 40, 2, 2, 0, 0, 5, 0x01, 0x41, 0xFF, 0x20, 0x22, 0, 0, 0, 0, 0, 18,
                       0x09, 'a', 'b', 0x0A, 'T', 'a', 'b', ' ', '\\', 0xB3, 0x7F, 'x', 'y', 'z',
                       0xE1, 0x00, 0xFE, 0xFF,
                       // resource 1: empty leaf root with T=1
                       0, 0, 0, 1, 0, 0, 0};
  ResourceSetTree set;
  std::string error;
  ASSERT_TRUE(ParseResourceSource(Dump(image), "dump", &set, &error)) << error;
  Bytes rebuilt;
  ASSERT_TRUE(BuildSetImage(set, "dump", &rebuilt, &error)) << error;
  // Equality also covers the surplus in S and T: had the dump not stated them, the rebuilt image
  // would hold the smaller computed values.
  EXPECT_EQ(rebuilt, image);
}

TEST(ResourceDumper, EditionSourcesRoundTrip) {
  for (const char* edition : {"en", "de"}) {
    for (const char* name : {"main", "macro", "editor"}) {
      const std::string path = std::string(VELKRUM_LANG_DIR) + "/" + edition + "/" + name + ".rsrc";
      std::ifstream in(path, std::ios::binary);
      ASSERT_TRUE(in) << path;
      Compiled compiled = Compile(std::string(std::istreambuf_iterator<char>(in), {}));
      ASSERT_TRUE(compiled.ok) << compiled.error;
      Compiled again = Compile(Dump(compiled.image));
      ASSERT_TRUE(again.ok) << again.error;
      // Images are compared and not texts, because names and comments of the source do not survive
      // a dump.
      EXPECT_EQ(again.image, compiled.image) << path;
    }
  }
}

TEST(ResourceDumper, RefusesDamagedImages) {
  struct Case {
    Bytes image;
    const char* error;
  };
  // The first offset also gives the table size, so 0 leaves no table and 12 points past an image
  // of 8 bytes. A list of 2 children needs S = 2, and the text 'Ok' needs T = 3. In the last case
  // 4 * 0x3FFF + 4 is 65536, one more than may be loaded.
  const Case cases[] = {
      {{0, 0, 0}, "image: too short for an offset table"},
      {{0, 0, 0, 0}, "the first offset does not leave room"},
      {{0, 0, 0, 12, 0, 0, 0, 4}, "the first offset does not leave room"},
      {{0, 0, 0, 8, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0}, "resource 1: offset 99 is past the end"},
      {{0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 2, 'O'}, "resource 0: truncated"},
      {{0, 0, 0, 4, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0}, "resource 0: S and T (1, 0) are less"},
      {{0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 2, 'O', 'k'}, "resource 0: S and T (0, 2) are less"},
      {{0, 0, 0, 4, 0, 1, 0, 3, 0, 0, 2, 'O', 'k'}, "resource 0: S is not 0 on a leaf root"},
      {{0, 0, 0, 4, 0x3F, 0xFF, 0, 4, 1, 0, 0, 0}, "resource 0: needs 64 KiB or more"},
  };
  for (const Case& c : cases) {
    ResourceSetTree set;
    std::string error;
    EXPECT_FALSE(ReadSetImage(c.image, "image", &set, &error)) << c.error;
    EXPECT_THAT(error, HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace rsc
