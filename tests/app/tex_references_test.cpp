#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/command_loop.h"
#include "app/tex_document_lists.h"
#include "ring_test_support.h"

namespace app {
namespace {

using testing::RingTest;
using testsupport::Stroke;

// The references list at a \ref{: typing narrows it to the labels that
// begin with what is typed, Backspace widens it again, and the label chosen
// is written into the text.
class TexReferencesTest : public RingTest {
 protected:
  // The line of the \ref{ after the list has been answered with `keys`.
  std::string Answered(std::vector<uint16_t> keys) {
    Open("MAIN.TEX", {"\\section{Intro}\\label{sec:intro}",
                      "\\section{Methods}\\label{sec:methods}", "\\label{fig:one}", "See \\ref{"});
    CurrentText(ring_)->cursor() = {9, 3};
    CommandLoop loop;
    loop.settings = settings_;
    std::swap(loop.ring, ring_);
    Answer(std::move(keys));
    TexReferenceCommand(loop);
    std::swap(loop.ring, ring_);
    const editor::EditWindow& text = *CurrentText(ring_);
    std::string line;
    for (uint16_t i = 0; i < text.lines[3].length; ++i)
      line += static_cast<char>(text.lines[3].text[i]);
    FreeRing(ring_);
    return line;
  }
  static uint16_t Char(char c) { return host::BiosKeystrokeForChar(c, 0); }
};

TEST_F(TexReferencesTest, TypingNarrowsTheListAndBackspaceWidensIt) {
  const uint16_t enter = Stroke(ui::keys::Enter);
  const uint16_t backspace = Stroke(ui::keys::Backspace);
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    const char* line;
    int bells;
  };
  const Case cases[] = {
      {"Enter takes the first", {enter}, "See \\ref{sec:intro", 0},
      {"typed letters narrow",
       {Char('s'), Char('e'), Char('c'), Char(':'), Char('m'), enter},
       "See \\ref{sec:methods",
       0},
      {"Backspace widens",
       {Char('f'), backspace, Char('s'), Char('e'), Char('c'), Char(':'), Char('m'), enter},
       "See \\ref{sec:methods",
       0},
      {"a letter that leaves nothing is not taken",
       {Char('f'), Char('x'), enter},
       "See \\ref{fig:one",
       1},
      {"nothing to take back", {backspace, enter}, "See \\ref{sec:intro", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int bells = backend_.Bells();
    EXPECT_EQ(Answered(c.keys), c.line);
    EXPECT_EQ(backend_.Bells() - bells, c.bells);
  }
}

}  // namespace
}  // namespace app
