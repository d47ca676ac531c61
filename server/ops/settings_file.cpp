// The configuration file: TOML (toml++) or JSON (nlohmann), flattened to option names. Kept apart
// from the option table because toml++ is slow to compile.

#include <fstream>
#include <sstream>

#include <toml++/toml.h>
#include <nlohmann/json.hpp>

#include "server/ops/options.hpp"

namespace vandrel::server {
namespace {

using Settings = std::map<std::string, std::string>;

// A top-level key keeps its own name, while "port" inside "server" becomes "server-port"; each
// deeper level adds another dash.
std::string joined(const std::string& prefix, const std::string& key) {
  return prefix.empty() ? key : prefix + "-" + key;
}

std::optional<std::string> scalarText(const toml::node& node) {
  if (auto v = node.value<std::string>()) return *v;
  if (node.is_boolean()) return *node.value<bool>() ? "true" : "false";
  // Integers must be tested before value<double>(), which accepts them too: the stream would print
  // 10000000 as 1e+07, while to_string keeps the digits.
  if (node.is_integer()) return std::to_string(*node.value<std::int64_t>());
  if (auto v = node.value<double>()) {
    std::ostringstream out;
    out << *v;
    return out.str();
  }
  return std::nullopt;
}

// Returns nothing on success, else the error text; out may then already hold the keys read before
// it. A top-level a-b and a b inside [a] share one entry, and the one visited later wins.
std::optional<std::string> flattenToml(const toml::table& table, const std::string& prefix, Settings& out) {
  for (const auto& [key, node] : table) {
    std::string name = joined(prefix, std::string(key.str()));
    if (const auto* inner = node.as_table()) {
      if (auto error = flattenToml(*inner, name, out)) return error;
    } else if (const auto* array = node.as_array()) {
      std::string list;
      for (const auto& item : *array) {
        auto text = scalarText(item);
        if (!text) return name + ": a list of plain values";
        list += (list.empty() ? "" : ",") + *text;
      }
      // [1, 2] is stored as "1,2"; an empty list is still stored, as an empty text.
      out[name] = list;
    } else if (auto text = scalarText(node)) {
      out[name] = *text;
    } else {
      return name + ": not a text, number or true/false";
    }
  }
  return std::nullopt;
}

std::optional<std::string> flattenJson(const nlohmann::json& object, const std::string& prefix,
                                       Settings& out) {
  for (const auto& [key, value] : object.items()) {
    std::string name = joined(prefix, key);
    if (value.is_object()) {
      if (auto error = flattenJson(value, name, out)) return error;
    } else if (value.is_array()) {
      std::string list;
      for (const auto& item : value) {
        if (item.is_structured()) return name + ": a list of plain values";
        if (!list.empty()) list += ',';
        // dump() would put quotes round a text, so strings are taken raw; 5 and true dump as they
        // stand.
        list += item.is_string() ? item.get<std::string>() : item.dump();
      }
      out[name] = list;
    } else if (value.is_string()) {
      out[name] = value.get<std::string>();
    } else if (value.is_null()) {
      return name + ": null is not a value";
    } else {
      out[name] = value.dump();
    }
  }
  return std::nullopt;
}

}  // namespace

std::variant<Settings, std::string> readSettingsFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "cannot read the configuration file " + path;
  std::stringstream text;
  text << in.rdbuf();
  Settings out;
  // The length test keeps substr from starting before the path's beginning. The match is
  // case-sensitive, and a path with another ending is read as TOML.
  if (path.size() >= 5 && path.substr(path.size() - 5) == ".json") {
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // refuses together with arrays and bare scalars.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return path + ": not a JSON object";
    if (auto error = flattenJson(json, "", out)) return path + ": " + *error;
    return out;
  }
  // toml++ throws on a syntax error; its position goes into the message, as in path:3:7.
  try {
    auto table = toml::parse(text.str(), path);
    if (auto error = flattenToml(table, "", out)) return path + ": " + *error;
  } catch (const toml::parse_error& e) {
    const auto& where = e.source().begin;
    return path + ":" + std::to_string(where.line) + ":" + std::to_string(where.column) + ": " +
           std::string(e.description());
  }
  return out;
}

}  // namespace vandrel::server
