// POST user/synchronize: the player's progress document replaces the stored one, after the
// checks that keep every later download working.

#include <memory>
#include "base/log.hpp"
#include "server/auth/account_rate.hpp"
#include "server/auth/tokens.hpp"
#include "server/endpoints/context.hpp"
#include "server/progress/document_rules.hpp"
#include "server/progress/friend_gifts.hpp"
#include "server/progress/progress_steps.hpp"

namespace vandrel::server {
namespace {

void logSaved(AccountId id, const std::vector<std::string>& flags, const SaveOutcome& outcome) {
  if (!flags.empty())
    base::logWarning("server",
                     "account " + std::to_string(id) + ": progress flagged for review: " + flags.front());
  if (outcome.stepWarning)
    base::logWarning("server", "account " + std::to_string(id) + ": " + *outcome.stepWarning);
  if (outcome.lowered)
    base::logInfo("server", "account " + std::to_string(id) + ": best level lowered; version " +
                                std::to_string(outcome.version - 1) + " kept as a restore point");
}

// The client takes every code but 503 as "stored": a refusal is 400 and the previous document
// stays; a storage failure becomes 503, which the client retries. The answer waits for the
// upload's batch to commit, without holding an io thread.
void synchronize(const EndpointContext& context, AccountRate& rate, const HttpRequest& request,
                 Respond respond) {
  auto id = context.authenticate(request);
  if (!id) return respond(failure(401, "no valid token"));
  // 503 keeps the client's upload pending: it sends it again at its next check.
  if (!rate.allow(*id, context.now())) return respond(failure(503, "too many uploads; try again later"));
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  // Members other than "data" are ignored: refusing them would lose the upload silently.
  if (body.is_discarded() || !body.is_object() || !body.contains("data") || !body["data"].is_string())
    return respond(failure(400, "the body must be {\"data\": text}"));
  auto& document = body["data"].get_ref<std::string&>();
  auto check = checkProgressDocument(document, context.config.documents);
  if (check.refusal) {
    base::logWarning("server", "account " + std::to_string(*id) + ": progress refused: " + *check.refusal);
    return respond(failure(400, *check.refusal));
  }
  // Just after a sign-in to an existing account, a lowering upload is the guest's old snapshot.
  // 409 reads as "stored" to the client, whose pending download then brings the account's state.
  if (auto hash = bearerToken(request.header("authorization"));
      hash &&
      context.store.social().holdsBackLoweringUpload(sha256(*hash), check.figures.bestLevel, context.now(),
                                                     context.config.social.existingSignInHoldSeconds))
    return respond(failure(409, "this upload would lower the progress of the account just signed in to"));
  auto gifts = receivedFriendGifts(document);
  auto digest = sha256(document);
  ProgressUpload upload{std::move(document), std::move(digest), check.figures,
                        check.flags,         context.now(),     {}};
  upload.stepCheck = [best = check.figures.bestLevel, now = upload.now,
                      minSeconds = context.config.documents.minSecondsPerLevel](std::int64_t previousBest,
                                                                                std::int64_t previousAt) {
    return bestLevelStep(previousBest, previousAt, best, now, minSeconds);
  };
  if (!gifts.empty()) {
    // Friend-gift flags only ever go from "not taken" to "taken", and only after the upload is
    // stored: these few uploads take the waiting way.
    auto outcome = context.store.saveProgress(*id, upload, context.config.history);
    context.store.social().markFriendGiftsReceived(*id, gifts, context.now());
    logSaved(*id, upload.flags, outcome);
    return respond(Reply{200, nlohmann::ordered_json::array(), {}});
  }
  auto flags = upload.flags;
  context.store.saveProgressLater(
      *id, std::move(upload), context.config.history,
      [account = *id, flags = std::move(flags), respond = std::move(respond)](auto result) {
        if (auto* error = std::get_if<std::string>(&result)) {
          base::logError("server", "user/synchronize: " + *error);
          return respond(failure(503, "temporarily unavailable"));
        }
        logSaved(account, flags, std::get<SaveOutcome>(result));
        respond(Reply{200, nlohmann::ordered_json::array(), {}});
      });
}

}  // namespace

void addProgressEndpoints(Router& router, const EndpointContext& context) {
  auto rate = std::make_shared<AccountRate>(context.config.uploadsPerMinutePerAccount);
  router.addAsync("POST", "user/synchronize", [&context, rate](const RouteRequest& r, Respond respond) {
    synchronize(context, *rate, r.http, std::move(respond));
  });
}

}  // namespace vandrel::server
