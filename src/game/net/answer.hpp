#pragma once
// Reading a server answer as the handlers do: the body parsed into the handler's own document,
// its "code" by text form, and members read by their text form (a number's digits, a string
// itself, a boolean "True" / "False"). Anything missing or of the wrong form is a failure value,
// which sends the handler to its failure branch.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "platform/net/http_client.hpp"

namespace vandrel::game::net {

struct Answer {
  nlohmann::json document;
  std::string code;  // the text form of "code"
  long status = 0;   // the HTTP status
  bool is(std::string_view c) const { return code == c; }
};

// Fails when no answer came, the body is not JSON, or it has no usable "code".
Result<Answer> readAnswer(const platform::HttpResponse& response);

// The member at a path of object keys and array indices ("data", 0, "token"); fails naming the
// path when any step is missing.
struct Step {
  Step(const char* name) : key(name) {}  // NOLINT(google-explicit-constructor)
  Step(int at) : index(at) {}            // NOLINT(google-explicit-constructor)
  const char* key = nullptr;
  int index = 0;
};
Result<const nlohmann::json*> member(const nlohmann::json& document, std::initializer_list<Step> path);

// The text form of a value; null and containers have none.
Result<std::string> textForm(const nlohmann::json& value);
Result<std::string> textAt(const nlohmann::json& document, std::initializer_list<Step> path);
// A whole number of the given signed width, from a JSON integer or a text holding one.
Result<std::int64_t> integerAt(const nlohmann::json& document, std::initializer_list<Step> path,
                               int bits = 32);

}  // namespace vandrel::game::net
