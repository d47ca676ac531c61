/*
 * Converts the JSON of the board answers into plain rows and prize lines. wholeOr and textOr give
 * a default for an absent or null member and a failure for one of the wrong form; the builders
 * pass that failure on, so a caller gets a whole row or table or none. prizeOfRank then searches a
 * table built by prizeTable and relies on its last line being the catch-all.
 */
#include "game/net/competition_rows.hpp"

#include "game/net/answer.hpp"

namespace vandrel::game::net {
namespace {

// A whole number that fits 32 bits; null gives the default.
Result<std::int32_t> wholeOr(const nlohmann::json& object, const char* key, std::int32_t absent) {
  if (!object.is_object()) return fail(std::string("not an object at ") + key);
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return absent;
  // The member is already found, so the empty path reads it as it stands; a number beyond 32 bits
  // fails instead of being cut.
  auto v = integerAt(*it, {}, 32);
  if (!v.ok()) return fail(std::string(key) + ": " + v.error());
  return static_cast<std::int32_t>(v.value());
}

Result<std::string> textOr(const nlohmann::json& object, const char* key, std::string absent) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return absent;
  auto t = textForm(*it);
  if (!t.ok()) return fail(std::string(key) + ": " + t.error());
  return t.value();
}

}  // namespace

bool readsOpen(const nlohmann::json& value) {
  auto t = textForm(value);
  return t.ok() && (t.value() == "1" || t.value() == "true");
}

Result<std::vector<prize>> prizeTable(const nlohmann::json& prizes) {
  if (!prizes.is_array()) return fail("prizes is not a list");
  std::vector<prize> table;
  for (std::size_t i = 0; i < prizes.size(); ++i) {
    const bool last = i + 1 == prizes.size();
    prize p;
    if (last) {
      // A rank sent with the last line is ignored: with four lines it gets 4, even if the server
      // sent null or a text there.
      p.rank = static_cast<std::int32_t>(prizes.size());
    } else {
      auto rank = wholeOr(prizes[i], "rank", 0);
      if (!rank.ok()) return fail(rank.error());
      p.rank = rank.value();
    }
    auto balls = wholeOr(prizes[i], "balls", 0);
    auto tricks = wholeOr(prizes[i], "tricks", 0);
    if (!balls.ok()) return fail(balls.error());
    if (!tricks.ok()) return fail(tricks.error());
    p.ball = balls.value();
    p.taktik = tricks.value();
    table.push_back(p);
  }
  return table;
}

Result<leaderbord> boardRow(const nlohmann::json& e, int position) {
  if (!e.is_object()) return fail("a board row is not an object");
  leaderbord row;
  auto id = textOr(e, "id", "0");
  auto rank = wholeOr(e, "rank", position);
  auto username = textOr(e, "username", "user");
  auto shown = textOr(e, "display_name", "");
  auto score = textOr(e, "score", "0");
  auto avatar = textOr(e, "avatar", "Default");
  // All members are read first and checked together; row is filled only once none has failed.
  for (const auto* r : {&id, &username, &shown, &score, &avatar})
    if (!r->ok()) return fail(r->error());
  if (!rank.ok()) return fail(rank.error());
  row.id = id.value();
  row.rank = rank.value();
  row.username = username.value();
  row.displayname = shown.value().empty() ? row.username : shown.value();
  row.score = score.value();
  row.Avatar = avatar.value();
  return row;
}

prize prizeOfRank(const std::vector<prize>& table, std::int64_t rank) {
  if (table.empty()) return {};
  // The loop leaves out the last line. With ranks 1, 2, 3 in the table, rank 2 gives the second
  // line, while 3, 9 and 0 all give the last.
  for (std::size_t i = 0; i + 1 < table.size(); ++i)
    if (table[i].rank == rank) return table[i];
  return table.back();
}

Result<prize> prizeAtPosition(const nlohmann::json& prizes, std::size_t i) {
  if (!prizes.is_array() || i >= prizes.size()) return fail("no prize at that position");
  auto balls = wholeOr(prizes[i], "balls", 0);
  auto tricks = wholeOr(prizes[i], "tricks", 0);
  if (!balls.ok()) return fail(balls.error());
  if (!tricks.ok()) return fail(tricks.error());
  return prize{0, balls.value(), tricks.value()};
}

}  // namespace vandrel::game::net
