/*
 * Reads a progress document leniently and collects the user ids of the gifts marked as taken. Text
 * that does not parse, or has no gift array, gives an empty list, and an unusable entry is skipped
 * without losing the others. Ids keep the document's order, repeats included.
 */
#include "server/progress/friend_gifts.hpp"

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

#include "base/numbers.hpp"

namespace vandrel::server {

std::vector<std::int64_t> receivedFriendGifts(std::string_view documentText) {
  std::vector<std::int64_t> out;
  auto doc = nlohmann::json::parse(documentText, nullptr, false);
  // A failed parse yields a discarded value, which is no object either, so it leaves here too.
  if (!doc.is_object()) return out;
  auto gifts = doc.find("friends_gifts");
  if (gifts == doc.end() || !gifts->is_array()) return out;
  for (const auto& entry : *gifts) {
    if (!entry.is_object()) continue;
    auto received = entry.find("is_received");
    if (received == entry.end()) continue;
    bool taken = received->is_boolean() ? received->get<bool>()
                 : received->is_string()
                     ? [&] {
                         std::string text = received->get<std::string>();
                         // tolower is undefined for negative values, hence the unsigned char;
                         // "True" counts as true.
                         for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                         return text == "true";
                       }()
                     : false;
    if (!taken) continue;
    auto id = entry.find("user_id");
    if (id == entry.end()) continue;
    if (id->is_number_integer())
      out.push_back(id->get<std::int64_t>());
    else if (id->is_string())
      if (auto n = base::parseInteger(id->get<std::string>())) out.push_back(*n);
  }
  return out;
}

}  // namespace vandrel::server
