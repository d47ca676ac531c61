// The cup's requests and answers (its status, the menu button, the date text, the board with the
// player's own row, the signed score, the prize report) and the phone registration.

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/net/answer_views.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game::net {
namespace code = protocol::code;

namespace {
// A failed read is ruled out first, because `a.value()` may be used only when `a.ok()` holds.
bool success(const Result<Answer>& a) {
  return a.ok() && (a.value().is(code::Ok) || a.value().is(code::Created));
}
}  // namespace

void NetHandler::CupStatus() {
  send(requests::CupStatus(), &NetHandler::onCupStatus);
}
// This handler can raise `Cup` but not lower it: a closed, failed or unreadable answer leaves the
// flag as it was.
void NetHandler::onCupStatus(const platform::HttpResponse& r) {
  auto a = take(r);
  auto open = member(response, {"data", 0, "is_open"});
  if (success(a) && open.ok() && readsOpen(*open.value())) Cup = true;
}

void NetHandler::CupButtonStatus() {
  send(requests::CupButtonStatus(), &NetHandler::onCupButtonStatus);
}
// Here "data" is one object, while in onCupStatus it is a list whose first element is read, so the
// two paths are not interchangeable.
void NetHandler::onCupButtonStatus(const platform::HttpResponse& r) {
  auto a = take(r);
  auto open = member(response, {"data", "is_open"});
  if (success(a) && open.ok() && readsOpen(*open.value())) Cupbtn = true;
}

void NetHandler::CupText() {
  send(requests::CupText(), &NetHandler::onCupText);
}
// On a failed answer or a missing text, the earlier date text stays.
void NetHandler::onCupText(const platform::HttpResponse& r) {
  auto a = take(r);
  auto text = textAt(response, {"data", "text"});
  if (success(a) && text.ok()) CupDateTimeText = text.value();
}

// The three billboard names are blanked before the request goes out, so an answer that fails
// leaves them empty instead of showing the last board's leaders.
void NetHandler::CupLeaderboard() {
  Prefs prefs(world());
  for (const auto& key : {keys::CupRecOneRank, keys::CupRecTwoRank, keys::CupRecThreeRank})
    prefs.set(key, "");
  boardScene_ = world().activeSceneName();
  if (boardScene_ != kCupScene) showLoading(world());
  send(requests::CupLeaderboard(), &NetHandler::onCupLeaderboard);
}

// The order is prize table, rows, then the player's own row. A failure ends the work there and
// keeps the parts already filled.
void NetHandler::onCupLeaderboard(const platform::HttpResponse& r) {
  auto a = take(r);
  CupView* panel = cupView(world());
  const bool inCup = world().activeSceneName() == kCupScene;
  // The panel is redrawn here only if the cup scene is open when the answer arrives; the full run
  // at the end redraws it in whichever scene it is found.
  auto done = [&] {
    hideLoading(world());
    if (inCup && panel) panel->SetLeaderBoard();
  };
  auto failed = [&](const std::string& why) {
    base::logWarning("net", "cup board: " + why);
    done();
  };
  if (!a.ok()) return failed(a.error());
  if (a.value().is(code::Maintenance)) {
    showMessage(world(), Message::Maintenance);
    return done();
  }
  if (!success(a)) return done();
  auto board = member(response, {"data", 0});
  if (!board.ok()) return failed(board.error());
  const nlohmann::json& A = *board.value();
  // A cup without prizes is not an error: nothing is logged, and the earlier prize table and rows
  // stay.
  if (!A.is_object() || !A.contains("prizes") || A["prizes"].is_null()) return done();
  auto table = prizeTable(A["prizes"]);
  if (!table.ok()) return failed(table.error());
  // The table must be in place before the rows are read, because the loop below compares ranks
  // with its size.
  Cupprize = table.value();

  Cupleaderbord.clear();
  auto top = member(A, {"top_players"});
  if (!top.ok() || !top.value()->is_array()) return failed("no top_players list");
  Prefs prefs(world());
  const Key<std::string>* billboard[] = {&keys::CupRecOneRank, &keys::CupRecTwoRank, &keys::CupRecThreeRank};
  for (std::size_t i = 0; i < top.value()->size(); ++i) {
    auto row = boardRow((*top.value())[i], static_cast<int>(i));
    if (!row.ok()) return failed(row.error());
    // The billboard goes by position in the list, not by the row's rank.
    if (i < 3) prefs.set(*billboard[i], row.value().displayname);
    // With 3 prize lines, a row of rank 2 at index 1 takes prizes[1], and a row of rank 4 keeps
    // what boardRow gave it. A negative rank is raised to 0 first, since the cast to an unsigned
    // size would turn it into a huge number.
    if (static_cast<std::size_t>(std::max(0, row.value().rank)) <= Cupprize.size()) {
      auto p = prizeAtPosition(A["prizes"], i);
      if (p.ok()) {
        row.value().ball = p.value().ball;
        row.value().taktik = p.value().taktik;
      }
    }
    Cupleaderbord.push_back(row.value());
  }
  auto player = member(A, {"player"});
  if (player.ok() && !player.value()->is_null()) {
    auto me = boardRow(*player.value(), 0);
    if (!me.ok()) return failed(me.error());
    Cupme = me.value();
    // The score is text. It is clamped before the cast so that it fits 32 bits: "1234.7" is stored
    // as 1234, "-5" as 0, and a text that does not parse as 0.
    auto best = base::parseDecimal(Cupme.score);
    prefs.set(keys::CupBestScore, best ? static_cast<std::int32_t>(std::clamp(*best, 0.0, 1e9)) : 0);
  } else {
    // A fresh row drops the rank and score of an earlier answer; the name then comes from the
    // stored profile.
    Cupme = net::leaderbord{};
    Cupme.displayname = prefs.get(keys::display_name);
    prefs.set(keys::CupBestScore, 0);
  }
  hideLoading(world());
  if (panel) panel->SetLeaderBoard();
}

// Sent without a handler, so nothing here changes on the answer.
void NetHandler::SetCupScore(float score) {
  send(requests::SetCupScore(base::formatInvariant(score)));
}

void NetHandler::CupPrize() {
  send(requests::CupPrize(), &NetHandler::onCupPrize);
}

void NetHandler::onCupPrize(const platform::HttpResponse& r) {
  auto a = take(r);
  if (!success(a)) return;
  if (Prefs(world()).get(keys::CupPrizeConsumePending) == "true") return;  // granted already
  PrizeReportView* report = cupPrizeView(world());
  // Without a panel the prize is dropped unmarked: this handler stores nothing.
  if (!report) return;
  auto z = member(response, {"data", 0, "prize"});
  if (!z.ok() || !z.value()->is_object()) return base::logWarning("net", "cup prize: no prize");
  const nlohmann::json& Z = *z.value();
  auto balls = integerAt(Z, {"balls"});
  auto rank = textAt(Z, {"rank"});
  if (!balls.ok() || !rank.ok()) return base::logWarning("net", "cup prize: bad balls or rank");
  // Tricks may be missing or null and then count as 0, but a value that does not convert drops the
  // whole prize, so no part of it is shown.
  std::int64_t tricks = 0;
  if (Z.contains("tricks") && !Z["tricks"].is_null()) {
    auto t = integerAt(Z, {"tricks"});
    if (!t.ok()) return base::logWarning("net", "cup prize: " + t.error());
    tricks = t.value();
  }
  report->showPrize(static_cast<std::int32_t>(balls.value()), static_cast<std::int32_t>(tricks),
                    rank.value());
}

void NetHandler::SetPhoneNumber(const std::string& number) {
  send(requests::SetPhoneNumber(number));
}

void NetHandler::VerifyPhoneNumber(const std::string& code) {
  send(requests::VerifyPhoneNumber(code), &NetHandler::onVerifyPhoneNumber);
}

// Anything but a success reaches the panel as an error, including an answer that could not be
// read.
void NetHandler::onVerifyPhoneNumber(const platform::HttpResponse& r) {
  auto a = take(r);
  CupView* panel = cupView(world());
  if (!panel) return;
  if (success(a))
    panel->verificationConfirmed();
  else
    panel->verificationError();
}

}  // namespace vandrel::game::net
