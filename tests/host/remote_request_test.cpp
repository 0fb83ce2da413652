/*
 * Checks, without sockets or real environment variables, the functions that pass a place in a file
 * to one of several instances. A request is formatted and parsed back, then broken in one way at a
 * time; answers, place numbers and instance names are tested in the same manner. The last tests
 * derive a caller's place from TMUX, STY and DISPLAY and use such places to rank instances. Only
 * the environment tests share state: three globals that PlaceOf sets before each lookup.
 */
#include "host/remote_request.h"

#include <gtest/gtest.h>

#include <string>

#include "host/remote_instances.h"

namespace host {
namespace {

using Status = RequestParse::Status;

// Joins the pieces by hand, not through FormatGoToRequest, so that malformed requests can be
// built. The final zero byte is added as a counted string, since appending "\0" as a literal would
// add nothing.
std::string Request(const std::string& header, const std::string& name) {
  return "velkrum-goto " + header + "\n" + name + std::string(1, '\0');
}

TEST(GoToRequest, TakesWhatItsFormWritesWhateverTheName) {
  const GoToRequest cases[] = {
      {"/home/ann/thesis/intro.tex", 12, 1},
      {"/home/ann/My Thesis/chapter one.tex", 1, 40},           // blanks
      {"/home/änn/Übersicht/größe.tex", 999999999, 999999999},  // UTF-8, the largest numbers
      {"/tmp/line\nend.tex", 7, 3},                             // even a line end
      {"/" + std::string(kMaxRequestName - 1, 'x'), 2, 2},      // the longest name
  };
  for (const GoToRequest& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 40));
    const std::string bytes = FormatGoToRequest(c);
    const RequestParse parse = ParseGoToRequest(bytes);
    // Must stop here on failure, because the fields below are only worth comparing after a
    // complete parse.
    ASSERT_EQ(parse.status, Status::Complete) << parse.problem;
    EXPECT_EQ(parse.request.file, c.file);
    EXPECT_EQ(parse.request.line, c.line);
    EXPECT_EQ(parse.request.column, c.column);
    // Every beginning of it waits for the rest: a request split over
    // reads is never refused or taken early.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      // Length 0 counts as well, so empty input is incomplete, not refused. The last prefix lacks
      // only the zero byte, which alone tells that the name has ended.
      ASSERT_EQ(ParseGoToRequest(std::string_view(bytes).substr(0, length)).status,
                Status::Incomplete)
          << length;
    }
  }
}

TEST(GoToRequest, RefusesAnythingElse) {
  // The bytes are a std::string because a zero byte ends most requests and one has a byte after
  // it. Two cases never send the end they owe, a line end or a zero byte: they must be refused for
  // their length, or a reader would wait and collect bytes without limit. The name too long has
  // kMaxRequestName + 1 bytes, one more than the longest accepted above.
  const struct {
    const char* title;
    std::string bytes;
  } cases[] = {
      {"line 0", Request("0 1", "/a.tex")},
      {"column 0", Request("3 0", "/a.tex")},
      {"negative line", Request("-3 1", "/a.tex")},
      {"a sign", Request("+3 1", "/a.tex")},
      {"letters in the line", Request("12a 1", "/a.tex")},
      {"ten digits", Request("1234567890 1", "/a.tex")},
      {"no column", Request("12", "/a.tex")},
      {"two blanks", Request("12  1", "/a.tex")},
      {"a third number", Request("12 1 1", "/a.tex")},
      {"empty header", Request("", "/a.tex")},
      {"a header without end", "velkrum-goto 12 1 " + std::string(40, '1')},
      {"another verb", Request("12 1", "/a.tex").replace(8, 4, "open")},
      {"another program", "GET / HTTP/1.0\r\n\r\n"},
      {"a relative name", Request("12 1", "chapters/intro.tex")},
      {"no name", Request("12 1", "")},
      {"bytes after the name", Request("12 1", "/a.tex") + "x"},
      {"a name too long", Request("12 1", "/" + std::string(kMaxRequestName, 'x'))},
      {"too long without its end", Request("12 1", "/" + std::string(kMaxRequestBytes, 'x'))},
  };
  for (const auto& c : cases) {
    const RequestParse parse = ParseGoToRequest(c.bytes);
    EXPECT_EQ(parse.status, Status::Refused) << c.title;
    EXPECT_NE(std::string(parse.problem), "") << c.title;
  }
}

TEST(GoToRequest, AnswersSayWhetherItWasTaken) {
  // An empty problem means the request was taken; a refusal's text must come back unchanged,
  // without its framing.
  EXPECT_EQ(AnswerProblem(kAnswerOk), "");
  EXPECT_EQ(AnswerProblem(RefusalAnswer("the name is too long")), "the name is too long");
  EXPECT_EQ(AnswerProblem("ok"), "ok");  // without its line end it is no answer
  EXPECT_EQ(AnswerProblem("\n"), "no answer");
}

// Zero doubles as the failure value, which works because lines and columns count from 1. The limit
// is on digits, not on what fits: 1234567890 would fit in 32 bits and is still refused.
TEST(PlaceNumber, IsOneToNineDigitsNotZero) {
  const struct {
    const char* text;
    uint32_t value;
  } cases[] = {
      {"1", 1}, {"42", 42}, {"042", 42}, {"999999999", 999999999}, {"0", 0},  {"000", 0},
      {"", 0},  {"-1", 0},  {"+1", 0},   {"1234567890", 0},        {"4x", 0}, {" 4", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePlaceNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(InstanceName, IsReadBackAndRefusesOtherNames) {
  // The start time has leading zeros and the last number its top bit set, so lost padding or a
  // signed conversion would show up in the comparison.
  const InstanceTag tag{0x00066439e4138319ull, 19031, {0x26567b15u, 0xa0000001u}};
  const std::string name = InstanceName(tag);
  const std::optional<InstanceTag> back = ParseInstanceName(name);
  ASSERT_TRUE(back.has_value()) << name;
  EXPECT_EQ(back->startMicros, tag.startMicros);
  EXPECT_EQ(back->pid, tag.pid);
  EXPECT_EQ(back->place.session, tag.place.session);
  EXPECT_EQ(back->place.display, tag.place.display);
  // Near misses of a valid name: a field missing, one too many, capital hex digits, an empty pid,
  // a pid with a leading zero and one beyond 32 bits. An instance thus has a single accepted
  // spelling.
  for (const char* other :
       {"", ".", "..", "00066439e4138319-19031-26567b15",
        "00066439e4138319-19031-26567b15-00000000-1", "00066439E4138319-19031-26567b15-00000000",
        "00066439e4138319--26567b15-00000000", "00066439e4138319-019031-26567b15-00000000",
        "00066439e4138319-99999999999-26567b15-00000000", "notes.txt"}) {
    EXPECT_FALSE(ParseInstanceName(other).has_value()) << other;
  }
}

// FakeEnvironment receives nothing but a variable's name, so the values to return are left here
// for it.
const char* g_tmux = nullptr;
const char* g_sty = nullptr;
const char* g_display = nullptr;
const char* FakeEnvironment(const char* name) {
  // Copied into a string so that == compares the text and not the pointers.
  const std::string variable = name;
  if (variable == "TMUX") return g_tmux;
  if (variable == "STY") return g_sty;
  if (variable == "DISPLAY") return g_display;
  return nullptr;
}

// Sets all three variables on every call, so nothing remains from the call before. Null stands for
// an unset variable, "" for one that is set but empty.
InstancePlace PlaceOf(const char* tmux, const char* sty, const char* display) {
  g_tmux = tmux;
  g_sty = sty;
  g_display = display;
  return PlaceFromEnvironment(FakeEnvironment);
}

TEST(InstancePlace, TellsSessionsAndDisplaysApart) {
  const InstancePlace none = PlaceOf(nullptr, nullptr, nullptr);
  EXPECT_EQ(none.session, 0u);
  EXPECT_EQ(none.display, 0u);
  EXPECT_EQ(PlaceOf("", "", "").session, 0u);  // set but empty says nothing
  const InstancePlace tmux = PlaceOf("/tmp/tmux-1000/default,812,0", "4242.pts-1.box", ":0");
  EXPECT_NE(tmux.session, 0u);
  EXPECT_NE(tmux.session, PlaceOf("/tmp/tmux-1000/default,812,1", nullptr, ":0").session);
  // tmux wins over a screen inside it or around it; a screen alone counts.
  EXPECT_EQ(tmux.session, PlaceOf("/tmp/tmux-1000/default,812,0", nullptr, nullptr).session);
  const InstancePlace screen = PlaceOf(nullptr, "4242.pts-1.box", nullptr);
  EXPECT_NE(screen.session, 0u);
  EXPECT_NE(screen.session, tmux.session);
  EXPECT_NE(PlaceOf(nullptr, nullptr, ":0").display, PlaceOf(nullptr, nullptr, ":1").display);
  // The display's value does not depend on the session: the same ":0" gives the same number inside
  // tmux and outside.
  EXPECT_EQ(tmux.display, PlaceOf(nullptr, nullptr, ":0").display);
}

TEST(ChoiceOrder, SessionThenDisplayThenTheNewest) {
  constexpr uint32_t kSession = 0x11, kOtherSession = 0x22, kDisplay = 0x33, kOtherDisplay = 0x44;
  const InstanceTag old{100, 1, {kSession, kDisplay}};
  const InstanceTag newer{200, 2, {kOtherSession, kDisplay}};
  const InstanceTag newest{300, 3, {kOtherSession, kOtherDisplay}};
  const InstanceTag twin{
      300, 4, {kOtherSession, kOtherDisplay}};  // started in the same microsecond
  // In the first case pid 1 leads by its session although it is the oldest. Pids 3 and 4 follow by
  // their display; both started at 300, so the higher pid goes first, and pid 2, sharing neither,
  // comes last.
  const struct {
    const char* title;
    InstancePlace caller;
    std::vector<uint32_t> order;  // pids
  } cases[] = {
      {"its own session, though older", {kSession, kOtherDisplay}, {1, 4, 3, 2}},
      {"its display, no session", {0, kDisplay}, {2, 1, 4, 3}},
      {"a session of none of them: its display", {0x55, kDisplay}, {2, 1, 4, 3}},
      {"nothing in common: the newest", {0x55, 0x66}, {4, 3, 2, 1}},
      {"a caller without place", {0, 0}, {4, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> pids;
    // The tags go in ordered neither by age nor by pid, and no case expects this order back, so a
    // function that sorted nothing would fail.
    for (const InstanceTag& tag : ChoiceOrder({old, newest, newer, twin}, c.caller)) {
      pids.push_back(tag.pid);
    }
    EXPECT_EQ(pids, c.order) << c.title;
  }
}

}  // namespace
}  // namespace host
