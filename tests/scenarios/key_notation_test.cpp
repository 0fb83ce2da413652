/*
 * Checks the parsers of two small text formats: key scripts, which become a list of ScriptStep
 * values, and attribute checks, which become runs of cells with an expected attribute byte. Both
 * parsers fill a vector of the caller's and return false with an error text on bad input. The
 * tests parse literal strings and compare the resulting fields, so no program or screen is needed.
 */
#include "key_notation.h"

#include <gtest/gtest.h>

namespace scenario {
namespace {

std::vector<uint16_t> Keys(std::string_view script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, steps, error)) << error;
  std::vector<uint16_t> keys;
  // Takes the keystroke of every step whatever its kind, so this helper suits scripts made of keys
  // alone.
  for (const ScriptStep& step : steps) keys.push_back(step.keystroke);
  return keys;
}

// The high byte is the scan code, the low byte the character: 'a' is 0x1E61, while Alt+F1 has no
// character and is 0x6800. Umlauts are the bare code page 437 byte, and a '>' outside a name
// stands for itself.
TEST(KeyNotation, NamesModifiersAndTextBecomeBiosKeystrokes) {
  const struct {
    std::string_view script;
    std::vector<uint16_t> keys;
  } kCases[] = {
      {"aB", {0x1E61, 0x3042}},
      {"äö", {0x0084, 0x0094}},
      {"<Enter><Esc><Tab><S-Tab><BS>", {0x1C0D, 0x011B, 0x0F09, 0x0F00, 0x0E08}},
      {"<C-k>b<C-q><C-y>", {0x250B, 0x3062, 0x1011, 0x1519}},
      {"<A-x><A-F1><C-F10><C-Left><C-PgUp>", {0x2D00, 0x6800, 0x6700, 0x7300, 0x8400}},
      {"<lt>x>", {0x333C, 0x2D78, 0x343E}},
      {"# a comment line\nab\ncd\n", {0x1E61, 0x3062, 0x2E63, 0x2064}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Keys(c.script), c.keys) << c.script;
}

TEST(KeyNotation, MouseAndWaitSteps) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("<press:10,5><wait:12><drag:11,6><release:11,6>", steps, error));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Mouse);
  EXPECT_EQ(steps[0].buttons, 1);
  EXPECT_EQ(steps[0].column, 10);
  EXPECT_EQ(steps[0].row, 5);
  EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Wait);
  EXPECT_EQ(steps[1].ticks, 12u);
  EXPECT_EQ(steps[3].buttons, 0);
}

TEST(KeyNotation, PasteWheelAndResizeSteps) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(
      ParseKeyScript("a<paste>b<Tab>\n<Enter></paste>c<wheel-down:3,4><size:100,30>", steps, error))
      << error;
  // Five keys, the wheel and the resize; the paste tags and the line break add no step of their
  // own.
  ASSERT_EQ(steps.size(), 7u);
  const bool pasted[] = {false, true, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(steps[i].kind, ScriptStep::Kind::Key) << i;
    EXPECT_EQ(steps[i].pasted, pasted[i]) << i;
  }
  EXPECT_EQ(steps[2].keystroke, 0x0F09);
  EXPECT_EQ(steps[5].kind, ScriptStep::Kind::Wheel);
  EXPECT_EQ(steps[5].notches, 1);
  EXPECT_EQ(steps[5].column, 3);
  EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Resize);
  EXPECT_EQ(steps[6].column, 100);
  EXPECT_EQ(steps[6].row, 30);
}

TEST(KeyNotation, UnknownNamesAreErrors) {
  // An unclosed paste, a stray end tag and a nested paste are refused, as is a character outside
  // code page 437.
  for (std::string_view bad : {"<Nope>", "<X-a>", "<press:1>", "<wait:x>", "<Enter", "€",
                               "<paste>a", "</paste>", "<paste><paste>", "<size:0,25>"}) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(bad, steps, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(AttributeChecks, CellsAndRunsInHexadecimal) {
  std::vector<AttributeCheck> checks;
  std::string error;
  ASSERT_TRUE(ParseAttributeChecks("# block\n2 5 2e\n\n 3 0-79  1A \n", checks, error)) << error;
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0].row, 2);
  EXPECT_EQ(checks[0].firstColumn, 5);
  EXPECT_EQ(checks[0].lastColumn, 5);
  EXPECT_EQ(checks[0].attribute, 0x2E);
  EXPECT_EQ(checks[1].row, 3);
  EXPECT_EQ(checks[1].firstColumn, 0);
  EXPECT_EQ(checks[1].lastColumn, 79);
  EXPECT_EQ(checks[1].attribute, 0x1A);
}

TEST(AttributeChecks, MalformedLinesAreErrors) {
  // Among these are a reversed run (9-5), an attribute beyond one byte (1FF) and a row of 256.
  for (std::string_view bad :
       {"2 5", "2 5 2E 1", "x 5 2E", "2 5- 2E", "2 9-5 2E", "2 5 1FF", "256 0 1A", "2 5 zz"}) {
    std::vector<AttributeCheck> checks;
    std::string error;
    EXPECT_FALSE(ParseAttributeChecks(bad, checks, error)) << bad;
    EXPECT_NE(error.find("line 1"), std::string::npos) << bad;
  }
}

}  // namespace
}  // namespace scenario
