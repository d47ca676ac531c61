#include "base/redact.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace vandrel::base {
namespace {

// The cast matters: tolower is undefined for a negative char other than EOF.
char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only the text is folded, so `word` must already be in lower case.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[at + i]) != word[i]) return false;
  return true;
}

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool isSpace(char c) {
  return c == ' ' || c == '\t';
}

// The sensitive names, and whether an unquoted value of theirs runs on past blanks
// ("Authorization: Bearer abc" is one value). Phone numbers and codes (phone, gift and invite
// codes) are personal or spendable too; their names must start a word ("phone_number" but not
// "LoadLevelNumber"), and a code only counts as text of more than three characters, so that
// an answer's status code ("code": 200) stays readable.
struct SecretName {
  std::string_view word;
  bool valueMayHoldBlanks;
  bool wordStart = false;
  bool longTextOnly = false;
};
constexpr std::array kSecretNames{SecretName{"authorization", true}, SecretName{"token", false},
                                  SecretName{"number", false, true}, SecretName{"code", false, true, true}};

// When a name that holds `word` ends at `nameEnd` and is followed by a separator and a value,
// returns where the value starts and ends; otherwise npos.
std::pair<std::size_t, std::size_t> findValue(std::string_view t, std::size_t nameEnd, bool mayHoldBlanks) {
  constexpr auto none = std::pair{std::string_view::npos, std::string_view::npos};
  std::size_t i = nameEnd;
  while (i < t.size() && isNameChar(t[i])) ++i;  // "token_type", "tokens"
  // The closing quote of the name: plain or escaped inside an enclosing JSON string.
  if (t.substr(i, 2) == "\\\"")
    i += 2;
  else if (i < t.size() && (t[i] == '"' || t[i] == '\''))
    ++i;
  while (i < t.size() && isSpace(t[i])) ++i;
  // Without ':' or '=' the word is ordinary prose, as in "token expired", and stays.
  if (i >= t.size() || (t[i] != ':' && t[i] != '=')) return none;
  ++i;
  while (i < t.size() && isSpace(t[i])) ++i;
  if (i >= t.size()) return none;

  if (t.substr(i, 2) == "\\\"") {
    // Inside an enclosing JSON string the value ends at the next escaped quote; if there is none,
    // it runs to the end of the text.
    std::size_t start = i + 2;
    std::size_t end = t.find("\\\"", start);
    return {start, end == std::string_view::npos ? t.size() : end};
  }
  if (t[i] == '"' || t[i] == '\'') {
    char quote = t[i];
    std::size_t start = i + 1, end = start;
    while (end < t.size() && t[end] != quote) end += (t[end] == '\\' && end + 1 < t.size()) ? 2 : 1;
    return {start, std::min(end, t.size())};
  }
  if (t.substr(i, 4) == "null" || t.substr(i, 4) == "true" || t.substr(i, 5) == "false") return none;
  std::size_t end = i;
  // The comma and '}' end a bare value where describeRequestForLog ends a header, so the headers
  // after it stay readable.
  auto stops = [&](char c) {
    if (c == '\n' || c == '\r' || c == '&' || c == ',' || c == ';' || c == '}' || c == '"' || c == '\'')
      return true;
    return !mayHoldBlanks && isSpace(c);
  };
  while (end < t.size() && !stops(t[end])) ++end;
  while (end > i && isSpace(t[end - 1])) --end;
  return end > i ? std::pair{i, end} : none;
}

}  // namespace

std::string redactSecrets(std::string_view t) {
  std::string out;
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    bool replaced = false;
    for (const SecretName& name : kSecretNames) {
      if (!startsWithNoCase(t, i, name.word)) continue;
      if (name.wordStart && i > 0 && std::isalnum(static_cast<unsigned char>(t[i - 1]))) continue;
      auto [start, end] = findValue(t, i + name.word.size(), name.valueMayHoldBlanks);
      if (start == std::string_view::npos) continue;
      if (name.longTextOnly) {
        bool quoted = start > 0 && (t[start - 1] == '"' || t[start - 1] == '\'');
        if (!quoted || end - start <= 3) continue;
      }
      out.append(t.substr(copied, start - copied));
      out.append(kRedacted);
      copied = i = end;
      replaced = true;
      break;
    }
    if (replaced) continue;
    // A bearer credential in any other shape (a curl trace, a message).
    if (startsWithNoCase(t, i, "bearer ") && (i == 0 || !isNameChar(t[i - 1]))) {
      std::size_t start = i + 7;
      while (start < t.size() && isSpace(t[start])) ++start;
      std::size_t end = start;
      while (end < t.size() && !isSpace(t[end]) && t[end] != '"' && t[end] != '\'' && t[end] != '\\' &&
             t[end] != '\n' && t[end] != ',')
        ++end;
      if (end > start && t.substr(start, end - start) != kRedacted) {
        out.append(t.substr(copied, start - copied));
        out.append(kRedacted);
        copied = i = end;
        continue;
      }
    }
    ++i;
  }
  if (copied == 0) return std::string(t);
  out.append(t.substr(copied));
  return out;
}

std::string describeRequestForLog(std::string_view method, std::string_view url,
                                  const std::map<std::string, std::string>& headers, std::string_view body) {
  // Header names and values are joined before the redaction because the scan recognises a value by
  // the name in front of it; a value passed alone could be missed.
  std::string line(method);
  line += ' ';
  line += url;
  line += " headers={";
  bool first = true;
  for (const auto& [name, value] : headers) {
    if (!first) line += ", ";
    first = false;
    line += name;
    line += ": ";
    line += value;
  }
  line += '}';
  if (!body.empty()) {
    line += " body=";
    line += body;
  }
  return redactSecrets(line);
}

std::string describeResponseForLog(long status, std::string_view url, std::string_view body) {
  std::string line = std::to_string(status);
  line += " from ";
  line += url;
  line += ": ";
  line += body;
  return redactSecrets(line);
}

}  // namespace vandrel::base
