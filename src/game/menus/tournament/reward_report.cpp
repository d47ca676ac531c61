/*
 * Shows a prize and grants it on the device when it is claimed. showPrize stores the amounts
 * through setinfo; eyval writes them to the prefs with a pending mark, then asks the server client
 * for the consume. CompetitionCanvas reads that mark at its start and sends the consume again
 * instead of asking for the prize. The `boniad` flag picks the cup's mark and call over the
 * tournament's.
 */
#include "game/menus/tournament/reward_report.hpp"

#include "base/numbers.hpp"
#include "base/settings.hpp"
#include "game/menus/home/home_page.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/integrity.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {

void write(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}

net::NetHandler* client(engine::World& world) {
  engine::Object* o = world.find("gamemanager/NetHandler");
  return o ? o->get<net::NetHandler>() : nullptr;
}

tournamentRewardReport* reportNamed(engine::World& world, std::string_view name) {
  // An object that has the name but no report component is passed over, and the search goes on.
  for (engine::Object* o : world.findAllNamed(name, true))
    if (auto* r = o->get<tournamentRewardReport>()) return r;
  return nullptr;
}

}  // namespace

tournamentRewardReport* tournamentReport(engine::World& world) {
  return reportNamed(world, "tournamentGiftPanel");
}
tournamentRewardReport* cupReport(engine::World& world) {
  return reportNamed(world, "CupRewardReport");
}

void tournamentRewardReport::showPrize(std::int32_t balls, std::int32_t tricks, const std::string& place) {
  // The report has to be active before it can be claimed, since eyval and doubleAndClaim return at
  // once on a hidden one.
  object().setActive(true);
  setinfo(balls, tricks, place);
  if (place == "x" || place == "X") {
    if (engine::Object* o = doubleReward.get()) o->setActive(true);
    if (engine::Object* o = eyval_btn.get()) o->setActive(false);
    if (engine::Object* o = Rank.get()) o->setActive(false);
  }
}

const char* tournamentRewardReport::cupPrizeOf(const std::string& rank) {
  if (rank == "1") return "ساعت هوشمند";
  if (rank == "2") return "هندزفری بلوتوثی";
  if (rank == "3") return "شارژر همراه";
  return nullptr;
}

void tournamentRewardReport::setinfo(std::int32_t gift_ball_, std::int32_t gift_taktik_,
                                     const std::string& Rank_) {
  // The claim grants from these two fields, not from the label texts, so they must be set before
  // eyval runs.
  gift_ball = gift_ball_;
  gift_taktik = gift_taktik_;
  write(ball_Text, base::persianDigits(std::to_string(gift_ball)));
  write(taktik_text, base::persianDigits(std::to_string(gift_taktik)));
  write(rank, base::persianDigits(Rank_));
  // cupPrizeOf gets the rank as it came, with Latin digits: "2" finds a prize, while "4" gives
  // nullptr and leaves the label alone.
  if (boniad)
    if (const char* physical = cupPrizeOf(Rank_)) write(BoniadReward, physical);
}

void tournamentRewardReport::eyval() {
  // A report that is no longer shown was claimed already: the prize is granted once.
  if (!object().activeInHierarchy()) return;
  platform::PrefsStore& store = *world().services().prefs;
  Prefs prefs(store);
  const auto offset = static_cast<std::int32_t>(world().services().settings->integer("integrity.offset"));
  // The grant and its pending consume reach the store together: after a crash either both are
  // there (the consume is sent again, the prize is not shown again) or neither.
  prefs.transaction([&] {
    if (!boniad) prefs.set(keys::TournamentGiftready, 0);  // only the tournament's own flag
    prefs.add(keys::SpecialBallNum, gift_taktik);
    addBalls(store, gift_ball, offset);
    prefs.set(boniad ? keys::CupPrizeConsumePending : keys::TourPrizeConsumePending, "true");
  });
  // The pending mark is already stored here, so without a client the consume simply waits for the
  // next CompetitionCanvas::onStart.
  if (net::NetHandler* n = client(world())) {
    if (boniad)
      n->Cupprizeconsume();
    else
      n->Setprizeconsume();
  }
  if (MainMenuHandler* m = menu.get()) m->BallsCounterSet();
  // Hiding the report is also what makes a second tap return at the first check of eyval.
  object().setActive(false);
}

void tournamentRewardReport::doubleAndClaim() {
  // The check comes before the doubling, so a repeated completion leaves the fields alone. A prize
  // of 5 balls and 2 tricks is granted as 10 and 4.
  if (!object().activeInHierarchy()) return;
  gift_ball *= 2;
  gift_taktik *= 2;
  eyval();
}

void CompetitionCanvas::onStart() {
  net::NetHandler* n = client(world());
  if (!n) return;
  Prefs prefs(world());
  // TournamentGiftready is set to 1 by UITournamentPanel::StartRecord and back to 0 by the
  // tournament claim, so a player who never entered causes no request.
  if (prefs.get(keys::TourPrizeConsumePending) == "true")
    n->Setprizeconsume();
  else if (prefs.get(keys::tournomentIsopen) != "true" && prefs.get(keys::TournamentGiftready) == 1)
    n->TurnomentGiftStatus();
  if (prefs.get(keys::CupPrizeConsumePending) == "true")
    n->Cupprizeconsume();
  else
    n->CupPrize();
}

void CompetitionCanvas::onUpdate() {
  net::NetHandler* n = client(world());
  MainMenuHandler* m = menu.get();
  HomePage* home = m ? m->panel<game::HomePage>() : nullptr;
  if (n && n->Cupbtn && home)
    if (engine::Object* button = home->CupBtn.get()) button->setActive(true);
}

}  // namespace vandrel::game
