/*
 * Decides whether an uploaded progress document may be stored and extracts its figures.
 * checkProgressDocument tests size, JSON shape, NUL characters, member rules, the ball and the
 * avatar list in that order and returns at the first refusal, because later steps rely on earlier
 * ones having passed. Only then are the figures filled in, and numbers outside their expected
 * ranges add flags without refusing the document.
 */
#include "server/progress/document_rules.hpp"

#include "server/http/nul_text.hpp"

#include <array>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/result.hpp"
#include "protocol/avatars.hpp"
#include "protocol/progress_document.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::json;

// A member as a 32-bit whole number, the way the game's download reads it.
std::optional<std::int64_t> integerOf(const Json& value) {
  // The error text is dropped: callers here need only the number or its absence.
  Result<long long> n = protocol::wholeNumber(value, 32);
  if (!n.ok()) return std::nullopt;
  return n.value();
}

// Optional members count only when the client would apply them.
std::optional<std::int64_t> optionalInteger(const Json& doc, const char* name) {
  auto it = doc.find(name);
  // A member that is present but unreadable gives the same nothing as a missing one.
  return it == doc.end() ? std::nullopt : integerOf(*it);
}

bool isCatalogueAvatar(std::string_view id) {
  for (auto known : protocol::kAvatarIds)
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
  // With "a,b," (size 4) the pieces start at 0 and 2, then start becomes 4 and the loop ends, so
  // the last comma adds no piece. An empty piece before that is looked up like any other.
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
  // Tested before parsing, so an oversized text never costs a parse; exactly maxBytes still
  // passes.
  if (text.size() > limits.maxBytes) {
    out.refusal = "the document is larger than " + std::to_string(limits.maxBytes) + " bytes";
    return out;
  }
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    out.refusal = "the document is not a JSON object";
    return out;
  }
  // Its texts reach the store (the avatar, the published figures): none may hold a NUL.
  if (jsonHoldsNul(doc)) {
    out.refusal = "a text of the document holds a NUL character";
    return out;
  }
  // This must stay ahead of the reads below: they dereference integerOf() without a test, which is
  // valid only while this check refuses documents whose required numbers are missing or
  // unreadable.
  if (Result<void> applicable = protocol::checkApplicable(doc); !applicable.ok()) {
    out.refusal = applicable.error();
    return out;
  }
  auto golden = doc.find("GoldenShoes");
  auto ball = *integerOf(doc["Ball"]);
  if (ball < 0 || ball > 26) {
    out.refusal = "\"Ball\" is not a ball skin (0 to 26)";
    return out;
  }
  if (auto avatars = checkAvatarList(doc)) {
    out.refusal = *avatars;
    return out;
  }

  auto& f = out.figures;
  auto required = [&](const char* name) { return *integerOf(doc[name]); };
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

  // With 8 seasons, 80 passes and 81 is flagged; the figure itself is kept either way.
  if (f.bestLevel < 0 || f.bestLevel > 10 * std::int64_t{limits.seasonCount})
    out.flags.push_back("BestLevel " + std::to_string(f.bestLevel) + " outside 0.." +
                        std::to_string(10 * limits.seasonCount));
  auto balls = required("Balls");
  if (balls < 0 || balls > limits.ballsCap) out.flags.push_back("Balls " + std::to_string(balls));
  if (auto special = required("SpecialBallNum"); special < 0)
    out.flags.push_back("SpecialBallNum " + std::to_string(special));
  // An absent "GoldenShoes" is accepted without a flag, unlike the members read through
  // required().
  if (golden != doc.end())
    if (auto shoes = *integerOf(*golden); shoes < 0)
      out.flags.push_back("GoldenShoes " + std::to_string(shoes));
  if (auto lost = required("LostBall"); lost != 0 && lost != 1)
    out.flags.push_back("LostBall " + std::to_string(lost));
  return out;
}

}  // namespace vandrel::server
