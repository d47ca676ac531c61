/*
 * Turns the JSON elements of the friend list and the challenge into plain records. Each reader
 * goes field by field and stops at the first one that does not convert, returning the reason
 * instead of a half-filled record. The helpers separate a missing member, which is an error, from
 * a null one, which may have a default. No shared state is touched, so a caller can keep its old
 * data when a read fails.
 */
#include "game/net/friend_record.hpp"

#include <algorithm>
#include <cctype>

#include "base/numbers.hpp"
#include "game/net/answer.hpp"
#include "protocol/progress_document.hpp"

namespace vandrel::game::net {
namespace {

// A member that may be null: null gives `absent`.
Result<std::string> textOrNull(const nlohmann::json& element, const char* name, const std::string& absent) {
  auto m = member(element, {name});
  // A missing member fails here; only one that is present and null gets the default.
  if (!m.ok()) return fail(m.error());
  if (m.value()->is_null()) return absent;
  auto t = textForm(*m.value());
  if (!t.ok()) return fail(std::string(name) + ": " + t.error());
  return t;
}

Result<std::int32_t> smallOrNull(const nlohmann::json& element, const char* name) {
  auto m = member(element, {name});
  if (!m.ok()) return fail(m.error());
  if (m.value()->is_null()) return std::int32_t{0};
  // The 16-bit limit is what makes the cast to 32 bits lossless.
  auto n = protocol::wholeNumber(*m.value(), 16);
  if (!n.ok()) return fail(std::string(name) + ": " + n.error());
  return static_cast<std::int32_t>(n.value());
}

// `bits` must not exceed 32, or the cast below could cut the value.
Result<std::int32_t> small(const nlohmann::json& document, std::initializer_list<Step> path, int bits = 16) {
  auto n = integerAt(document, path, bits);
  if (!n.ok()) return fail(n.error());
  return static_cast<std::int32_t>(n.value());
}

}  // namespace

// A JSON integer 1700000000 and the text "1700000000" give the same result. A number written with
// a fraction, such as 12.0, is refused.
Result<std::int64_t> secondsForm(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string())
    if (auto n = base::parseInteger(value.get<std::string>())) return static_cast<std::int64_t>(*n);
  return fail("not a whole number");
}

// The numbers 0 and 1 are refused. The lambda takes an unsigned char because `std::tolower` is
// undefined for negative values.
Result<bool> booleanForm(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_string()) {
    std::string t = value.get<std::string>();
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true") return true;
    if (t == "false") return false;
  }
  return fail("not true or false");
}

// The username is read first because it stands in for a null display name.
Result<friend_record> friendFrom(const nlohmann::json& element) {
  friend_record f;
  auto username = member(element, {"username"});
  if (!username.ok()) return fail(username.error());
  auto u = textForm(*username.value());
  if (!u.ok()) return fail("username: " + u.error());
  f.currentFrienduserName = u.value();
  auto name = textOrNull(element, "display_name", f.currentFrienduserName);
  if (!name.ok()) return fail(name.error());
  f.currentFriendName = name.value();
  auto level = smallOrNull(element, "best_level");
  if (!level.ok()) return fail(level.error());
  f.currentFriendLevel = level.value();
  auto id = textOrNull(element, "id", "0");
  if (!id.ok()) return fail(id.error());
  f.user_id = id.value();
  auto balls = smallOrNull(element, "balls");
  if (!balls.ok()) return fail(balls.error());
  f.balls = balls.value();
  auto received = member(element, {"is_received"});
  if (!received.ok()) return fail(received.error());
  // A null mark keeps the default of true, so such a friend has no gift left to claim.
  if (!received.value()->is_null()) {
    auto b = booleanForm(*received.value());
    if (!b.ok()) return fail("is_received: " + b.error());
    f.is_received = b.value();
  }
  auto avatar = textOrNull(element, "avatar", "Default");
  if (!avatar.ok()) return fail(avatar.error());
  f.Avatar = avatar.value();
  return f;
}

Result<ChallengeFeed> challengeFrom(const nlohmann::json& c) {
  ChallengeFeed feed;
  // Limited to 32 bits although the field is wider, so the cast made when the order is stored
  // loses nothing.
  auto order = integerAt(c, {"order"}, 32);
  if (!order.ok()) return fail(order.error());
  feed.order = order.value();
  auto finishAt = member(c, {"finish_at"});
  if (!finishAt.ok()) return fail(finishAt.error());
  auto finish = secondsForm(*finishAt.value());
  if (!finish.ok()) return fail("finish_at: " + finish.error());
  feed.finish_at = finish.value();
  auto max = small(c, {"max_score"}, 32);
  if (!max.ok()) return fail(max.error());
  feed.max_score = max.value();
  // Each pair joins a JSON name to the field it fills, so "easy" is read from points.easy into
  // `feed.easy`.
  for (auto [name, into] : {std::pair{"easy", &feed.easy}, {"medium", &feed.medium}, {"hard", &feed.hard}}) {
    auto p = small(c, {"points", name});
    if (!p.ok()) return fail(p.error());
    *into = p.value();
  }
  for (auto [name, into] :
       {std::pair{"gold", &feed.gold}, {"silver", &feed.silver}, {"bronze", &feed.bronze}}) {
    auto b = small(c, {"rewards", name, "balls"});
    if (!b.ok()) return fail(b.error());
    auto t = small(c, {"rewards", name, "tricks"});
    if (!t.ok()) return fail(t.error());
    *into = {b.value(), t.value()};
  }
  return feed;
}

}  // namespace vandrel::game::net
