/*
 * Checks word for word the lines that say why no screen can be had, ask for a larger terminal or
 * name an emergency copy, and the filling of "{}" places they can be built with.
 */
#include "app/shell_lines.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Each geometry sets only the fields its line names: the terminal type for the cursor, columns and
// rows for the size.
TEST(ShellLinesTest, EachProblemIsSaidWithWhatItNames) {
  struct Case {
    const char* name;
    host::ScreenGeometry geometry;
    const char* line;
  };
  host::ScreenGeometry none;
  none.problem = host::ScreenProblem::kNoTerminal;
  host::ScreenGeometry dumb;
  dumb.problem = host::ScreenProblem::kCannotPlaceCursor;
  dumb.term = "dumb";
  host::ScreenGeometry small;
  small.problem = host::ScreenProblem::kTooSmall;
  small.terminalColumns = 70;
  small.terminalRows = 20;
  const Case cases[] = {
      {"no terminal", none, "velkrum-en: needs a terminal (it could not open /dev/tty)."},
      {"no cursor", dumb,
       "velkrum-en: needs a terminal that can place its cursor (TERM=dumb cannot)."},
      {"too small", small,
       "velkrum-en: needs a terminal of at least 80 columns and 24 rows (this one has 70 × 20)."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenProblemLine(c.geometry), c.line) << c.name;
  }
  EXPECT_EQ(SizeRequestLine(), "Please enlarge the terminal to at least 80 x 24.");
  EXPECT_EQ(EmergencyCopyLine("a b.tex", "a b.tex.save"),
            "velkrum-en: an emergency copy of a b.tex is kept as a b.tex.save");
}

TEST(ShellLinesTest, ValuesFillThePlaceholdersInOrder) {
  EXPECT_EQ(FillIn("{} and {}", {"a", "b"}), "a and b");
  // A value holding "{}" is not filled again; missing values leave "{}".
  EXPECT_EQ(FillIn("{}-{}-{}", {"{}", "x"}), "{}-x-{}");
  // A value with no place left for it is dropped.
  EXPECT_EQ(FillIn("no places", {"a"}), "no places");
}

}  // namespace
}  // namespace app
