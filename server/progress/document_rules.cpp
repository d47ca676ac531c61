#include "server/progress/document_rules.hpp"

#include <array>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/numbers.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::json;

enum class Kind { Int16, Int32, Float, Text };

struct MemberRule {
  std::string_view name;
  Kind kind;
};

// In the order the download applies them.
constexpr std::array<MemberRule, 53> kRequired{{
    {"BestLevel", Kind::Int16},
    {"Balls", Kind::Int32},
    {"Ball", Kind::Int32},
    {"NewFriendRewardNum", Kind::Int16},
    {"Season", Kind::Int16},
    {"MaxSeason", Kind::Int16},
    {"BonusDaily", Kind::Int16},
    {"ZeroBall", Kind::Int16},
    {"InstaPanel", Kind::Int16},
    {"InstaClaim", Kind::Int16},
    {"RatePanel", Kind::Int16},
    {"MY_REWARD_KEY", Kind::Int16},
    {"RewardBalls", Kind::Int16},
    {"Tutorial", Kind::Int16},
    {"FirstStart", Kind::Int16},
    {"LoadLevelNumber", Kind::Int16},
    {"LostBall", Kind::Int16},
    {"SpecialBallNum", Kind::Int16},
    {"SpecialBallMenuTut", Kind::Int16},
    {"SpecialBallInGameTutorial", Kind::Int16},
    {"SpecialBall01", Kind::Int32},
    {"SpecialBall02", Kind::Int32},
    {"SpecialBall03", Kind::Int32},
    {"BestLevelBall", Kind::Int32},
    {"ZelvoMedal", Kind::Int32},
    {"ZelvoMedalBtn", Kind::Int16},
    {"ZelvoMedalAch", Kind::Int16},
    {"ZelvoMedalG", Kind::Int16},
    {"BrantokMedal", Kind::Int32},
    {"BrantokMedalBtn", Kind::Int16},
    {"BrantokMedalAch", Kind::Int16},
    {"BrantokMedalG", Kind::Int16},
    {"TrickyKick", Kind::Int32},
    {"TrickyKickBtn", Kind::Int16},
    {"TrickyKickAch", Kind::Int16},
    {"TrickyKickG", Kind::Int16},
    {"GoalerRageMedal", Kind::Int32},
    {"GoalerRageMedalBtn", Kind::Int16},
    {"GoalerRageMedalAch", Kind::Int16},
    {"GoalerRageMedalG", Kind::Int16},
    {"MedalRewardBtnClaimed", Kind::Int16},
    {"Timer", Kind::Float},
    {"LastRewardTime", Kind::Text},
    {"LastReward", Kind::Int16},
    {"DebugTime", Kind::Int16},
    {"Gift", Kind::Text},
    {"MarketPlace", Kind::Int16},
    {"GiftVersionDone", Kind::Int16},
    {"BallNewItem", Kind::Int16},
    {"NewItem", Kind::Int16},
    {"Audio", Kind::Int16},
    {"MedalNewItem", Kind::Int16},
    {"SpecialBallBuy", Kind::Int16},
}};

// The ids the avatar list may name (the game's avatar catalogue).
constexpr std::array<std::string_view, 30> kAvatarIds = {
    "Striker-01",  "Keeper-01",  "Captain-01", "Winger-01",  "Rostam-01",      "Arash-01",
    "Simorgh-01",  "Shahin-01",  "Oghab-01",   "Palang-01",  "Yuz-01",         "Babr-01",
    "Tondar-01",   "Toofan-01",  "Setareh-01", "Derafsh-01", "Kooh-01",        "Darya-01",
    "Referee-01",  "Coach-01",   "Fan-01",     "Drummer-01", "Legend-01",      "Rookie-01",
    "Champion-01", "Maestro-01", "Wall-01",    "Rocket-01",  "Golden Boot-01", "Phoenix-01"};

constexpr std::int64_t kLowest[] = {std::numeric_limits<std::int16_t>::min(),
                                    std::numeric_limits<std::int32_t>::min()};
constexpr std::int64_t kHighest[] = {std::numeric_limits<std::int16_t>::max(),
                                     std::numeric_limits<std::int32_t>::max()};

// An integer as the client converts it: a JSON integer, or a text holding one, within range.
std::optional<std::int64_t> integerOf(const Json& value, Kind kind) {
  std::optional<long long> number;
  if (value.is_number_integer())
    number = value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t{INT64_MAX}
                 ? std::nullopt
                 : std::optional<long long>(value.get<long long>());
  else if (value.is_string())
    number = engine::parseInteger(value.get_ref<const std::string&>());
  int range = kind == Kind::Int16 ? 0 : 1;
  if (!number || *number < kLowest[range] || *number > kHighest[range]) return std::nullopt;
  return *number;
}

std::optional<double> floatOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  std::string text = value.get<std::string>();
  for (char& c : text)
    if (c == '/') c = '.';
  return engine::parseDecimal(text);
}

bool applies(const Json& value, Kind kind) {
  switch (kind) {
    case Kind::Int16:
    case Kind::Int32:
      return integerOf(value, kind).has_value();
    case Kind::Float:
      return floatOf(value).has_value();
    case Kind::Text:
      return value.is_string();
  }
  return false;
}

// Optional members count only when the client would apply them.
std::optional<std::int64_t> optionalInteger(const Json& doc, const char* name) {
  auto it = doc.find(name);
  return it == doc.end() ? std::nullopt : integerOf(*it, Kind::Int32);
}

bool isCatalogueAvatar(std::string_view id) {
  for (auto known : kAvatarIds)
    if (known == id) return true;
  return false;
}

// Each piece of "AvatarsStatus" becomes a stored key on the device: only avatar ids may appear
// (the empty text, and the empty piece after the last ",", are fine).
std::optional<std::string> checkAvatarList(const Json& doc) {
  auto it = doc.find("AvatarsStatus");
  if (it == doc.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return "\"AvatarsStatus\" is not a text";
  std::string_view list = it->get_ref<const std::string&>();
  std::size_t start = 0;
  while (start < list.size()) {
    auto end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    auto piece = list.substr(start, end - start);
    if (!isCatalogueAvatar(piece))
      return "\"AvatarsStatus\" names \"" + std::string(piece) + "\", not an avatar";
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

DocumentCheck checkProgressDocument(std::string_view text, const DocumentLimits& limits) {
  DocumentCheck out;
  if (text.size() > limits.maxBytes) {
    out.refusal = "the document is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return out;
  }
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.refusal = "the document is not a JSON object";
    return out;
  }
  for (const auto& rule : kRequired) {
    auto it = doc.find(rule.name);
    if (it == doc.end() || !applies(*it, rule.kind)) {
      out.refusal = "\"" + std::string(rule.name) + "\" is missing or out of its range";
      return out;
    }
  }
  auto golden = doc.find("GoldenShoes");
  if (golden != doc.end() && !applies(*golden, Kind::Int32)) {
    out.refusal = "\"GoldenShoes\" is out of its range";
    return out;
  }
  auto ball = *integerOf(doc["Ball"], Kind::Int32);
  if (ball < 0 || ball > 26) {
    out.refusal = "\"Ball\" is not a ball skin (0 to 26)";
    return out;
  }
  if (auto avatars = checkAvatarList(doc)) {
    out.refusal = *avatars;
    return out;
  }

  auto& f = out.figures;
  auto required = [&](const char* name) { return *integerOf(doc[name], Kind::Int32); };
  f.bestLevel = required("BestLevel");
  f.medalZelvo = required("ZelvoMedal");
  f.medalBrantok = required("BrantokMedal");
  f.medalTricky = required("TrickyKick");
  f.medalGoalerRage = required("GoalerRageMedal");
  if (auto it = doc.find("ActiveAvatar"); it != doc.end() && it->is_string())
    f.activeAvatar = it->get<std::string>();
  if (auto score = optionalInteger(doc, "ChallengeCurrentScore"))
    f.challengeScore = static_cast<double>(*score);
  f.challengeGold = optionalInteger(doc, "ChallengGoldRank");
  f.challengeSilver = optionalInteger(doc, "ChallengSilverRank");
  f.challengeBronze = optionalInteger(doc, "ChallengBronzeRank");
  f.clientBestRank = optionalInteger(doc, "TournamentBestRank");

  if (f.bestLevel < 0 || f.bestLevel > 10 * std::int64_t{limits.seasonCount})
    out.flags.push_back("BestLevel " + std::to_string(f.bestLevel) + " outside 0.." +
                        std::to_string(10 * limits.seasonCount));
  auto balls = required("Balls");
  if (balls < 0 || balls > limits.ballsCap) out.flags.push_back("Balls " + std::to_string(balls));
  if (auto special = required("SpecialBallNum"); special < 0)
    out.flags.push_back("SpecialBallNum " + std::to_string(special));
  if (golden != doc.end())
    if (auto shoes = *integerOf(*golden, Kind::Int32); shoes < 0)
      out.flags.push_back("GoldenShoes " + std::to_string(shoes));
  if (auto lost = required("LostBall"); lost != 0 && lost != 1)
    out.flags.push_back("LostBall " + std::to_string(lost));
  return out;
}

}  // namespace vandrel::server
