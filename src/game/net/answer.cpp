/*
 * Turns a raw server response into an Answer and reads values out of its document by path. Each
 * reader passes the first failure on as a value, so a handler checks one result instead of every
 * step on the way.
 */
#include "game/net/answer.hpp"

#include "base/numbers.hpp"
#include "protocol/envelope.hpp"
#include "protocol/progress_document.hpp"

namespace vandrel::game::net {

Result<Answer> readAnswer(const platform::HttpResponse& response) {
  if (!response.answered()) return fail("no answer: " + response.transport);
  Answer a;
  a.status = response.status;
  // With exceptions turned off, a bad body gives a discarded value, which is tested next.
  a.document = nlohmann::json::parse(response.body, nullptr, false);
  if (a.document.is_discarded()) return fail("the answer is not JSON");
  auto code = protocol::codeText(a.document);
  if (!code) return fail("the answer has no code");
  a.code = *code;
  return a;
}

// The result points into the document, so it must not outlive it. The path walked so far goes into
// the error: an empty "data" array fails with "no data[0]".
Result<const nlohmann::json*> member(const nlohmann::json& document, std::initializer_list<Step> path) {
  const nlohmann::json* at = &document;
  std::string where;
  for (const Step& step : path) {
    if (step.key) {
      where += std::string(where.empty() ? "" : ".") + step.key;
      if (!at->is_object()) return fail("no " + where);
      auto it = at->find(step.key);
      if (it == at->end()) return fail("no " + where);
      at = &*it;
    } else {
      where.append("[").append(std::to_string(step.index)).append("]");
      // The sign is tested before the cast, which would turn -1 into a huge index.
      if (!at->is_array() || step.index < 0 || static_cast<std::size_t>(step.index) >= at->size())
        return fail("no " + where);
      at = &(*at)[static_cast<std::size_t>(step.index)];
    }
  }
  return at;
}

Result<std::string> textForm(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return std::string(value.get<bool>() ? "True" : "False");
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number_float()) return base::formatInvariant(value.get<double>());
  // Null, objects and arrays end here.
  return fail("not a text or number");
}

Result<std::string> textAt(const nlohmann::json& document, std::initializer_list<Step> path) {
  auto m = member(document, path);
  if (!m.ok()) return fail(m.error());
  return textForm(*m.value());
}

Result<std::int64_t> integerAt(const nlohmann::json& document, std::initializer_list<Step> path, int bits) {
  auto m = member(document, path);
  if (!m.ok()) return fail(m.error());
  auto n = protocol::wholeNumber(*m.value(), bits);
  if (!n.ok()) return fail(n.error());
  return static_cast<std::int64_t>(n.value());
}

}  // namespace vandrel::game::net
