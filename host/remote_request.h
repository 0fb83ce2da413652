#pragma once
// A request from outside to go to a place in a file ("go to
// /home/ann/thesis/intro.tex, line 12"), as it travels to a running program
// and the answer it gets. The request is one header line and the file's
// host name closed by a NUL byte:
//
//   velkrum-goto LINE COLUMN\n/absolute/host/name\0
//
// LINE and COLUMN count from 1 (decimal, 1 to 9 digits); the name is the
// caller's absolute host path, any bytes but NUL (blanks, UTF-8, even line
// ends), at most kMaxRequestName of them. Nothing may follow the NUL. The
// answer is one line: "ok", or "refused " and why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

struct GoToRequest {
  std::string file;  // absolute host path
  uint32_t line = 1;
  uint32_t column = 1;
};

// PATH_MAX less its terminator: no longer name can be opened anyway.
inline constexpr std::size_t kMaxRequestName = 4095;
// The header's longest form and the name with its NUL.
inline constexpr std::size_t kMaxRequestBytes = 40 + kMaxRequestName + 1;

// A line or column: 1 to 9 decimal digits, not 0. 0 when `digits` is not one.
uint32_t ParsePlaceNumber(std::string_view digits);

std::string FormatGoToRequest(const GoToRequest& request);

struct RequestParse {
  enum class Status : uint8_t {
    Incomplete,  // a well-formed beginning: more bytes may complete it
    Complete,    // `request` holds it
    Refused,     // malformed or too long, whatever may follow: `problem` says how
  };
  Status status = Status::Incomplete;
  GoToRequest request;
  const char* problem = "";
};

// The bytes received so far on one connection, from its first byte.
RequestParse ParseGoToRequest(std::string_view bytes);

inline constexpr std::string_view kAnswerOk = "ok\n";
std::string RefusalAnswer(std::string_view why);
// An answer as received: empty when it is "ok", else its reason (or the
// whole line when it is no answer at all).
std::string AnswerProblem(std::string_view answer);

}  // namespace host
