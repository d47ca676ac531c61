// POST user/synchronize: the player's progress document replaces the stored one, after the
// checks that keep every later download working.

#include "base/log.hpp"
#include "server/auth/tokens.hpp"
#include "server/endpoints/context.hpp"
#include "server/progress/document_rules.hpp"
#include "server/progress/friend_gifts.hpp"
#include "server/progress/progress_steps.hpp"

namespace vandrel::server {
namespace {

// The client takes every code but 503 as "stored": a refusal is 400 and the previous document
// stays; a storage failure throws and becomes 503, which the client retries.
Reply synchronize(const EndpointContext& context, const HttpRequest& request) {
  auto id = context.authenticate(request);
  if (!id) return failure(401, "no valid token");
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  // Members other than "data" are ignored: refusing them would lose the upload silently.
  if (body.is_discarded() || !body.is_object() || !body.contains("data") || !body["data"].is_string())
    return failure(400, "the body must be {\"data\": text}");
  const auto& document = body["data"].get_ref<const std::string&>();
  auto check = checkProgressDocument(document, context.config.documents);
  if (check.refusal) {
    platform::logWarning("server",
                         "account " + std::to_string(*id) + ": progress refused: " + *check.refusal);
    return failure(400, *check.refusal);
  }
  // Just after a sign-in to an existing account, a lowering upload is the guest's old snapshot.
  // 409 reads as "stored" to the client, whose pending download then brings the account's state.
  if (auto hash = bearerToken(request.header("authorization"));
      hash &&
      context.store.social().holdsBackLoweringUpload(sha256(*hash), check.figures.bestLevel, context.now(),
                                                     context.config.social.existingSignInHoldSeconds))
    return failure(409, "this upload would lower the progress of the account just signed in to");
  ProgressUpload upload{document, sha256(document), check.figures, check.flags, context.now(), {}};
  upload.stepCheck = [&](std::int64_t previousBest, std::int64_t previousAt) {
    return bestLevelStep(previousBest, previousAt, check.figures.bestLevel, upload.now,
                         context.config.documents.minSecondsPerLevel);
  };
  auto outcome = context.store.saveProgress(*id, upload, context.config.history);
  // Friend-gift flags only ever go from "not taken" to "taken".
  context.store.social().markFriendGiftsReceived(*id, receivedFriendGifts(document), context.now());
  if (!check.flags.empty())
    platform::logWarning(
        "server", "account " + std::to_string(*id) + ": progress flagged for review: " + check.flags.front());
  if (outcome.stepWarning)
    platform::logWarning("server", "account " + std::to_string(*id) + ": " + *outcome.stepWarning);
  if (outcome.lowered)
    platform::logInfo("server", "account " + std::to_string(*id) + ": best level lowered; version " +
                                    std::to_string(outcome.version - 1) + " kept as a restore point");
  return Reply{200, nlohmann::ordered_json::array(), {}};
}

}  // namespace

void addProgressEndpoints(Router& router, const EndpointContext& context) {
  router.add("POST", "user/synchronize",
             [&context](const RouteRequest& r) { return synchronize(context, r.http); });
}

}  // namespace vandrel::server
