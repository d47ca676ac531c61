/*
 * Builds the answers that the tournament and the cup share; the CompetitionKind argument tells the
 * store which of the two is meant. Apart from the open or closed status, the answers need a valid
 * token and stop with 401 without one. A score is parsed, range-checked and matched with its
 * signature here, then handed to the store even when refused, and the store's verdict picks the
 * HTTP status. Prizes take two calls: one reports the waiting prize, a later one consumes it.
 */
#include "server/endpoints/competition_answers.hpp"

#include <cctype>
#include <cmath>

#include "server/competition/score_text.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

// Turns prizeExpiryDays into seconds: the default 30 days become 2,592,000.
constexpr std::int64_t kDay = 24 * 3600;

// Answers send the integer part, so the device's best never exceeds the server's.
std::int64_t wholeScore(double score) {
  return static_cast<std::int64_t>(std::trunc(score));
}

// A prize without a rank keeps the member, as null.
Json prizeJson(const Prize& prize) {
  Json out;
  out["rank"] = prize.rank ? Json(*prize.rank) : Json(nullptr);
  out["balls"] = prize.balls;
  out["tricks"] = prize.tricks;
  return out;
}

// Wraps the object in a one-element array, the shape of the successful answers here.
Reply single(Json answer) {
  return Reply{200, Json::array({std::move(answer)}), {}};
}

}  // namespace

// Any method other than Get is registered as POST.
void addRoute(Router& router, const protocol::Endpoint& endpoint, RouteHandler handler) {
  router.add(endpoint.method == protocol::Method::Get ? "GET" : "POST", endpoint.path, std::move(handler));
}

Json boardRowJson(const BoardRow& row) {
  Json out;
  out["id"] = row.id;
  out["rank"] = row.rank;
  out["display_name"] = row.displayName ? Json(*row.displayName) : Json(nullptr);
  out["username"] = row.username;
  out["score"] = wholeScore(row.score);
  out["avatar"] = row.avatar;
  return out;
}

Reply competitionStatus(const EndpointContext& context, CompetitionKind kind) {
  bool open = context.store.runningCompetition(kind, context.now()).has_value();
  return single(Json{{"is_open", open ? 1 : 0}});
}

Reply competitionBoard(const EndpointContext& context, CompetitionKind kind, const HttpRequest& request,
                       bool withTimes) {
  auto viewer = context.authenticate(request);
  if (!viewer) return failure(401, "no valid token");
  auto board = context.store.board(kind, viewer, context.now(), context.config.competition.topRows);
  Json answer;
  if (withTimes) {
    // Both times stay 0 when the store has no competition to show.
    UnixSeconds start = 0, finish = 0;
    if (board.shown) {
      finish = board.shown->finishAt;
      // While closed the start is the next one's ("next tournament starts in"), or the finish
      // when none is planned.
      start = board.running ? board.shown->startAt : board.nextStart.value_or(board.shown->finishAt);
      // The shown competition may itself lie ahead; its own start then wins over the line above.
      // With now at 1000, a shown start of 1500 and no nextStart, start becomes 1500 instead of
      // the finish time.
      if (!board.running && board.shown->startAt > context.now()) start = board.shown->startAt;
    }
    answer["start_timestamp"] = start;
    answer["finish_timestamp"] = finish;
  }
  if (board.shown) {
    answer["prizes"] = Json::array();
    for (const auto& prize : board.prizes) answer["prizes"].push_back(prizeJson(prize));
  } else {
    answer["prizes"] = nullptr;  // none ever existed: the client draws nothing
  }
  answer["top_players"] = Json::array();
  for (const auto& row : board.top) answer["top_players"].push_back(boardRowJson(row));
  // The viewer's own row is sent apart from the top list, and is null when the store returns none.
  answer["player"] = board.player ? boardRowJson(*board.player) : Json(nullptr);
  return single(std::move(answer));
}

Reply competitionScore(const EndpointContext& context, CompetitionKind kind, const HttpRequest& request) {
  auto account = context.authenticate(request);
  if (!account) return failure(401, "no valid token");
  const auto& settings = context.config.competition;
  ScoreSubmission submission;
  submission.kind = kind;
  submission.account = *account;
  submission.now = context.now();
  submission.minSecondsBetween = settings.minSecondsBetweenScores;
  // Lower-cased once, on the first call, and kept for later ones; the other header lookups also
  // pass lower-case names.
  static const std::string kHeader = [] {
    std::string name(protocol::kSignatureHeader);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }();
  // Cutting at 64 characters bounds what is stored and cannot make a long header pass, since a
  // signature must have exactly 40.
  if (const auto* header = request.header(kHeader)) submission.signature = header->substr(0, 64);

  // The last argument turns exceptions off: malformed JSON gives a value that is not an object, so
  // value stays empty and the refusal is "bad number".
  auto body = nlohmann::json::parse(request.body, nullptr, false);
  std::optional<double> value;
  if (body.is_object() && body.contains("score")) {
    const auto& score = body["score"];
    if (score.is_string()) {
      // Only the stored copy is cut to 64 characters; the full text is parsed, so a long number is
      // not read as a shorter one.
      submission.scoreText = score.get<std::string>().substr(0, 64);
      value = parseScoreText(score.get<std::string>());
    } else if (score.is_number()) {
      submission.scoreText = score.dump();
      value = score.get<double>();
    }
  }
  // The first failing test names the refusal. By default the run limit is 100 * 3600 = 360,000, so
  // 400,000 is kBeyondARun while 2,000,000 is already "over limit". The signature comes last
  // because its check casts the score to an integer and needs a bounded value.
  if (!value)
    submission.refusal = "bad number";
  else if (*value < 0 || *value > settings.maxScorePerRun)
    submission.refusal = "over limit";
  else if (*value > settings.scorePerSecondOfPlay * static_cast<double>(settings.longestRunSeconds))
    submission.refusal = kBeyondARun;
  else if (!signatureMatches(submission.signature, *value))
    submission.refusal = "bad signature";
  // A number that was read is passed on even when refused, so the store receives it along with the
  // reason.
  if (value) submission.value = *value;

  auto outcome = context.store.submitScore(submission);
  switch (outcome.verdict) {
    case ScoreVerdict::accepted:
      return single(Json{{"score", outcome.score}, {"rank", outcome.rank}});
    case ScoreVerdict::refused:
      // This relies on the store answering refused only when a refusal was set above.
      return failure(400, "the score is " + *submission.refusal);
    case ScoreVerdict::closed:
      return failure(409, std::string("no ") + std::string(kindName(kind)) + " is open");
    case ScoreVerdict::noPhone:
      return failure(403, "the cup needs a verified phone number");
    case ScoreVerdict::tooSoon:
      return failure(429, "too many scores; try again later");
  }
  // Each case above returns, so this is reached only by a verdict the switch does not list.
  return failure(400, "refused");
}

Reply competitionPrize(const EndpointContext& context, CompetitionKind kind, const HttpRequest& request) {
  auto account = context.authenticate(request);
  if (!account) return failure(401, "no valid token");
  auto prize = context.store.reportPrize(kind, *account, context.now(),
                                         context.config.competition.prizeExpiryDays * kDay);
  if (!prize) return failure(404, "no prize is waiting");
  Json shown;
  // The store gives the rank as text: "x" is passed on as a string, anything else is sent as an
  // integer, so "3" becomes 3.
  if (prize->rank == "x")
    shown["rank"] = "x";
  else
    shown["rank"] = std::stoll(prize->rank);
  shown["balls"] = prize->balls;
  shown["tricks"] = prize->tricks;
  return single(Json{{"prize", std::move(shown)}});
}

Reply competitionPrizeConsume(const EndpointContext& context, CompetitionKind kind,
                              const HttpRequest& request) {
  // The expiry passed below is the one competitionPrize uses; change both together, or a prize
  // could be reported under one limit and consumed under another.
  auto account = context.authenticate(request);
  if (!account) return failure(401, "no valid token");
  // 200 also when nothing was pending: the client retries a lost consume, and a repeat is harmless.
  context.store.consumePrize(kind, *account, context.now(),
                             context.config.competition.prizeExpiryDays * kDay);
  return Reply{200, Json::array(), {}};
}

}  // namespace vandrel::server
