/*
 * Reads and builds the server's answer objects. The outcome check goes through codeText, so both
 * spellings of a code are reduced to text in one place.
 */
#include "protocol/envelope.hpp"

namespace vandrel::protocol {

std::optional<std::string> codeText(const nlohmann::json& answer) {
  if (!answer.is_object()) return std::nullopt;
  auto it = answer.find("code");
  if (it == answer.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<long long>());
  if (it->is_number_unsigned()) return std::to_string(it->get<unsigned long long>());
  // A code that is null, a boolean or a fraction such as 200.0 gives nothing, and so matches no
  // code in hasCode.
  return std::nullopt;
}

bool hasCode(const nlohmann::json& answer, std::string_view code) {
  std::optional<std::string> text = codeText(answer);
  return text && *text == code;
}

nlohmann::json makeAnswer(int code, nlohmann::json data, std::string_view message) {
  nlohmann::json answer = {{"code", code}, {"data", std::move(data)}};
  if (!message.empty()) answer["message"] = std::string(message);
  return answer;
}

}  // namespace vandrel::protocol
