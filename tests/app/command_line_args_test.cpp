/*
 * Checks how a host argument is told apart as option or file and how it is rewritten for the
 * program. One table drives both IsOptionArgument and ProgramArgument, because the second has to
 * treat the slashes of an option differently from those of a path. In the table a leading dash
 * marks an option, while a leading slash followed by a second one marks a path.
 */
#include "app/command_line_args.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace app {
namespace {

TEST(CommandLineArgsTest, OptionsStayAndFilesTakeDosForm) {
  // `program` is the expected text after conversion, or none where ProgramArgument must report
  // that it does not fit.
  struct Case {
    std::string host;
    bool option;
    std::optional<std::string> program;  // none: does not fit a path field
  };
  // The limit applies to the converted text. An absolute path gains "C:", so "/d/" with 134
  // letters becomes 5 + 134 = 139 characters and fits, and one letter more does not.
  const Case cases[] = {
      {"/N500", true, "/N500"},
      {"-N500", true, "-N500"},
      {"/n500", true, "/n500"},
      {"/N", true, "/N"},
      {"/X", true, "/X"},
      {"-", true, "-"},
      {"/Cmy.cfg", true, "/Cmy.cfg"},
      {"/cmy.cfg", true, "/cmy.cfg"},
      // Only the value of C is a host file name.
      {"-C/etc/velkrum/edit.cfg", true, "-CC:\\etc\\velkrum\\edit.cfg"},
      {"-cconf/edit.cfg", true, "-cconf\\edit.cfg"},
      {"-N5/0", true, "-N5/0"},
      {"-x/y", true, "-x/y"},
      {"/home/ann/a.tex", false, "C:\\home\\ann\\a.tex"},
      {"/c/x.cfg", false, "C:\\c\\x.cfg"},
      {"/tmp/", false, "C:\\tmp\\"},
      {"/5", false, "C:\\5"},
      {"//x.tex", false, "C:\\x.tex"},
      {"/", false, "C:\\"},
      {"paper/a.tex", false, "paper\\a.tex"},
      {"./a.tex", false, ".\\a.tex"},
      {"REPORT", false, "REPORT"},
      {"a-b/c.tex", false, "a-b\\c.tex"},
      {"", false, ""},
      // At the limit of a path field, 139 characters, and one beyond.
      {std::string(139, 'a'), false, std::string(139, 'a')},
      {std::string(140, 'a'), false, std::nullopt},
      {"/d/" + std::string(134, 'a'), false, "C:\\d\\" + std::string(134, 'a')},
      {"/d/" + std::string(135, 'a'), false, std::nullopt},
      {"-N" + std::string(137, '5'), true, "-N" + std::string(137, '5')},
      {"-N" + std::string(138, '5'), true, std::nullopt},
      {"-C/" + std::string(134, 'a'), true, "-CC:\\" + std::string(134, 'a')},
      {"-C/" + std::string(135, 'a'), true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOptionArgument(c.host.c_str()), c.option) << c.host;
    char program[host::kDosPathSize];
    const bool fits = ProgramArgument(c.host.c_str(), program);
    EXPECT_EQ(fits, c.program.has_value()) << c.host;
    // The buffer is compared only after a successful conversion; a wrong result was already
    // reported by the check above.
    if (fits && c.program) {
      EXPECT_EQ(std::string(program), *c.program) << c.host;
    }
  }
}

}  // namespace
}  // namespace app
