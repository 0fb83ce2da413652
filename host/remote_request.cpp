/*
 * Turns a go-to request into bytes and back, and does the same for the answer line.
 * ParseGoToRequest keeps no state: it takes what has arrived since the first byte and reads it
 * anew, with ParseHeader checking the verb and numbers before the name is looked at. Bad input is
 * refused as soon as it shows, so that a reader need not wait for an end that may not come.
 */
#include "host/remote_request.h"

namespace host {
namespace {

constexpr std::string_view kVerb = "velkrum-goto ";
constexpr std::size_t kMostDigits = 9;  // stays below 2^32 without a check

// The header: "LINE COLUMN\n" after the verb. Refused, or the position of
// the name's first byte with the numbers; Incomplete while no line end came.
struct Header {
  RequestParse::Status status = RequestParse::Status::Incomplete;
  const char* problem = "";
  std::size_t nameStart = 0;
  uint32_t line = 0;
  uint32_t column = 0;
};

Header ParseHeader(std::string_view bytes) {
  Header header;
  // Compares as much of the verb as has arrived: "vel" stays Incomplete, "vex" is refused at once.
  const std::size_t verbSeen = bytes.size() < kVerb.size() ? bytes.size() : kVerb.size();
  if (bytes.substr(0, verbSeen) != kVerb.substr(0, verbSeen)) {
    header.status = RequestParse::Status::Refused;
    header.problem = "not a request";
    return header;
  }
  const std::size_t end = bytes.find('\n', verbSeen);
  const std::string_view numbers = bytes.substr(
      verbSeen, end == std::string_view::npos ? std::string_view::npos : end - verbSeen);
  // Two numbers, one blank, at most nine digits each: anything longer
  // without its line end cannot become a header.
  if (numbers.size() > 2 * kMostDigits + 1) {
    header.status = RequestParse::Status::Refused;
    header.problem = "bad line or column";
    return header;
  }
  if (end == std::string_view::npos) return header;
  const std::size_t blank = numbers.find(' ');
  // A missing blank gives 0 and so a refusal. A second blank falls into the column's digits, where
  // ParsePlaceNumber rejects it.
  header.line = blank == std::string_view::npos ? 0 : ParsePlaceNumber(numbers.substr(0, blank));
  header.column = blank == std::string_view::npos ? 0 : ParsePlaceNumber(numbers.substr(blank + 1));
  if (header.line == 0 || header.column == 0) {
    header.status = RequestParse::Status::Refused;
    header.problem = "bad line or column";
    return header;
  }
  header.status = RequestParse::Status::Complete;
  header.nameStart = end + 1;
  return header;
}

RequestParse Refused(const char* problem) {
  RequestParse parse;
  parse.status = RequestParse::Status::Refused;
  parse.problem = problem;
  return parse;
}

}  // namespace

// Leading zeros pass ("007" is 7), while "0" gives the same 0 as a malformed number.
uint32_t ParsePlaceNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > kMostDigits) return 0;
  uint32_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

// Checks nothing: a relative name, a line of 0 or one of ten digits is written as it is, and
// ParseGoToRequest refuses it.
std::string FormatGoToRequest(const GoToRequest& request) {
  std::string bytes(kVerb);
  bytes += std::to_string(request.line);
  bytes += ' ';
  bytes += std::to_string(request.column);
  bytes += '\n';
  bytes += request.file;
  bytes += '\0';
  return bytes;
}

RequestParse ParseGoToRequest(std::string_view bytes) {
  if (bytes.size() > kMaxRequestBytes) return Refused("too long");
  const Header header = ParseHeader(bytes);
  if (header.status != RequestParse::Status::Complete) {
    RequestParse parse;
    parse.status = header.status;
    parse.problem = header.problem;
    return parse;
  }
  const std::string_view rest = bytes.substr(header.nameStart);
  if (!rest.empty() && rest.front() != '/') return Refused("the name is not absolute");
  const std::size_t nul = rest.find('\0');
  // Without a NUL the name so far is measured, so an endless name is refused before its end comes.
  const std::size_t nameLength = nul == std::string_view::npos ? rest.size() : nul;
  if (nameLength > kMaxRequestName) return Refused("the name is too long");
  // A default RequestParse is Incomplete.
  if (nul == std::string_view::npos) return {};
  if (nul + 1 != rest.size()) return Refused("bytes after the name");
  RequestParse parse;
  parse.status = RequestParse::Status::Complete;
  parse.request = GoToRequest{std::string(rest.substr(0, nul)), header.line, header.column};
  return parse;
}

std::string RefusalAnswer(std::string_view why) {
  std::string answer = "refused ";
  answer += why;
  answer += '\n';
  return answer;
}

// Undoes RefusalAnswer: "refused too long\n" gives "too long".
std::string AnswerProblem(std::string_view answer) {
  if (answer == kAnswerOk) return {};
  if (answer.ends_with('\n')) answer.remove_suffix(1);
  constexpr std::string_view kRefused = "refused ";
  if (answer.starts_with(kRefused)) answer.remove_prefix(kRefused.size());
  // An empty result means success, so an empty answer or a bare "refused " needs words of its own.
  if (answer.empty()) return "no answer";
  return std::string(answer);
}

}  // namespace host
