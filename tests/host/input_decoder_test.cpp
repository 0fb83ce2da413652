/*
 * Feeds the decoder the bytes terminals send and compares the resulting events, written as short
 * texts, with tables. Time is a number of milliseconds handed to Feed and Advance, so timeouts are
 * tested without waiting. Most tests go through ExpectRows, which decodes a whole string at once
 * and then lets the timeouts pass. Tests of split input and of timing drive a decoder step by
 * step. A key is written as four hex digits, scan code first and character second: "1E61" is the A
 * key giving 'a'.
 */
#include "host/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/code_points.h"
#include "host/terminal/control_sequence.h"

namespace host {
namespace {

using namespace std::string_literals;

// Long enough for every timeout any test configures.
constexpr uint64_t kLater = 10'000;

// Turns an event into the notation of the tables. An event kind needs its case in the switch,
// because text holds nothing until one of them has filled it.
std::string Describe(const InputEvent& e) {
  char text[48];
  switch (e.kind) {
    case InputEvent::Kind::Key:
      // A character the code page lacks by its code point: its key depends
      // on the characters met before.
      if (const char16_t extended = ExtendedCharOfKey(e.key); extended != 0) {
        // Four digits are the minimum: the euro sign gives U+20AC and a character beyond 0xFFFF
        // gives five, as in U+1F600.
        std::snprintf(text, sizeof text, "U+%04X%s",
                      static_cast<unsigned>(CodePointOfExtended(extended)),
                      e.pasted ? " pasted" : "");
      } else {
        std::snprintf(text, sizeof text, "%04X%s", e.key, e.pasted ? " pasted" : "");
      }
      break;
    case InputEvent::Kind::Mouse:
      std::snprintf(text, sizeof text, "mouse %u at %u,%u", e.buttons, e.column, e.row);
      break;
    case InputEvent::Kind::Wheel:
      std::snprintf(text, sizeof text, "wheel %d at %u,%u", e.notches, e.column, e.row);
      break;
    case InputEvent::Kind::Refused:
      std::snprintf(text, sizeof text, "refused%s", e.pasted ? " pasted" : "");
      break;
    case InputEvent::Kind::Focus:
      std::snprintf(text, sizeof text, "focus %u", e.value);
      break;
    case InputEvent::Kind::ModeReport:
      std::snprintf(text, sizeof text, "mode %u=%u", e.mode, e.value);
      break;
    case InputEvent::Kind::DeviceAttributes:
      std::snprintf(text, sizeof text, "attributes");
      break;
  }
  return text;
}

// Takes the waiting events out of the decoder, so a second call shows just what has been added
// since. No events give an empty string.
std::string Drain(InputDecoder& decoder) {
  std::string events;
  InputEvent e;
  while (decoder.Next(e)) events += (events.empty() ? "" : ", ") + Describe(e);
  return events;
}

// Everything `bytes` decode to when they arrive at once and the line then
// stays quiet.
std::string Decoded(std::string_view bytes, DecoderConfig config = {}) {
  InputDecoder decoder(std::move(config));
  decoder.Feed(bytes, 0);
  // Input that could still go on, such as a lone ESC, is settled here; without this step it would
  // give no event.
  decoder.Advance(kLater);
  return Drain(decoder);
}

// The same, with every byte in a Feed call of its own, 1 ms apart.
std::string DecodedByteByByte(std::string_view bytes) {
  InputDecoder decoder;
  // The byte's index serves as its arrival time. The gaps of 1 ms stay below the timeouts, so the
  // result should equal that of a single Feed.
  for (size_t i = 0; i < bytes.size(); ++i) decoder.Feed(bytes.substr(i, 1), i);
  // Counts from the end of the input, so the quiet time is long enough for a string of any length.
  decoder.Advance(bytes.size() + kLater);
  return Drain(decoder);
}

std::string Visible(std::string_view bytes) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up are not negative: they would pass for control characters
  // and be printed with extra digits.
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "ESC";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Views, not copies: the bytes must outlive the call that uses the row.
struct KeyRow {
  std::string_view bytes;
  std::string_view events;
};

// Each row gets a new decoder, so held mouse buttons or an open paste do not carry over to the
// next one.
void ExpectRows(const std::vector<KeyRow>& rows, const DecoderConfig& config = {}) {
  for (const KeyRow& row : rows) {
    EXPECT_EQ(Decoded(row.bytes, config), row.events) << Visible(row.bytes);
  }
}

TEST(InputDecoder, XtermKeys) {
  // The number after the semicolon is 1 plus the modifier bits: 2 is Shift, 3 Alt, 5 Ctrl, and 9
  // counts as Alt too. So F1 is 3B00, and with these modifiers 5400, 6800 and 5E00. ESC before a
  // byte is Alt with that key. "\x31" is spelled out because a digit right after "\x1b" would be
  // read as part of the same escape.
  ExpectRows({{"\x1bOP", "3B00"},     {"\x1b[1;2P", "5400"},  {"\x1b[1;5P", "5E00"},
              {"\x1b[1;3P", "6800"},  {"\x1b[1;9P", "6800"},  {"\x1b[1;2S", "5700"},
              {"\x1b[15~", "3F00"},   {"\x1b[21;5~", "6700"}, {"\x1b[23;3~", "8B00"},
              {"\x1b[24;2~", "8800"}, {"\x1b[A", "4800"},     {"\x1bOA", "4800"},
              {"\x1b[1;2A", "4800"},  {"\x1b[1;3A", "9800"},  {"\x1b[1;5D", "7300"},
              {"\x1b[1;6C", "7400"},  {"\x1b[H", "4700"},     {"\x1bOF", "4F00"},
              {"\x1b[1;5H", "7700"},  {"\x1b[1;5F", "7500"},  {"\x1b[5;5~", "8400"},
              {"\x1b[6;5~", "7600"},  {"\x1b[2~", "5200"},    {"\x1b[3;5~", "9300"},
              {"\x1b[3;3~", "A300"},  {"\x1b[Z", "0F00"},     {"\x1bOM", "E00D"},
              {"\x1bO5P", "5E00"},    {"\x1bx", "2D00"},      {"\x1b\x31", "7800"},
              {"\x1b\x7f", "0E00"},   {"\x1b\r", "1C00"},     {"\x1b\t", "A500"},
              {"\x1b\x01", "1E00"}});
}

// tmux with TERM screen or tmux-256color: terminfo forms for plain keys,
// xterm forms for modified ones.
TEST(InputDecoder, TmuxKeys) {
  // Keypad letters are the character plus 0x40: 'p' (0x70) stands for '0' (0x30) and gives 0B30,
  // with the scan code of the digit row. The last row checks that such sequences in one read stay
  // separate keys.
  ExpectRows({{"\x1bOP", "3B00"},
              {"\x1b[1~", "4700"},
              {"\x1b[4~", "4F00"},
              {"\x1b[1;5D", "7300"},
              {"\x1b[1;5C", "7400"},
              {"\x1b[1;3P", "6800"},
              {"\x1b[21;5~", "6700"},
              {"\x1b[5;5~", "8400"},
              {"\x1b[Z", "0F00"},
              {"\x1b[1;3B", "A000"},
              {"\x1b[27;5;13~", "1C0A"},
              {"\x1b\x61", "1E00"},
              // The application keypad (tmux's send-keys KP0 .. KP9, KPPeriod).
              {"\x1bOp", "0B30"},
              {"\x1bOq", "0231"},
              {"\x1bOy", "0A39"},
              {"\x1bOn", "342E"},
              {"\x1bOq\x1bOn\x1bOu", "0231, 342E, 0635"}});
}

TEST(InputDecoder, LinuxConsoleKeys) {
  // F1 to F5 have a second bracket here. The numbers from 25 up are shifted function keys: 25
  // gives 5600, Shift+F3, and 34 gives 5D00, Shift+F10.
  ExpectRows({{"\x1b[[A", "3B00"},
              {"\x1b[[E", "3F00"},
              {"\x1b[17~", "4000"},
              {"\x1b[24~", "8600"},
              {"\x1b[25~", "5600"},
              {"\x1b[34~", "5D00"},
              {"\x1b[1~", "4700"},
              {"\x1b[4~", "4F00"},
              {"\x1b[2~", "5200"},
              {"\x1b[3~", "5300"},
              {"\x1b[5~", "4900"},
              {"\x1b[6~", "5100"},
              {"\x1b[G", "4C00"},
              {"\x1b[D", "4B00"}});
}

TEST(InputDecoder, RxvtKeys) {
  // The last character carries the modifier: '~' none, '^' Ctrl, '$' Shift and '@' both, so 21 is
  // F10 as 4400 and Ctrl+F10 as 6700. Small letters mark modified arrows, and a second ESC in
  // front adds Alt.
  ExpectRows({{"\x1b[11~", "3B00"},   {"\x1b[21~", "4400"},  {"\x1b[11^", "5E00"},
              {"\x1b[21^", "6700"},   {"\x1b[23$", "8700"},  {"\x1b[24^", "8A00"},
              {"\x1b[25^", "6000"},   {"\x1b[7~", "4700"},   {"\x1b[8~", "4F00"},
              {"\x1b[7^", "7700"},    {"\x1b[8^", "7500"},   {"\x1b[5^", "8400"},
              {"\x1b[2^", "9200"},    {"\x1b[2$", "5200"},   {"\x1b[3^", "9300"},
              {"\x1b[2@", "9200"},    {"\x1bOa", "8D00"},    {"\x1bOd", "7300"},
              {"\x1b[a", "4800"},     {"\x1b[c", "4D00"},    {"\x1b\x1b[11~", "6800"},
              {"\x1b\x1b[A", "9800"}, {"\x1b\x1bOd", "9B00"}});
}

// xterm's modifyOtherKeys and the CSI u forms of kitty, foot and wezterm.
TEST(InputDecoder, ModifyOtherKeysAndCsiU) {
  // The number before 'u' is a code point, so 97;5 is Ctrl+A. After a colon follows the kind of
  // event, where 2 is a repeat and counts as a key and 3 is a release and does not. In 228:196;2
  // the second number is the shifted character, giving 8E instead of 84. The final byte decides
  // the meaning: 13u is Enter, 13~ is F3.
  ExpectRows({{"\x1b[27;5;13~", "1C0A"},
              {"\x1b[13;5u", "1C0A"},
              {"\x1b[27;2;9~", "0F00"},
              {"\x1b[9;2u", "0F00"},
              {"\x1b[9;5u", "9400"},
              {"\x1b[127;5u", "0E7F"},
              {"\x1b[27;5;127~", "0E7F"},
              {"\x1b[27;5;8~", "0E7F"},
              {"\x1b[127;3u", "0E00"},
              {"\x1b[97;5u", "1E01"},
              {"\x1b[27;5;97~", "1E01"},
              {"\x1b[97;3u", "1E00"},
              {"\x1b[97;2u", "1E41"},
              {"\x1b[49;2u", "0221"},
              {"\x1b[27u", "011B"},
              {"\x1b[27;3u", "0100"},
              {"\x1b[13u", "1C0D"},
              {"\x1b[57414u", "E00D"},
              {"\x1b[57414;5u", "E00A"},
              {"\x1b[228u", "0084"},
              {"\x1b[228:196;2u", "008E"},
              {"\x1b[97;5:2u", "1E01"},
              {"\x1b[32;5u", "3920"},
              {"\x1b[13~", "3D00"},
              {"\x1b[8364u", "U+20AC"},
              // Releases, keys the PC lacks, modifier keys themselves: nothing.
              {"\x1b[97;5:3u", ""},
              {"\x1b[1;5:3A", ""},
              {"\x1b[49;5u", ""},
              {"\x1b[57441;2u", ""},
              {"\x1b[?1u", ""}});
}

TEST(InputDecoder, ControlBytesAndText) {
  // The "s" suffix on the null byte keeps its length of 1; a plain literal would end before it and
  // make the row empty. The temporary string lives until ExpectRows returns, so the view stays
  // valid. Broken UTF-8 is refused without losing what follows: after "\xc3" the '(' still counts.
  // A sequence cut short is refused once, while the three bytes of an encoded surrogate are
  // refused one by one.
  ExpectRows({{"a", "1E61"},
              {"A", "1E41"},
              {"!", "0221"},
              {" ", "3920"},
              {"\x01", "1E01"},
              {"\x03", "2E03"},
              {"\x11", "1011"},
              {"\x13", "1F13"},
              {"\x1a", "2C1A"},
              {"\t", "0F09"},
              {"\r", "1C0D"},
              {"\n", "240A"},
              {"\0"s, "0300"},
              {"\x1c", "2B1C"},
              {"\x1d", "1B1D"},
              {"\x1e", "071E"},
              {"\x1f", "0C1F"},
              {"ä", "0084"},
              {"ß", "00E1"},
              {"€", "U+20AC"},
              {"\x1bä", ""},
              {"\xff", "refused"},
              {"\xc3(", "refused, 0A28"},
              {"\xc3", "refused"},
              {"\xed\xa0\x80", "refused, refused, refused"},
              {"\xe2\x82", "refused"},
              {"\xf0\x9f\x98\x80", "U+1F600"}});
}

// The byte set as erase is the Backspace key, 0E08, and the other of 0x7F and 0x08 becomes
// Ctrl+Backspace, 0E7F. After ESC it is Alt+Backspace.
TEST(InputDecoder, BackspaceFollowsTheEraseCharacter) {
  DecoderConfig eraseIsDelete;
  eraseIsDelete.erase = 0x7F;
  ExpectRows({{"\x7f", "0E08"}, {"\x08", "0E7F"}}, eraseIsDelete);
  DecoderConfig eraseIsCtrlH;
  eraseIsCtrlH.erase = 0x08;
  ExpectRows({{"\x08", "0E08"}, {"\x7f", "0E7F"}, {"\x1b\x08", "0E00"}}, eraseIsCtrlH);
}

TEST(InputDecoder, LoneEscWaitsForTheTimeout) {
  DecoderConfig config;
  config.escTimeoutMs = 100;
  InputDecoder decoder(config);
  decoder.Feed("\x1b", 1000);
  // At 1099 the ESC has waited 99 ms of its 100, so it is still held back and 1 ms remains. At
  // exactly 1100 it becomes a key, and -1 then says that nothing is waiting.
  decoder.Advance(1099);
  EXPECT_EQ(Drain(decoder), "");
  EXPECT_EQ(decoder.MillisecondsUntilTimeout(1099), 1);
  decoder.Advance(1100);
  EXPECT_EQ(Drain(decoder), "011B");
  EXPECT_EQ(decoder.MillisecondsUntilTimeout(1100), -1);

  // A byte within the timeout still makes it Alt; one after it does not,
  // even when no Advance came between.
  decoder.Feed("\x1b", 2000);
  decoder.Feed("x", 2099);
  EXPECT_EQ(Drain(decoder), "2D00");
  decoder.Feed("\x1b", 3000);
  // Arrives exactly 100 ms after the ESC. Feed must settle the ESC by itself before it looks at
  // the 'x', which gives two keys instead of Alt+X.
  decoder.Feed("x", 3100);
  EXPECT_EQ(Drain(decoder), "011B, 2D78");
}

TEST(InputDecoder, EscapePrefixesThatTimeOut) {
  // A prefix that is also a key combination becomes that key: ESC [ is Alt+[ and ESC O is Alt+O.
  // Once parameters have followed, as in the last row, the rest is dropped and not typed.
  ExpectRows({{"\x1b\x1b", "0100"},
              {"\x1b[", "1A00"},
              {"\x1bO", "1800"},
              {"\x1b[\r", "1A00, 1C0D"},
              {"\x1b[1;5", ""}});
}

// A slow link splits a key's sequence: once it has begun (ESC [, ESC O) the
// rest is waited for longer than a lone ESC waits, so that it is not typed
// as text; a lone ESC keeps its own short wait.
TEST(InputDecoder, BegunSequencesWaitLongerThanALoneEsc) {
  // A piece of input and its arrival time, counted from the start of the case and not from the
  // piece before.
  struct Arrival {
    std::string_view bytes;
    uint64_t atMs;
  };
  struct Case {
    std::vector<Arrival> arrivals;
    std::string_view events;
  };
  // A begun sequence may pause for less than 500 ms, counted from the latest bytes: the row with
  // 0, 400 and 800 still gives one key. At 499 the 'D' completes the sequence, at 500 it is typed
  // as 2044. A lone ESC joins an 'x' after 49 ms, but after 70 ms it has become a key of its own.
  const Case kCases[] = {
      {{{"\x1b[1;", 0}, {"5D", 70}}, "7300"},
      {{{"\x1b[", 0}, {"A", 120}}, "4800"},
      {{{"\x1bO", 0}, {"P", 100}}, "3B00"},
      {{{"\x1b\x1b[", 0}, {"A", 90}}, "9800"},
      {{{"\x1b[<0;10;", 0}, {"5M", 300}}, "mouse 1 at 9,4"},
      {{{"\x1b[1", 0}, {";", 400}, {"5D", 800}}, "7300"},
      // The bound: an unfinished sequence is dropped, what comes later typed.
      {{{"\x1b[1;5", 0}, {"D", 499}}, "7300"},
      {{{"\x1b[1;5", 0}, {"D", 500}}, "2044"},
      {{{"\x1b", 0}, {"x", 49}}, "2D00"},
      {{{"\x1b", 0}, {"[A", 70}}, "011B, 1A5B, 1E41"},
  };
  for (const Case& c : kCases) {
    InputDecoder decoder;
    std::string fed;
    for (const Arrival& arrival : c.arrivals) {
      // Lets the time pass before the bytes are handed over, so timeouts that are due take effect
      // first.
      decoder.Advance(arrival.atMs);
      decoder.Feed(arrival.bytes, arrival.atMs);
      fed += Visible(arrival.bytes) + " at " + std::to_string(arrival.atMs) + "; ";
    }
    decoder.Advance(kLater);
    EXPECT_EQ(Drain(decoder), c.events) << fed;
  }
  InputDecoder decoder;
  decoder.Feed("\x1b[1;", 1000);
  // The wait ends at 1000 + 500, and at 1070 there are 430 ms left.
  EXPECT_EQ(decoder.MillisecondsUntilTimeout(1070), 430);
}

TEST(InputDecoder, SequencesSplitAcrossFeedCalls) {
  const std::string_view sequences[] = {"\x1b[21;5~",
                                        "\x1b[1;5D",
                                        "\x1b\x1b[A",
                                        "\x1b[[A",
                                        "\x1b[13;5u",
                                        "\x1b[<0;10;5M\x1b[<0;10;5m",
                                        "\x1b[200~a\r\n\xc3\xa4\x1b[201~b",
                                        "\x1b[M !!",
                                        "x\xc3\xa4y",
                                        "\x1b[?2026;1$y"};
  for (std::string_view bytes : sequences) {
    const std::string whole = Decoded(bytes);
    // Without this check a sequence that decodes to nothing either way would pass the comparison
    // below.
    EXPECT_NE(whole, "") << Visible(bytes);
    EXPECT_EQ(DecodedByteByByte(bytes), whole) << Visible(bytes);
  }
}

TEST(InputDecoder, SgrMouseKeepsTheButtonsHeld) {
  // Positions count from 1 on the line and from 0 in the event, with 255 as the upper limit:
  // column 300 becomes 255. Held buttons add up as left 1, right 2 and middle 4, so left and right
  // give 3, and releasing left leaves 2. Motion without a button (code 35) clears a button thought
  // to be held. In the old form of the last row 32 is added to the values: 0x2A is 42, column 10,
  // reported as 9.
  ExpectRows(
      {{"\x1b[<0;10;5M", "mouse 1 at 9,4"},
       {"\x1b[<0;10;5M\x1b[<32;12;6M\x1b[<2;12;6M\x1b[<0;13;6m\x1b[<34;14;7M\x1b[<2;14;7m",
        "mouse 1 at 9,4, mouse 1 at 11,5, mouse 3 at 11,5, mouse 2 at 12,5, mouse 2 at 13,6, "
        "mouse 0 at 13,6"},
       {"\x1b[<1;1;1M\x1b[<35;2;1M", "mouse 4 at 0,0, mouse 0 at 1,0"},
       {"\x1b[<16;3;3M", "mouse 1 at 2,2"},
       {"\x1b[<0;1;1M\x1b[<2;1;1M\x1b[<3;1;1m", "mouse 1 at 0,0, mouse 3 at 0,0, mouse 0 at 0,0"},
       {"\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<128;1;1M", "wheel -1 at 0,0, wheel 1 at 0,0"},
       {"\x1b[<0;300;1000M", "mouse 1 at 255,255"},
       {"\x1b[<0;0;0M", "mouse 1 at 0,0"},
       {"\x1b[M\x20\x2a\x25\x1b[M\x23\x2a\x25", "mouse 1 at 9,4, mouse 0 at 9,4"}});
}

// The wheel turns without touching the buttons: a drag goes on across it.
TEST(InputDecoder, WheelReports) {
  // Codes 64 and 65 turn the wheel up (-1) and down (1). Modifier bits are ignored: 69 is 65 + 4
  // and 80 is 64 + 16. Sideways wheels, 66 and 67, and wheel releases give nothing.
  ExpectRows(
      {{"\x1b[<64;10;5M", "wheel -1 at 9,4"},
       {"\x1b[<65;10;5M", "wheel 1 at 9,4"},
       {"\x1b[<69;3;2M\x1b[<80;3;2M", "wheel 1 at 2,1, wheel -1 at 2,1"},
       {"\x1b[<64;10;5m\x1b[<66;1;1M\x1b[<67;1;1M", ""},
       {"\x1b[<0;1;1M\x1b[<65;1;2M\x1b[<32;1;3M", "mouse 1 at 0,0, wheel 1 at 0,1, mouse 1 at 0,2"},
       {"\x1b[M\x60\x2a\x25\x1b[M\x61\x21\x21", "wheel -1 at 9,4, wheel 1 at 0,0"}});
}

TEST(InputDecoder, BracketedPaste) {
  // In a paste CR, LF and the pair CR LF each give one Enter, so "\r\r\n\n" makes three. Tab is
  // kept, while other control characters and a bare ESC are left out. An end marker without a
  // start is ignored.
  ExpectRows({{"\x1b[200~a\r\nb\rc\nd\t\x01\x1b€ä\x1b[201~x",
               "1E61 pasted, 1C0D pasted, 3062 pasted, 1C0D pasted, 2E63 pasted, 1C0D pasted, "
               "2064 pasted, 0F09 pasted, U+20AC pasted, 0084 pasted, 2D78"},
              {"\x1b[200~\r\r\n\n\x1b[201~", "1C0D pasted, 1C0D pasted, 1C0D pasted"},
              {"\x1b[201~a", "1E61"}});

  // CR and LF split across reads are still one Enter, and gaps within the
  // burst longer than the ESC timeout leave the end marker whole.
  InputDecoder decoder;
  decoder.Feed("\x1b[200~a\r", 0);
  decoder.Feed("\nb\x1b[20", 400);
  // Half an end marker is waiting, yet the time left is the 1000 ms of the paste, counted from the
  // feed at 400, and not the shorter one of a begun sequence.
  EXPECT_EQ(decoder.MillisecondsUntilTimeout(400), 1000);
  // 999 ms of silence, one short of the limit, so "1~" still completes the end marker. The ESC
  // after it lies outside the paste and becomes a key on its own timeout.
  decoder.Advance(1399);
  decoder.Feed("1~\x1b", 1399);
  EXPECT_EQ(Drain(decoder), "1E61 pasted, 1C0D pasted, 3062 pasted");
  decoder.Advance(2 * kLater);
  EXPECT_EQ(Drain(decoder), "011B");
}

// A terminal that loses the end marker must not keep every later key as
// pasted text: a second of silence, or a paste past the size limit, ends it.
TEST(InputDecoder, PasteWithoutItsEndEnds) {
  InputDecoder quiet;
  // New bytes renew the second of silence: the feeds are 999 ms apart and all belong to the paste.
  // After the last one at 1998 it ends at 2998, and the next Tab is an ordinary key.
  quiet.Feed("\x1b[200~a\t", 0);
  quiet.Feed("b", 999);
  quiet.Advance(1998);
  quiet.Feed("\t", 1998);
  EXPECT_EQ(Drain(quiet), "1E61 pasted, 0F09 pasted, 3062 pasted, 0F09 pasted");
  quiet.Advance(2998);
  EXPECT_EQ(quiet.MillisecondsUntilTimeout(2998), -1);
  quiet.Feed("\t\x1bx", 2999);
  EXPECT_EQ(Drain(quiet), "0F09, 2D00");

  // Half an end marker left at the silence is ordinary input.
  InputDecoder cut;
  cut.Feed("\x1b[200~a\x1b[20", 0);
  cut.Advance(1000);
  cut.Feed("x", 1001);
  EXPECT_EQ(Drain(cut), "1E61 pasted, 2D78");

  // Bytes read late because the program was busy are no silence: the
  // paste goes on to its end marker.
  InputDecoder busy;
  busy.Feed("\x1b[200~a\r", 0);
  // Five seconds later, but with no Advance in between. The silence ends a paste in Advance and
  // not in Feed, unlike a lone ESC, which Feed settles too.
  busy.Feed("b\r\x1b[201~x", 5000);
  EXPECT_EQ(Drain(busy), "1E61 pasted, 1C0D pasted, 3062 pasted, 1C0D pasted, 2D78");

  DecoderConfig small;
  // The limit counts 'a', 'b' and CR. The 'c' and 'd' after them are ordinary keys, and the end
  // marker that still comes is ignored.
  small.pasteMaxBytes = 3;
  EXPECT_EQ(Decoded("\x1b[200~ab\rcd\x1b[201~", small),
            "1E61 pasted, 3062 pasted, 1C0D pasted, 2E63, 2064");
}

TEST(InputDecoder, TerminalAnswersAndFocus) {
  // A mode report carries the mode's number and its state. Numbers too large for their fields stop
  // at the highest value, 65535 and 255, and do not wrap around.
  ExpectRows({{"\x1b[I", "focus 1"},
              {"\x1b[O", "focus 0"},
              {"\x1b[?2026;2$y", "mode 2026=2"},
              {"\x1b[?1004;1$y\x1b[?64;1;2;6;9;15;18;21;22c", "mode 1004=1, attributes"},
              {"\x1b[?99999999;300$y", "mode 65535=255"}});
}

TEST(InputDecoder, TerminfoKeysAreTheFallback) {
  DecoderConfig config;
  // The second entry contradicts a built-in sequence on purpose: ESC [ A must remain the arrow key
  // 4800 and not become 1111.
  config.terminfoKeys = {{"\x1bOw", 0x4700}, {"\x1b[A", 0x1111}, {"\x1b[[F", 0x4F00}};
  ExpectRows({{"\x1bOw", "4700"}, {"\x1b[A", "4800"}, {"\x1b[[F", "4F00"}}, config);
  // Without the table ESC O w is the keypad's 7, and unknown sequences are swallowed whole, so
  // that no part of them appears as text.
  ExpectRows(
      {{"\x1bOw", "0837"}, {"\x1bOz", ""}, {"\x1b[99~", ""}, {"\x1b[1;5X", ""}, {"\x1b[2A", ""}});
}

// The Linux console's Shift+Tab is ESC TAB (kcbt): its terminfo string wins
// over the ESC-and-a-byte Alt rule, even when it arrives byte by byte; a
// string that stops halfway is Alt with its bytes.
TEST(InputDecoder, TerminfoEscapeStringsBeforeAlt) {
  DecoderConfig linux;
  // The second string is longer, to test one that stops halfway: ESC ! alone becomes 7800, the Alt
  // form of the 1 key, and with a 'y' after it that letter is typed as well.
  linux.terminfoKeys = {{"\x1b\t", 0x0F00}, {"\x1b!z", 0x4400}};
  ExpectRows({{"\x1b\t", "0F00"},
              {"\x1b\tx", "0F00, 2D78"},
              {"\x1b!z", "4400"},
              {"\x1b!", "7800"},
              {"\x1b!y", "7800, 1579"},
              {"\x1bx", "2D00"},
              {"\x1b\x1b", "0100"}},
             linux);
  InputDecoder split(linux);
  split.Feed("\x1b", 0);
  // The ESC has waited 10 ms, so the string can still be completed across two reads.
  split.Feed("\t", 10);
  split.Advance(kLater);
  EXPECT_EQ(Drain(split), "0F00");
  EXPECT_EQ(Decoded("\x1b\t"), "A500") << "without the terminfo string";
}

TEST(InputDecoder, GarbageIsDroppedAndBounded) {
  std::string overlong = "\x1b[";
  for (int i = 0; i < 1000; ++i) overlong += "1;";
  InputDecoder decoder;
  // Pieces of 7 bytes, all at time 0 so that no timeout interferes. What the decoder holds back
  // must stay within a fixed bound even though the sequence runs to some 2000 bytes.
  for (size_t i = 0; i < overlong.size(); i += 7) {
    decoder.Feed(std::string_view(overlong).substr(i, 7), 0);
    ASSERT_LE(decoder.PendingBytes(), ControlSequence::kMaxLength + 8);
  }
  decoder.Feed("Ab", 0);
  EXPECT_EQ(Drain(decoder), "3062") << "the final byte ends the dropped sequence";

  // Left unfinished, an overlong sequence ends with the timeout.
  decoder.Feed(overlong, 100);
  decoder.Advance(100 + kLater);
  decoder.Feed("A", 100 + kLater);
  EXPECT_EQ(Drain(decoder), "1E41");

  // A control byte breaks off a sequence and is then decoded itself, and an ESC starts a new one.
  // In "1$2y" the '$' already ends an rxvt key, so '2' and 'y' are typed. Replies marked with '='
  // or '>' are not taken for device attributes.
  ExpectRows({{"\x1b[1;\x01", "1E01"},
              {"\x1b[1;\x1b[B", "5000"},
              {"\x1b[1$2y", "4700, 0332, 1579"},
              {"\x1b[1;2<5A", ""},
              {"\x1b[=5c\x1b[>0;95;0c", ""}});
}

}  // namespace
}  // namespace host
