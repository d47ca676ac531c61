/*
 * Turns text from requests and libraries into bounded or single-line strings for the log, and
 * picks each request's id. loggedPath() splits the target at slashes, question mark and
 * ampersands, then passes the pieces through tokenShaped() and appendEscaped(). It shares
 * appendEscaped() and cut() with loggedText(), always in that order, because cut() recognises
 * escapes by their percent sign. The one lasting state is the id prefix and counter.
 */
#include "server/ops/request_record.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <random>

namespace vandrel::server {
namespace {

constexpr std::string_view kRedacted = "[redacted]";

bool tokenCharacter(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '+' || c == '=' || c == '/';
}

// Bearer tokens are 64 hex digits; ID tokens and other secrets are long runs of base64. A path of
// ours never has a segment that long and plain: ids are numbers, invite codes 8 letters.
bool tokenShaped(std::string_view segment) {
  std::string lower(segment);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Tested before the length, so a short segment such as "Bearer" is redacted too.
  if (lower.find("bearer") != std::string::npos) return true;
  if (segment.size() < 16) return false;
  return std::all_of(segment.begin(), segment.end(), [](unsigned char c) { return tokenCharacter(c); });
}

void appendEscaped(std::string& out, std::string_view text) {
  for (unsigned char c : text) {
    // A percent sign passes unchanged, so a client's own "%2F" stays readable; a space becomes
    // "%20".
    if (c > 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      // Percent sign, two hex digits and the terminating null.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
}

void cut(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  text.resize(limit);
  // Never end inside an escape.
  auto percent = text.rfind('%');
  // With limit 10, "abcdefgh%0A" is first cut to "abcdefgh%0"; the percent at 8 lacks a digit (8 +
  // 3 > 10), so the result is "abcdefgh...". The dots come on top of the limit.
  if (percent != std::string::npos && percent + 3 > text.size()) text.resize(percent);
  text += "...";
}

}  // namespace

std::string loggedPath(std::string_view target) {
  // Not more than needed: the rest would be cut anyway.
  target = target.substr(0, std::min(target.size(), kLoggedPathBytes * 2));
  auto question = target.find('?');
  std::string_view path = target.substr(0, question);
  std::string out;
  std::size_t start = 0;
  // Equality admits the empty last segment of "/a/" or of an empty path; start then moves past the
  // size and ends the loop.
  while (start <= path.size()) {
    auto slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    auto segment = path.substr(start, slash - start);
    if (tokenShaped(segment))
      out += kRedacted;
    else
      appendEscaped(out, segment);
    if (slash < path.size()) out.push_back('/');
    start = slash + 1;
  }
  if (question != std::string_view::npos) {
    out.push_back('?');
    // "a=1&b" becomes "a=[redacted]&b": names stay unless token-shaped, and even an empty value is
    // replaced.
    std::string_view query = target.substr(question + 1);
    bool first = true;
    while (!query.empty()) {
      auto amp = query.find('&');
      auto pair = query.substr(0, amp);
      auto equals = pair.find('=');
      if (!first) out.push_back('&');
      first = false;
      auto name = pair.substr(0, equals);
      if (tokenShaped(name))
        out += kRedacted;
      else
        appendEscaped(out, name);
      if (equals != std::string_view::npos) {
        out.push_back('=');
        out += kRedacted;
      }
      // Needed before the next step: npos + 1 wraps to 0, which would remove nothing and loop
      // forever.
      if (amp == std::string_view::npos) break;
      query.remove_prefix(amp + 1);
    }
  }
  cut(out, kLoggedPathBytes);
  return out;
}

std::string loggedText(std::string_view text, std::size_t limit) {
  std::string out;
  appendEscaped(out, text.substr(0, std::min(text.size(), limit * 3)));
  cut(out, limit);
  return out;
}

std::string oneLine(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      space = true;
      continue;
    }
    // A break is written only once text follows, so leading and trailing ones vanish: "a\r\n\tb\n"
    // gives "a b".
    if (space && !out.empty()) out.push_back(' ');
    space = false;
    out.push_back(c);
  }
  return out;
}

std::string requestIdFor(const std::string* sent) {
  if (sent && !sent->empty() && sent->size() <= 64 &&
      std::all_of(sent->begin(), sent->end(),
                  [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.'; }))
    return *sent;
  // A random process prefix keeps ids of several processes apart in one collector.
  static const std::uint32_t prefix = std::random_device{}();
  // Atomic, so concurrent requests get different numbers.
  static std::atomic<std::uint64_t> next{1};
  char id[32];
  std::snprintf(id, sizeof id, "%08x-%llx", prefix, static_cast<unsigned long long>(next++));
  return id;
}

}  // namespace vandrel::server
