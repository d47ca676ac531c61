/*
 * Settings are held as one flat map from dotted key to JSON value, and the rule table decides
 * which keys exist and what form each value takes. The loader reads the file and hands its text to
 * the parser, which flattens the tree, lays environment values over it, checks each rule's value
 * and then refuses leftover keys. The first problem ends the parse with a message, so a Settings
 * that comes out of it has a checked value for every rule. Later replacements pass the same
 * conversion and checks, and the typed getters rely on that.
 */
#include "base/settings.hpp"

#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/json_depth.hpp"
#include "base/settings_schema.hpp"
#include "base/utf8.hpp"

namespace vandrel::base {
namespace {

using nlohmann::json;

// Deeper nesting than any settings file needs is refused before anything walks the tree.
constexpr int kMaxDepth = 64;

// Whole text only, invariant form ("12", "-3", "1.5", "2e3"); no blanks, no grouping, and only
// finite numbers (from_chars reads "inf" and "nan" too).
std::optional<double> parseReal(const std::string& t) {
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != t.data() + t.size() || t.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Plain digits are read as an integer first, which keeps all 64 bits exact. "1e5" stops that read
// at the "e", so it goes through parseReal and gives 100000, while "1.5" is refused for its
// fraction. The 9e15 limit lies just below 2^53, up to which a double holds every whole number
// exactly, and it also keeps the cast in range.
std::optional<std::int64_t> parseWhole(const std::string& t) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return v;
  // An exponent form of a whole number ("1e5").
  auto real = parseReal(t);
  if (!real || *real != std::trunc(*real) || std::fabs(*real) > 9e15) return std::nullopt;
  return static_cast<std::int64_t>(*real);
}

// Gives the shortest text that reads back as the same double, so a limit of 0.1 shows as "0.1"
// where std::to_string would give "0.100000".
std::string numberText(double v) {
  char out[32];
  auto [end, ec] = std::to_chars(out, out + sizeof out, v);
  return ec == std::errc() ? std::string(out, end) : std::to_string(v);
}

std::string rangeText(const SettingRule& rule) {
  return "from " + numberText(rule.min) + " to " + numberText(rule.max);
}

bool isWholeNumber(const json& v) {
  if (v.is_number_integer()) return true;
  if (!v.is_number_float()) return false;
  double d = v.get<double>();
  return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= 9e15;
}

// The unsigned test has to come first, because is_number_integer is also true for unsigned values.
// Read as signed, 18446744073709551615 would turn into -1 and could slip into a range it is far
// outside of.
double asDouble(const json& v) {
  if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
  if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
  return v.get<double>();
}

bool isHex(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isLoopbackHttp(std::string_view url) {
  for (std::string_view host : {"http://localhost", "http://127.0.0.1", "http://[::1]"}) {
    if (url.rfind(host, 0) != 0) continue;
    std::string_view rest = url.substr(host.size());
    if (rest.empty() || rest[0] == ':' || rest[0] == '/') return true;
  }
  return false;
}

// Control characters count as blanks here. The casts are needed because the cctype functions are
// undefined for a negative char, which bytes above 0x7F can be.
bool hasNoBlanks(std::string_view s) {
  for (char c : s)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return false;
  return true;
}

// Why `v` does not fit `rule`, or empty when it does.
std::string checkValue(const SettingRule& rule, const json& v) {
  // Points into `v` instead of copying, and is null for anything but a JSON string, so each case
  // below tests it before use.
  auto textOf = [&]() -> const std::string* {
    return v.is_string() ? &v.get_ref<const std::string&>() : nullptr;
  };
  switch (rule.type) {
    case SettingType::Text:
      if (!textOf() || textOf()->empty()) return "needs a non-empty text";
      return {};
    case SettingType::Secret:
      if (!textOf()) return "needs a text (it may be empty)";
      return {};
    case SettingType::Url: {
      const std::string* t = textOf();
      if (t && !rule.choices.empty() && *t == rule.choices) return {};
      if (!t || !hasNoBlanks(*t) || !((t->rfind("https://", 0) == 0 && t->size() > 8) || isLoopbackHttp(*t)))
        return "needs an https:// address (http:// only to this machine)";
      return {};
    }
    case SettingType::Link: {
      const std::string* t = textOf();
      auto colon = t ? t->find(':') : std::string::npos;
      if (!t || colon == std::string::npos || colon == 0 || colon + 1 == t->size() || !hasNoBlanks(*t) ||
          !std::isalpha(static_cast<unsigned char>((*t)[0])))
        return "needs a link of the form scheme:rest";
      return {};
    }
    case SettingType::Integer:
      if (!isWholeNumber(v) || asDouble(v) < rule.min || asDouble(v) > rule.max)
        return "needs a whole number " + rangeText(rule);
      return {};
    case SettingType::Number:
      if (!v.is_number() || !std::isfinite(asDouble(v)) || asDouble(v) < rule.min || asDouble(v) > rule.max)
        return "needs a number " + rangeText(rule);
      return {};
    case SettingType::Flag:
      if (!v.is_boolean()) return "needs true or false";
      return {};
    case SettingType::Choice: {
      const std::string* t = textOf();
      // Bars around both sides make the search match whole choices only: in "|yes|no|" the text
      // "ye" becomes "|ye|" and is not found. A value with a bar of its own is refused first,
      // since "yes|no" would otherwise match across two choices.
      std::string bars = "|" + rule.choices + "|";
      if (!t || t->empty() || t->find('|') != std::string::npos ||
          bars.find("|" + *t + "|") == std::string::npos)
        return "needs one of " + rule.choices;
      return {};
    }
    case SettingType::HexId24: {
      const std::string* t = textOf();
      bool ok = t && t->size() == 24;
      // Starting from `ok` keeps the loop from touching a null or wrongly sized text. isHex takes
      // both cases, so capitals are ruled out separately here; the Uuid case allows them.
      for (std::size_t i = 0; ok && i < t->size(); ++i)
        ok = isHex((*t)[i]) && !std::isupper(static_cast<unsigned char>((*t)[i]));
      return ok ? std::string() : "needs 24 lower-case hexadecimal digits";
    }
    case SettingType::Uuid: {
      const std::string* t = textOf();
      bool ok = t && t->size() == 36;
      for (std::size_t i = 0; ok && i < 36; ++i)
        ok = (i == 8 || i == 13 || i == 18 || i == 23) ? (*t)[i] == '-' : isHex((*t)[i]);
      return ok ? std::string() : "needs a UUID (8-4-4-4-12 hexadecimal digits)";
    }
    case SettingType::Digits7: {
      const std::string* t = textOf();
      bool ok = t && t->size() == 7;
      for (std::size_t i = 0; ok && i < 7; ++i) ok = std::isdigit(static_cast<unsigned char>((*t)[i]));
      return ok ? std::string() : "needs 7 decimal digits";
    }
    case SettingType::TextList:
      if (!v.is_array() || v.empty()) return "needs a list of texts";
      for (const json& item : v)
        if (!item.is_string() || item.get_ref<const std::string&>().empty())
          return "needs a list of non-empty texts";
      return {};
  }
  return "has an unknown type";
}

// A value given as text (environment, --set style overrides), in the setting's own form.
std::optional<json> fromText(const SettingRule& rule, const std::string& text) {
  // Only Integer, Number and Flag can fail to convert. The other types yield a value of the right
  // JSON kind, and its content is left to checkValue, so callers must still run that.
  switch (rule.type) {
    case SettingType::Integer: {
      auto n = parseWhole(text);
      return n ? std::optional<json>(*n) : std::nullopt;
    }
    case SettingType::Number: {
      auto n = parseReal(text);
      return n ? std::optional<json>(*n) : std::nullopt;
    }
    case SettingType::Flag:
      if (text == "true") return json(true);
      if (text == "false") return json(false);
      return std::nullopt;
    case SettingType::TextList: {
      json list = json::array();
      // "a,b" gives two items, and blanks around commas stay part of the items. An empty text
      // gives an empty list and "a,,b" an empty item, both of which checkValue then refuses.
      std::stringstream in(validUtf8(text));
      std::string item;
      while (std::getline(in, item, ',')) list.push_back(item);
      return list;
    }
    default:
      return json(validUtf8(text));
  }
}

// A whole number given as 2e3 is kept as the integer it is.
void keepWhole(const SettingRule& rule, json& v) {
  // Run this only after checkValue has passed: its range test is what makes the cast from double
  // well defined. 2e3 becomes 2000; a Number setting keeps the form it was given.
  if (rule.type == SettingType::Integer && v.is_number_float())
    v = static_cast<std::int64_t>(v.get<double>());
}

// Turns {"app": {"version": "1.0"}} into the key "app.version". Descent stops at a key that has a
// rule, so an object put where a value belongs is stored whole and reported as the wrong form, not
// as unknown children. Arrays are stored whole too. An empty object leaves no entry, and if two
// spellings lead to one key, the one visited later wins.
void flatten(const json& node, const std::string& prefix, std::map<std::string, json, std::less<>>& out) {
  if (node.is_object() && (prefix.empty() || !findSettingRule(prefix))) {
    for (const auto& [name, child] : node.items())
      flatten(child, prefix.empty() ? name : prefix + "." + name, out);
    return;
  }
  out[prefix] = node;
}

// Text for error messages, which may reach the log, so a secret is never quoted. Longer values are
// cut to 77 bytes plus "...", 80 in all, and the replace handler keeps dump from throwing on
// malformed UTF-8.
std::string describe(const SettingRule& rule, const json& v) {
  if (rule.type == SettingType::Secret) return "(secret)";
  std::string d = v.dump(-1, ' ', false, json::error_handler_t::replace);
  return d.size() > 80 ? d.substr(0, 77) + "..." : d;
}

}  // namespace

EnvLookup processEnvironment() {
  // An unset variable gives nullopt, but one set to nothing gives an empty text, which counts as
  // an override.
  return [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
}

// Underscores in a key stay as they are, so two keys that differ only in "." against "_" would
// share one variable. Keep that in mind when adding keys to the table.
std::string Settings::environmentName(std::string_view key) {
  std::string name = "VANDREL_SETTING_";
  for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

Result<Settings> Settings::load(const std::filesystem::path& file, const EnvLookup& env) {
  std::ifstream in(file);
  if (!in) return fail("cannot read the settings file " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parse(text.str(), file.string(), env);
  // Made absolute now, so a later change of working directory does not move it. Settings built by
  // parse or placeholders alone have an empty folder.
  if (parsed) parsed->folder_ = std::filesystem::absolute(file).parent_path();
  return parsed;
}

Result<Settings> Settings::parse(std::string_view text, const std::string& file, const EnvLookup& env) {
  const std::string origin = validUtf8(file);
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object())
    return fail("the settings file " + origin + " is not a JSON object (check its syntax)");
  // Has to come before flatten, which recurses once per level.
  if (nestedDeeperThan(document, kMaxDepth))
    return fail("the settings file " + origin + " is nested deeper than " + std::to_string(kMaxDepth) +
                " levels");
  Settings s;
  flatten(document, "", s.values_);
  for (const SettingRule& rule : settingRules()) {
    std::string variable = environmentName(rule.key);
    // An empty EnvLookup is allowed and means no overrides. The environment is applied before the
    // lookup below, so a variable can also supply a key that the file lacks.
    std::optional<std::string> fromEnv = env ? env(variable) : std::nullopt;
    if (fromEnv) {
      std::optional<json> v = fromText(rule, *fromEnv);
      // A JSON null fails the check of every type that can fail to convert, so it serves to fetch
      // that type's "needs ..." wording.
      if (!v) return fail("setting " + rule.key + " (from " + variable + ") " + checkValue(rule, json()));
      s.values_[rule.key] = *v;
      s.overridden_.push_back(rule.key);
    }
    auto it = s.values_.find(rule.key);
    if (it == s.values_.end()) return fail("setting " + rule.key + " is missing from " + origin);
    std::string problem = checkValue(rule, it->second);
    if (!problem.empty())
      return fail("setting " + rule.key + " " + problem + ", got " + describe(rule, it->second) +
                  (fromEnv ? " (from " + variable + ")" : " in " + origin));
    keepWhole(rule, it->second);
  }
  // Every rule has its value by now, so what is left without a rule is an extra key. A misspelt
  // key whose proper name is absent is therefore reported as missing first.
  for (auto it = s.values_.begin(); it != s.values_.end();) {
    if (findSettingRule(it->first)) {
      ++it;
    } else {
      return fail("the settings file " + origin + " has an unknown setting " + it->first +
                  " (a misspelt key?)");
    }
  }
  return s;
}

Settings Settings::placeholders() {
  Settings s;
  for (const SettingRule& rule : settingRules()) s.values_[rule.key] = json::parse(rule.placeholder);
  return s;
}

// The value is stored only after every check, so a refused text leaves the old one in place. A
// failed conversion always yields a problem text, which is why `v` can be dereferenced after the
// return. The key is not added to overriddenKeys, which lists environment overrides only.
Result<void> Settings::set(std::string_view key, const std::string& text) {
  const SettingRule* rule = findSettingRule(key);
  if (!rule) return fail("unknown setting " + std::string(key));
  std::optional<json> v = fromText(*rule, text);
  std::string problem = v ? checkValue(*rule, *v) : checkValue(*rule, json());
  if (!problem.empty()) return fail("setting " + rule->key + " " + problem);
  keepWhole(*rule, *v);
  values_[rule->key] = *v;
  return ok();
}

// With asserts compiled out, an unknown key yields a shared null, which makes the typed getters
// return their empty or zero fallback.
const json& Settings::value(std::string_view key) const {
  auto it = values_.find(key);
  assert(it != values_.end() && "a setting missing from the table in settings_schema.cpp");
  static const json none;
  return it == values_.end() ? none : it->second;
}

// The reference points into the stored value, so it must not be kept across a set of the same key
// or beyond the life of this object.
const std::string& Settings::text(std::string_view key) const {
  static const std::string empty;
  const json& v = value(key);
  return v.is_string() ? v.get_ref<const std::string&>() : empty;
}

// On a setting of type Number this drops the fraction: 1.5 reads as 1.
std::int64_t Settings::integer(std::string_view key) const {
  const json& v = value(key);
  return v.is_number() ? v.get<std::int64_t>() : 0;
}

// A Number written as 30 is stored as a JSON integer, so any numeric kind is accepted and
// converted.
double Settings::number(std::string_view key) const {
  const json& v = value(key);
  return v.is_number() ? v.get<double>() : 0.0;
}

bool Settings::flag(std::string_view key) const {
  const json& v = value(key);
  return v.is_boolean() && v.get<bool>();
}

// Returns a copy. The conversion would throw on an item that is not a text, which checkValue rules
// out for loaded and replaced values.
std::vector<std::string> Settings::list(std::string_view key) const {
  const json& v = value(key);
  return v.is_array() ? v.get<std::vector<std::string>>() : std::vector<std::string>{};
}

}  // namespace vandrel::base
