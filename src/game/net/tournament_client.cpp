// The tournament's requests and answers: its status, the board with the prize table and the
// player's own row, the friends' board, the signed score and the prize report.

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

// False both when there is no usable answer and when the server answered with another code.
// Handlers that treat Maintenance apart must therefore test for it before calling this.
bool success(const Result<Answer>& a) {
  return a.ok() && (a.value().is(code::Ok) || a.value().is(code::Created));
}

// A 64-bit time stamp, read by its text form.
Result<std::int64_t> unixSecondsAt(const nlohmann::json& board, const char* key) {
  auto text = textAt(board, {key});
  if (!text.ok()) return fail(text.error());
  auto n = base::parseInteger(text.value());
  if (!n) return fail(std::string(key) + " is not a whole number");
  return static_cast<std::int64_t>(*n);
}

}  // namespace

void NetHandler::turnomentstatus() {
  boardScene_ = world().activeSceneName();
  send(requests::turnomentstatus(), &NetHandler::onTurnomentStatus);
}

// A failed or unreadable answer leaves the stored open state as it was, so the last known state
// goes on deciding how the own row is shown.
void NetHandler::onTurnomentStatus(const platform::HttpResponse& r) {
  auto a = take(r);
  if (!success(a)) return;
  auto open = member(response, {"data", 0, "is_open"});
  if (!open.ok()) {
    base::logWarning("net", "tournament status: " + open.error());
    return;
  }
  const bool isOpen = readsOpen(*open.value());
  // Stored as text; onTournomentLeaderbord compares it with "true", so any other value counts as
  // closed.
  Prefs(world()).set(keys::tournomentIsopen, isOpen ? "true" : "false");
  if (TournamentView* panel = tournamentView(world())) panel->setTournamentOpen(isOpen);
}

void NetHandler::GetTournomentLeaderbord() {
  Prefs prefs(world());
  // The three billboard names are blanked before the request goes out, so a board that fails to
  // load leaves them empty instead of showing old winners.
  for (const auto& key : {keys::RecOneRank, keys::RecTwoRank, keys::RecThreeRank}) prefs.set(key, "");
  boardScene_ = world().activeSceneName();
  if (boardScene_ != kTournamentScene) showLoading(world());
  send(requests::GetTournomentLeaderbord(), &NetHandler::onTournomentLeaderbord);
}

// Fills the lists and stored values in steps, with two ways out: redraw hides the loading panel
// and draws what is there, while failed only logs. Values written before a failing step stay.
void NetHandler::onTournomentLeaderbord(const platform::HttpResponse& r) {
  auto a = take(r);
  TournamentView* panel = tournamentView(world());
  auto redraw = [&] {
    hideLoading(world());
    if (panel) panel->SetBestLeaderboard();
  };
  auto failed = [&](const std::string& why) {
    // The lists keep what was filled; the loading panel stays until another step hides it.
    base::logWarning("net", "tournament board: " + why);
  };
  if (!a.ok()) return failed(a.error());
  if (a.value().is(code::Maintenance)) {
    showMessage(world(), Message::Maintenance);
    return redraw();
  }
  if (!success(a)) return redraw();
  auto board = member(response, {"data", 0});
  if (!board.ok()) return failed(board.error());
  // A refers into response, so response must not be replaced while rows are still being read
  // through it.
  const nlohmann::json& A = *board.value();
  if (!A.is_object() || !A.contains("prizes") || A["prizes"].is_null()) return redraw();

  auto table = prizeTable(A["prizes"]);
  if (!table.ok()) return failed(table.error());
  // Stored before the friends' board is requested, because onTournomentFriendLeaderbord looks up
  // its prizes in this table.
  prize = table.value();

  leaderbord.clear();
  auto top = member(A, {"top_players"});
  if (!top.ok() || !top.value()->is_array()) return failed("no top_players list");
  // The last prize entry is the catch-all, so it gets no listed row: 11 entries and 50 top players
  // give 10 rows. The empty test keeps size() - 1 from wrapping round to a huge count.
  const std::size_t n = std::min(top.value()->size(), prize.empty() ? 0 : prize.size() - 1);
  GetTournomentFriendLeaderbord();  // finds the new prize table
  Prefs prefs(world());
  const Key<std::string>* billboard[] = {&keys::RecOneRank, &keys::RecTwoRank, &keys::RecThreeRank};
  for (std::size_t i = 0; i < n; ++i) {
    auto row = boardRow((*top.value())[i], static_cast<int>(i));
    if (!row.ok()) return failed(row.error());
    // Listed rows take their prize by position in the table; the own row and the friends' rows
    // take it by rank.
    auto p = prizeAtPosition(A["prizes"], i);
    if (!p.ok()) return failed(p.error());
    row.value().ball = p.value().ball;
    row.value().taktik = p.value().taktik;
    if (i < 3) prefs.set(*billboard[i], row.value().displayname);
    leaderbord.push_back(row.value());
  }
  auto finish = unixSecondsAt(A, "finish_timestamp");
  auto start = unixSecondsAt(A, "start_timestamp");
  // The finish time is needed even without a panel, since it is stored. The start time is only
  // shown, so a bad one is reported after the list has been drawn.
  if (!finish.ok()) return failed(finish.error());
  prefs.set(keys::finish_timestamp, std::to_string(finish.value()));

  if (!panel) return redraw();
  // The own row, on the panel of the canvas that shows (the champion panel only on the main one).
  hideLoading(world());
  panel->SetBestLeaderboard();
  if (!start.ok()) return failed(start.error());
  panel->FinishUnixTimeStampToDateTime(finish.value());
  panel->StartUnixTimeStampToDateTime(start.value());
  auto player = member(A, {"player"});
  // A player without a row has no score on this board, so the stored best goes back to 0.
  if (!player.ok() || player.value()->is_null()) {
    panel->showNoOwnRow(prefs.get(keys::display_name));
    prefs.set(keys::RecBestScore, 0);
    return redraw();
  }
  auto me = boardRow(*player.value(), 0);
  if (!me.ok()) return failed(me.error());
  // A listed place gets its own prize; only ranks beyond the list get the catch-all.
  panel->showOwnRow(me.value(), prizeOfRank(prize, me.value().rank),
                    prefs.get(keys::tournomentIsopen) != "true");
  // The clamp keeps the value within 32 bits and the cast drops the fraction: "152.7" stores 152,
  // "-3" stores 0, and a score that does not parse stores 0 as well.
  auto best = base::parseDecimal(me.value().score);
  prefs.set(keys::RecBestScore, best ? static_cast<std::int32_t>(std::clamp(*best, 0.0, 1e9)) : 0);
  redraw();
}

void NetHandler::GetTournomentFriendLeaderbord() {
  if (world().activeSceneName() != kTournamentScene && canvasExists(world())) showLoading(world());
  send(requests::GetTournomentFriendLeaderbord(), &NetHandler::onTournomentFriendLeaderbord);
}

// An answer that fails outright leaves the old list and the loading panel alone. Maintenance
// redraws the old list without a message; the main board's handler is the one that shows it.
void NetHandler::onTournomentFriendLeaderbord(const platform::HttpResponse& r) {
  auto a = take(r);
  auto redraw = [&] {
    hideLoading(world());
    if (TournamentView* panel = tournamentView(world())) panel->SetFriendLeaderboard();
  };
  if (!a.ok()) {
    base::logWarning("net", "friends' board: " + a.error());
    return;
  }
  if (a.value().is(code::Maintenance)) return redraw();
  Friendleaderbord.clear();
  auto data = member(response, {"data"});
  // Null data means no rows, so the emptied list is drawn. Data whose first entry is not a list
  // stops here, with the list already cleared and no redraw.
  if (data.ok() && !data.value()->is_null()) {
    auto rows = member(response, {"data", 0});
    if (!rows.ok() || !rows.value()->is_array()) {
      base::logWarning("net", "friends' board: no list");
      return;
    }
    for (std::size_t i = 0; i < rows.value()->size(); ++i) {
      auto row = boardRow((*rows.value())[i], static_cast<int>(i));
      if (!row.ok()) {
        base::logWarning("net", "friends' board: " + row.error());
        return;
      }
      // The prize follows the row's rank, not its place i among the friends. The net:: prefix is
      // needed because plain prize names the member table here.
      net::prize p = prizeOfRank(prize, row.value().rank);
      row.value().ball = p.ball;
      row.value().taktik = p.taktik;
      Friendleaderbord.push_back(row.value());
    }
  }
  redraw();
}

void NetHandler::SetTournomentScore(float score) {
  send(requests::SetTournomentScore(base::formatInvariant(score)), &NetHandler::onSetTournomentScore);
}

// Only maintenance is reported to the player; any other outcome, success included, ends silently.
void NetHandler::onSetTournomentScore(const platform::HttpResponse& r) {
  auto a = take(r);
  if (a.ok() && a.value().is(code::Maintenance)) showMessage(world(), Message::Maintenance);
}

void NetHandler::TurnomentGiftStatus() {
  send(requests::TurnomentGiftStatus(), &NetHandler::onTurnomentGiftStatus);
}

void NetHandler::onTurnomentGiftStatus(const platform::HttpResponse& r) {
  auto a = take(r);
  if (!success(a)) return;
  Prefs prefs(world());
  // A claimed prize whose consume is not confirmed yet is never shown (and paid) again.
  if (prefs.get(keys::TourPrizeConsumePending) == "true") return;
  PrizeReportView* report = tournamentPrizeView(world());
  // Without a view to show the prize, nothing is stored either, so the best rank changes only
  // along with a shown report.
  if (!report) return;
  auto z = member(response, {"data", 0, "prize"});
  if (!z.ok() || !z.value()->is_object()) {
    base::logWarning("net", "tournament prize: no prize");
    return;
  }
  const nlohmann::json& Z = *z.value();
  auto balls = integerAt(Z, {"balls"});
  auto rank = textAt(Z, {"rank"});
  // Tricks are optional: missing or null counts as 0, but a value that cannot be read stops the
  // report. Balls and rank are required.
  std::int64_t tricks = 0;
  if (Z.contains("tricks") && !Z["tricks"].is_null()) {
    auto t = integerAt(Z, {"tricks"});
    if (!t.ok()) return base::logWarning("net", "tournament prize: " + t.error());
    tricks = t.value();
  }
  if (!balls.ok() || !rank.ok()) return base::logWarning("net", "tournament prize: bad balls or rank");
  report->showPrize(static_cast<std::int32_t>(balls.value()), static_cast<std::int32_t>(tricks),
                    rank.value());
  // A rank of "x" is still shown in the report but never becomes the best rank.
  const bool unplaced = rank.value() == "x" || rank.value() == "X";
  if (!unplaced) {
    auto place = base::parseInteger(rank.value());
    if (place) {
      const std::int32_t stored = prefs.get(keys::TournamentBestRank);
      // Lower is better, and 0 or less means nothing is stored yet: with 5 stored, rank 3 replaces
      // it and rank 8 does not.
      if (stored <= 0 || *place < stored)
        prefs.set(keys::TournamentBestRank, static_cast<std::int32_t>(*place));
    }
  }
}

}  // namespace vandrel::game::net
