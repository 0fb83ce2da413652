// Runs the whole program on the headless backend, one case per directory
// under cases/ (cases_de/ for the German edition, which links its own
// runner): `keys` is the key script (key_notation.h); `args`, when present,
// the command line, one argument per line; `size`, when present, the
// terminal's size at start as "COLUMNS ROWS" (80 25 otherwise). Each case
// runs in a fresh working directory holding a copy of the case's `files/`
// folder and, when the case has a file `edit.rsc` naming a resource source
// under lang/ (such as "de/main.rsrc"), that source compiled to EDIT.RSC.
// When the keys have run out, the screen and the current text are compared
// with `expect.screen` and `expect.text`, the screen's attribute bytes with
// `expect.attrs` (key_notation.h) and the number of beeps so far with
// `expect.bells` (each optional); then the changes of every open text are
// given up and Alt+X ends the run (with "Throw away" for a question, its
// hot letter given by the build for the edition, and Esc for a message box
// that was open). Afterwards each file of `expect.files/` must be in the
// working directory byte for byte. Rows of screens and lines of texts are
// compared without trailing blanks, and a failure prints both sides; the
// working directory's path, which differs from run to run, shows as '#' on
// the screen. A case that expects nothing fails: it could not catch anything.
//
// With VELKRUM_UPDATE_GOLDEN set (tests/support/golden.h) the case's
// expect.screen, expect.text and expect.bells are rewritten from the run;
// the checks of expect.attrs are chosen by hand, and a failing one prints
// the runs of its row in the file's form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "host/code_points.h"
#include "host/cp437.h"
#include "host/headless/headless_backend.h"
#include "host/pc.h"
#include "host/utf8.h"
#include "key_notation.h"
#include "lang/edition.h"
#include "rsc/set_image.h"
#include "rsc/source_parser.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/key_strokes.h"
#include "tests/support/scratch_directory.h"
#include "ui/key_names.h"

namespace scenario {
namespace {

using testsupport::ReadFile;

using testsupport::Stroke;

namespace fs = std::filesystem;

constexpr int kQuitAttempts = 3;
// The hot letter of the question's "Throw away" in this runner's edition.
constexpr char kThrowAwayLetter = VELKRUM_SCENARIO_THROW_AWAY;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::string CurrentTextAsUtf8() {
  const editor::EditWindow* text = app::CurrentText(app::Program().loop.ring);
  if (text == nullptr) return "";
  std::string out;
  for (uint16_t i = 0; i < text->lineCount; ++i) {
    const editor::LineRecord& line = text->lines[i];
    for (uint16_t k = 0; k < line.length; ++k) {
      const char16_t c = line.text[k];
      host::AppendUtf8(out, c < host::kFirstExtendedChar
                                ? host::Cp437ToUnicode(static_cast<uint8_t>(c))
                                : host::CodePointOfExtended(c));
    }
    out += '\n';
  }
  return out;
}

struct Outcome {
  std::string screen;
  std::string text;
  std::vector<std::vector<uint8_t>> attributes;  // [row][column]
  int bells = 0;
  bool captured = false;
  int exitCode = -1;
};

std::vector<std::vector<uint8_t>> Attributes(const host::HeadlessBackend& backend) {
  std::vector<std::vector<uint8_t>> rows(backend.Shown().rows);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < backend.Shown().columns; ++column) {
      rows[row].push_back(backend.AttributeAt(row, column));
    }
  }
  return rows;
}

std::string Hex(uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// The attributes of one row as runs of equal bytes, in the form of
// `expect.attrs`.
std::string AttributeRuns(const std::vector<uint8_t>& attributes, size_t row) {
  std::string text;
  for (size_t first = 0, last = 0; first < attributes.size(); first = last + 1) {
    last = first;
    while (last + 1 < attributes.size() && attributes[last + 1] == attributes[first]) ++last;
    text += std::to_string(row) + " " + std::to_string(first) + "-" + std::to_string(last) + " " +
            Hex(attributes[first]) + "\n";
  }
  return text;
}

// The case's command line: the program's name, then one argument per line.
std::vector<std::string> Arguments(const fs::path& dir) {
  std::vector<std::string> arguments{lang::ProgramName()};
  std::istringstream in(ReadFile(dir / "args"));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) arguments.push_back(line);
  }
  return arguments;
}

// What a case can expect; a case needs at least one of them.
constexpr const char* kExpectations[] = {"expect.screen", "expect.text", "expect.attrs",
                                         "expect.bells", "expect.files"};

std::string NormalLines(const std::string& text) {
  return Joined(Lines(text));
}

// The screen with every piece of `directory` (a DOS path) written as '#',
// however much of it a field shows.
std::string MaskDirectory(std::string screen, const std::string& directory) {
  constexpr std::string_view kDrive = "C:\\";
  for (size_t at = screen.find(kDrive); at != std::string::npos; at = screen.find(kDrive, at + 1)) {
    size_t same = 0;
    while (same < directory.size() && at + same < screen.size() &&
           screen[at + same] == directory[same]) {
      ++same;
    }
    if (same > kDrive.size()) screen.replace(at, same, same, '#');
  }
  return screen;
}

// Compiles a resource source into the set file the program looks for.
::testing::AssertionResult CompileEditRsc(const fs::path& source, const fs::path& image) {
  rsc::ResourceSetTree set;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!rsc::ParseResourceSource(ReadFile(source), source.string(), &set, &error) ||
      !rsc::BuildSetImage(set, source.string(), &bytes, &error)) {
    return ::testing::AssertionFailure() << error;
  }
  testsupport::WriteFile(image, bytes);
  return ::testing::AssertionSuccess();
}

Outcome RunScenario(const std::vector<ScriptStep>& steps, const std::vector<std::string>& arguments,
                    host::HeadlessBackend::Options size) {
  host::HeadlessBackend backend(size);
  for (const ScriptStep& step : steps) {
    switch (step.kind) {
      case ScriptStep::Kind::Key:
        backend.Key(step.keystroke, step.pasted);
        break;
      case ScriptStep::Kind::Wheel:
        backend.Wheel(step.notches, step.column, step.row);
        break;
      case ScriptStep::Kind::Resize:
        backend.Resize(step.row, step.column);
        break;
      case ScriptStep::Kind::Mouse:
        backend.Mouse(step.buttons, step.column, step.row);
        break;
      case ScriptStep::Kind::Wait:
        backend.Wait(step.ticks);
        break;
    }
  }
  Outcome outcome;
  int quits = 0;
  backend.OnScriptExhausted([&](host::HeadlessBackend& b) {
    if (!outcome.captured) {
      outcome.screen = b.ScreenText();
      outcome.text = CurrentTextAsUtf8();
      outcome.attributes = Attributes(b);
      outcome.bells = b.Bells();
      outcome.captured = true;
    }
    for (app::RingNode* node = app::Program().loop.ring.current; node != nullptr;) {
      node->text->flags &= static_cast<uint8_t>(~editor::kModifiedFlag);
      node = node->next != app::Program().loop.ring.current ? node->next : nullptr;
    }
    if (quits++ < kQuitAttempts) {
      b.Key(ui::keys::AltX);
      b.Key(Stroke(kThrowAwayLetter));
      b.Key(Stroke(ui::keys::Esc));
    }
  });
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  host::PcInit(backend);
  outcome.exitCode = app::RunProgram(static_cast<int>(argv.size()), argv.data());
  host::PcShutdown();
  return outcome;
}

host::HeadlessBackend::Options StartSize(const fs::path& dir) {
  host::HeadlessBackend::Options size;
  std::istringstream in(ReadFile(dir / "size"));
  in >> size.columns >> size.rows;
  return size;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(VELKRUM_SCENARIO_DIR, missing)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, EndsAsExpected) {
  const fs::path dir = fs::path(VELKRUM_SCENARIO_DIR) / GetParam();
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(std::any_of(std::begin(kExpectations), std::end(kExpectations),
                          [&dir](const char* name) { return fs::exists(dir / name); }))
      << GetParam() << " expects nothing";
  ASSERT_TRUE(ParseKeyScript(ReadFile(dir / "keys"), steps, error)) << error;
  const testsupport::ScratchDirectory work(
      "velkrum-scenario",
      {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "VELKRUM_DICTIONARY"});
  // The user's own settings, word lists and remembered main files are no
  // part of a case: its home is a folder of the scratch directory.
  setenv("HOME", (work.Root() / ".home").c_str(), 1);
  for (const char* variable :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "VELKRUM_DICTIONARY"}) {
    unsetenv(variable);
  }
  if (fs::exists(dir / "files")) fs::copy(dir / "files", work.Root(), fs::copy_options::recursive);
  if (fs::exists(dir / "edit.rsc")) {
    const std::vector<std::string> source = Lines(ReadFile(dir / "edit.rsc"));
    ASSERT_FALSE(source.empty()) << "edit.rsc names no source";
    ASSERT_TRUE(CompileEditRsc(fs::path(VELKRUM_LANG_DIR) / source[0], work.Root() / "EDIT.RSC"));
  }
  Outcome outcome = RunScenario(steps, Arguments(dir), StartSize(dir));
  outcome.screen = MaskDirectory(outcome.screen, testsupport::DosName(work.Root()));
  ASSERT_TRUE(outcome.captured) << "the program ended before its keys ran out";
  EXPECT_EQ(outcome.exitCode, 0);
  if (fs::exists(dir / "expect.screen")) {
    testsupport::ExpectMatchesGolden(dir / "expect.screen", outcome.screen,
                                     "screen of " + GetParam(), NormalLines);
  }
  if (fs::exists(dir / "expect.text")) {
    testsupport::ExpectMatchesGolden(dir / "expect.text", outcome.text, "text of " + GetParam(),
                                     NormalLines);
  }
  if (fs::exists(dir / "expect.attrs")) {
    std::vector<AttributeCheck> checks;
    ASSERT_TRUE(ParseAttributeChecks(ReadFile(dir / "expect.attrs"), checks, error)) << error;
    for (const AttributeCheck& check : checks) {
      ASSERT_LT(check.row, outcome.attributes.size()) << "row " << int{check.row};
      const std::vector<uint8_t>& row = outcome.attributes[check.row];
      ASSERT_LT(check.lastColumn, row.size()) << "column " << int{check.lastColumn};
      std::string seen, wanted;
      for (int column = check.firstColumn; column <= check.lastColumn; ++column) {
        seen += Hex(row[column]) + " ";
        wanted += Hex(check.attribute) + " ";
      }
      EXPECT_EQ(seen, wanted) << "attributes of row " << int{check.row} << ", columns "
                              << int{check.firstColumn} << " to " << int{check.lastColumn}
                              << "; the row is\n"
                              << AttributeRuns(row, check.row);
    }
  }
  if (fs::exists(dir / "expect.bells")) {
    testsupport::ExpectMatchesGolden(dir / "expect.bells", std::to_string(outcome.bells) + "\n",
                                     "beeps of " + GetParam(), NormalLines);
  }
  std::error_code none;
  for (const auto& expected : fs::directory_iterator(dir / "expect.files", none)) {
    const fs::path written = work.Root() / expected.path().filename();
    EXPECT_TRUE(fs::exists(written)) << written.filename() << " of " << GetParam();
    EXPECT_EQ(ReadFile(written), ReadFile(expected.path()))
        << "bytes of " << written.filename() << " in " << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Scenario, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

}  // namespace
}  // namespace scenario
