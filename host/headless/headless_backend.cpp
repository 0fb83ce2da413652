#include "host/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "host/cp437.h"
#include "host/keystrokes.h"

namespace host {
namespace {

// A program that keeps waiting this long after its script ran out will never
// finish: about fifteen hours of virtual time.
constexpr uint32_t kIdleLimitTicks = 1'000'000;

constexpr uint16_t kEnterKeystroke = 0x1C0D;
constexpr uint16_t kTabKeystroke = 0x0F09;

// Decodes one UTF-8 character at `i`, advancing it; invalid bytes come out
// as themselves so a test sees them refused rather than silently lost.
char32_t NextUtf8(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return lead;
  }
  char32_t c = lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) c = c << 6 | (byte(i + k) & 0x3F);
  i += extra + 1;
  return c;
}

}  // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(Options options) : options_(options) {
  shown_.mode = options_.colour ? 3 : 7;
  shown_.Resize(options_.rows, options_.columns);
}

ScreenGeometry HeadlessBackend::Geometry() {
  ScreenGeometry g;
  g.usable = options_.usable;
  if (!g.usable) g.problem = "needs a terminal of at least 80 columns and 25 rows";
  g.rows = options_.rows;
  g.columns = options_.columns;
  g.colour = options_.colour;
  g.mouse = options_.mouse;
  return g;
}

void HeadlessBackend::Key(uint16_t keystroke) {
  scriptTime_ = std::max(scriptTime_, now_);
  script_.push_back({scriptTime_, InputEvent::MakeKey(keystroke)});
}

void HeadlessBackend::Text(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextUtf8(text, i);
    if (c == '\n') {
      Key(kEnterKeystroke);
    } else if (c == '\t') {
      Key(kTabKeystroke);
    } else if (c < 0x80) {
      Key(BiosKeystrokeForChar(static_cast<char>(c), 0));
    } else if (const int byte = UnicodeToCp437(c); byte >= 0) {
      Key(static_cast<uint16_t>(byte));
    } else {
      InputEvent refused;
      refused.kind = InputEvent::Kind::Refused;
      scriptTime_ = std::max(scriptTime_, now_);
      script_.push_back({scriptTime_, refused});
    }
  }
}

void HeadlessBackend::Mouse(uint8_t buttons, uint8_t column, uint8_t row) {
  scriptTime_ = std::max(scriptTime_, now_);
  script_.push_back({scriptTime_, InputEvent::MakeMouse(buttons, column, row)});
}

void HeadlessBackend::Wait(uint32_t ticks) { scriptTime_ = std::max(scriptTime_, now_) + ticks; }

void HeadlessBackend::OnScriptExhausted(std::function<void(HeadlessBackend&)> handler) {
  exhausted_ = std::move(handler);
}

void HeadlessBackend::Present(const VideoState& video) {
  shown_ = video;
  ++presents_;
}

void HeadlessBackend::Collect(std::vector<InputEvent>& out, uint32_t timeoutTicks) {
  if (script_.empty() && timeoutTicks > 0) {
    if (exhausted_) exhausted_(*this);
    if (script_.empty()) {
      idleWithoutScript_ += timeoutTicks;
      if (idleWithoutScript_ > kIdleLimitTicks) {
        std::fprintf(stderr, "headless backend: the program waits for input after its script ended\n");
        std::abort();
      }
      now_ += timeoutTicks;
      return;
    }
  }
  idleWithoutScript_ = 0;
  if (!script_.empty() && script_.front().due > now_ && timeoutTicks > 0) {
    now_ = std::min(now_ + timeoutTicks, script_.front().due);
  }
  while (!script_.empty() && script_.front().due <= now_) {
    out.push_back(script_.front().event);
    script_.pop_front();
  }
}

std::string HeadlessBackend::RowText(int row) const {
  std::string text;
  for (int column = 0; column < shown_.columns; ++column) {
    AppendUtf8(text, Cp437ToUnicode(CellChar(shown_.At(row, column))));
  }
  return text;
}

std::string HeadlessBackend::ScreenText() const {
  std::string text;
  for (int row = 0; row < shown_.rows; ++row) {
    if (row > 0) text += '\n';
    text += RowText(row);
  }
  return text;
}

uint8_t HeadlessBackend::AttributeAt(int row, int column) const {
  return CellAttr(shown_.At(row, column));
}

uint8_t HeadlessBackend::CharAt(int row, int column) const {
  return CellChar(shown_.At(row, column));
}

}  // namespace host
