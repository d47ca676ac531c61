/*
 * Describes the progress document as a table of members and checks whether a document can be
 * applied. The table gives each member a type and a rule; downloadOrder derives from it, once, the
 * sequence in which members are applied, and checkApplicable walks that sequence and hands the
 * members that must be sound to checkMember. Integers and decimals are judged through their text
 * form, so a JSON number and a string of the same digits pass the same checks. Failures travel
 * back as a Result with a message, and the document is never changed.
 */
#include "protocol/progress_document.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.hpp"

namespace vandrel::protocol {
namespace {

using enum MemberType;
using enum Apply;

// Row order matters: required members are applied in the order they stand here. A new row with an
// Optional rule also needs its name in kOptionalOrder, or makeDownloadOrder leaves it out. Rows
// marked Never stay out of the download order.
constexpr std::array<DocumentMember, 83> kMembers{{
    {"friends_gifts", FriendGifts, Never},
    {"BestLevel", Integer, Required16},
    {"Balls", Integer, Required32},
    {"Ball", Integer, Required32},
    {"GoldenShoes", Integer, IfPresent32},
    {"NewFriendRewardNum", Integer, Required16},
    {"Season", Integer, Required16},
    {"MaxSeason", Integer, Required16},
    {"BonusDaily", Integer, Required16},
    {"ZeroBall", Integer, Required16},
    {"InstaPanel", Integer, Required16},
    {"InstaClaim", Integer, Required16},
    {"TlegramClaim", Integer, Optional16},
    {"RatePanel", Integer, Required16},
    {"MY_REWARD_KEY", Integer, Required16},
    {"RewardBalls", Integer, Required16},
    {"Tutorial", Integer, Required16},
    {"FirstStart", Integer, Required16},
    {"LoadLevelNumber", Integer, Required16},
    {"LostBall", Integer, Required16},
    {"SpecialBallNum", Integer, Required16},
    {"SpecialBallMenuTut", Integer, Required16},
    {"SpecialBallInGameTutorial", Integer, Required16},
    {"SpecialBall01", Integer, Required32},
    {"SpecialBall02", Integer, Required32},
    {"SpecialBall03", Integer, Required32},
    {"BestLevelBall", Integer, Required32},
    {"ZelvoMedal", Integer, Required32},
    {"ZelvoMedalBtn", Integer, Required16},
    {"ZelvoMedalAch", Integer, Required16},
    {"ZelvoMedalG", Integer, Required16},
    {"BrantokMedal", Integer, Required32},
    {"BrantokMedalBtn", Integer, Required16},
    {"BrantokMedalAch", Integer, Required16},
    {"BrantokMedalG", Integer, Required16},
    {"TrickyKick", Integer, Required32},
    {"TrickyKickBtn", Integer, Required16},
    {"TrickyKickAch", Integer, Required16},
    {"TrickyKickG", Integer, Required16},
    {"GoalerRageMedal", Integer, Required32},
    {"GoalerRageMedalBtn", Integer, Required16},
    {"GoalerRageMedalAch", Integer, Required16},
    {"GoalerRageMedalG", Integer, Required16},
    {"MedalRewardBtnClaimed", Integer, Required16},
    {"Timer", Number, RequiredNumber},
    {"LastRewardTime", Text, RequiredText},
    {"LastReward", Integer, Required16},
    {"DebugTime", Integer, Required16},
    {"Gift", Text, RequiredText},
    {"MarketPlace", Integer, Required16},
    {"GiftVersionDone", Integer, Required16},
    {"BallNewItem", Integer, Required16},
    {"NewItem", Integer, Required16},
    {"Audio", Integer, Required16},
    {"MedalNewItem", Integer, Required16},
    {"SpecialBallBuy", Integer, Required16},
    {"TournamentFirstRun", Integer, Optional16},
    {"gift_counter", Integer, Optional16},
    {"share_counter", Integer, Optional16},
    {"invate_friend_NewUser", Integer, Optional16},
    {"TournamentGiftready", Integer, Optional16},
    {"ActiveAvatar", Text, OptionalText},
    {"TournamentBestRank", Integer, Optional32},
    {"AvatarsStatus", Text, OptionalText},
    {"ChallengeCurrentScore", Number, Optional32},
    {"ChallegeEndTime", Text, OptionalText},
    {"ChallengeGold", Integer, Optional32},
    {"ChallengeSilver", Integer, Optional32},
    {"ChallengeBronz", Integer, Optional32},
    {"ChallengGoldRank", Integer, Optional32},
    {"ChallengSilverRank", Integer, Optional32},
    {"ChallengBronzeRank", Integer, Optional32},
    {"ShopNewTest", Integer, Optional16},
    {"ProMap01Balls", Integer, Optional32},
    {"ProMap02Balls", Integer, Optional32},
    {"ProMap03Balls", Integer, Optional32},
    {"ProMap04Balls", Integer, Optional32},
    {"ProMap01lvl", Integer, Optional32},
    {"ProMap02lvl", Integer, Optional32},
    {"ProMap03lvl", Integer, Optional32},
    {"ProMap04lvl", Integer, Optional32},
    {"sprite", Picture, Never},
    {"sprite3", Picture, Never},
}};

// The optional members are applied in an order of their own, not the document's.
constexpr std::array<std::string_view, 26> kOptionalOrder{
    "gift_counter",          "TournamentFirstRun", "share_counter",      "invate_friend_NewUser",
    "TournamentGiftready",   "ActiveAvatar",       "TournamentBestRank", "AvatarsStatus",
    "ChallengeCurrentScore", "ChallegeEndTime",    "ChallengeGold",      "ChallengeSilver",
    "ChallengeBronz",        "ChallengGoldRank",   "ChallengSilverRank", "ChallengBronzeRank",
    "TlegramClaim",          "ShopNewTest",        "ProMap01Balls",      "ProMap02Balls",
    "ProMap03Balls",         "ProMap04Balls",      "ProMap01lvl",        "ProMap02lvl",
    "ProMap03lvl",           "ProMap04lvl"};

// IfPresent32 does not count as required, so makeDownloadOrder and checkApplicable each handle it
// apart.
bool isRequired(Apply a) {
  return a == Required16 || a == Required32 || a == RequiredNumber || a == RequiredText;
}

// The name must stand in kMembers, as "GoldenShoes" and the names in kOptionalOrder do, because
// the search result is dereferenced directly.
const DocumentMember& member(std::string_view name) {
  return *std::find_if(kMembers.begin(), kMembers.end(), [&](const auto& m) { return m.name == name; });
}

// Three groups follow one another: required members in table order, GoldenShoes, then the optional
// ones. So TlegramClaim, early in the table, comes after ChallengBronzeRank here.
std::vector<DocumentMember> makeDownloadOrder() {
  std::vector<DocumentMember> order;
  for (const DocumentMember& m : kMembers)
    if (isRequired(m.apply)) order.push_back(m);
  order.push_back(member("GoldenShoes"));
  for (std::string_view name : kOptionalOrder) order.push_back(member(name));
  return order;
}

// The text form the game reads a member by: a number's digits, a string itself.
std::optional<std::string> textForm(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (value.is_number_float()) return value.dump();
  // Booleans, null, arrays and objects have no text form, which the callers report as not being a
  // number.
  return std::nullopt;
}

Result<void> checkMember(const nlohmann::json& document, const DocumentMember& m) {
  auto it = document.find(m.name);
  const bool present = it != document.end() && !it->is_null();
  // Absent and null differ for IfPresent32: an absent member passes here, while a null one goes on
  // to the error below. For the required rules both count as missing.
  if (m.apply == IfPresent32 && it == document.end()) return {};
  if (!present) return fail(std::string("\"") + std::string(m.name) + "\" is missing");
  switch (m.apply) {
    case Required16:
    case Required32:
    case IfPresent32: {
      // Only Required16 is held to 16 bits: 40000 fails there but passes for the other two.
      auto n = wholeNumber(*it, m.apply == Required16 ? 16 : 32);
      if (!n) return fail(std::string("\"") + std::string(m.name) + "\": " + n.error());
      return {};
    }
    case RequiredNumber: {
      std::optional<std::string> text = textForm(*it);
      // A slash is taken as the decimal point, so "12/5" is parsed as "12.5". The change is made
      // on a copy of the text.
      if (text) std::replace(text->begin(), text->end(), '/', '.');
      if (!text || !base::parseDecimal(*text))
        return fail(std::string("\"") + std::string(m.name) + "\" is not a number");
      return {};
    }
    case RequiredText:
      // No conversion is made here: the JSON number 5 is refused, while "5" and an empty string
      // pass.
      if (!it->is_string()) return fail(std::string("\"") + std::string(m.name) + "\" is not a text");
      return {};
    default:
      return {};
  }
}

}  // namespace

std::span<const DocumentMember> documentMembers() {
  return kMembers;
}

std::span<const DocumentMember> downloadOrder() {
  // Built on the first call and kept for the rest of the run, so the returned span stays valid.
  // The language runs this initialisation once even when threads race to it.
  static const std::vector<DocumentMember> order = makeDownloadOrder();
  return order;
}

Result<long long> wholeNumber(const nlohmann::json& value, int bits) {
  std::optional<std::string> text = textForm(value);
  std::optional<long long> n = text ? base::parseInteger(*text) : std::nullopt;
  if (!n) return fail("not a whole number");
  // Every number the parser gives fits 64 bits; a narrower width is checked against its range.
  if (bits >= 64) return *n;
  // With 16 bits the limit is 1 << 15 = 32768, so -32768 to 32767 pass and 32768 is refused. The
  // width must be at least 1, or the shift count would be negative.
  const long long limit = 1LL << (bits - 1);
  if (*n < -limit || *n >= limit) return fail("outside the " + std::to_string(bits) + "-bit range");
  return *n;
}

Result<void> checkApplicable(const nlohmann::json& document) {
  if (!document.is_object()) return fail("the document is not a JSON object");
  for (const DocumentMember& m : downloadOrder()) {
    // Optional members are passed over, so a bad value in one does not fail the document.
    if (!isRequired(m.apply) && m.apply != IfPresent32) continue;
    // The first failure ends the walk, so the message names the earliest bad member in download
    // order.
    if (Result<void> r = checkMember(document, m); !r.ok()) return r;
  }
  return {};
}

}  // namespace vandrel::protocol
