/*
 * Runs the tournament panel from two sides: onStart asks the server client for the status and the
 * board, and the client's answers come back through the view methods, which set the times, the
 * lists and the own row. onUpdate redraws the countdown from tournomentisopen, endtime and
 * StartNextTournoment each frame, so an answer needs only to change those fields. The same class
 * serves the main canvas and the record scene; sceneName, read in onStart, tells them apart.
 */
#include "game/menus/tournament/tournament_panel.hpp"

#include <cmath>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/tournament/leaderboard_row.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/prefs.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"
#include "platform/wall_clock.hpp"

namespace vandrel::game {

namespace {

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
void write(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
// An index outside the list, such as -1, hides all its objects.
void showOnly(const std::vector<engine::Handle<engine::Object>>& all, int index) {
  for (std::size_t i = 0; i < all.size(); ++i) setShown(all[i], static_cast<int>(i) == index);
}

}  // namespace

UITournamentPanel* currentTournamentPanel(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->getInChildren<UITournamentPanel>(true) : nullptr;
}

net::NetHandler* UITournamentPanel::client() const {
  // The stored handle is tried first; the lookup by path covers calls made before onStart and a
  // handle that no longer resolves.
  if (net::NetHandler* n = netHandler.get()) return n;
  engine::Object* o = world().find("gamemanager/NetHandler");
  return o ? o->get<net::NetHandler>() : nullptr;
}

base::LocalDateTime UITournamentPanel::nowLocal() const {
  std::int64_t now = world().services().clock->nowUnixSeconds();
  // If the conversion gives nothing, the raw Unix seconds are used as they are. The start and end
  // times are converted the same way, so that they can be subtracted from each other in onUpdate.
  return base::localFromUnix(now).value_or(base::LocalDateTime{now});
}

void UITournamentPanel::onStart() {
  // This has to come first: onRecordMenu compares sceneName, and the requests and the board below
  // depend on its answer.
  sceneName = world().activeSceneName();
  if (engine::Object* o = world().find("gamemanager/NetHandler")) netHandler = o->get<net::NetHandler>();
  if (!onRecordMenu()) {
    if (net::NetHandler* n = client()) {
      n->turnomentstatus();
      n->GetTournomentLeaderbord();
    }
  }
  setShown(FirstRunPanel, false);
  setShown(DeactivePanel, false);
  setShown(PlayerProfilePanel, false);
  setShown(CurrentTimerPanel, true);
  Prefs prefs(world());
  // On the first run only the introduction is shown, and FirstRunBtn brings up the board. The flag
  // is stored as the introduction appears, not when it is dismissed, so the next start goes
  // straight to the first tab.
  if (prefs.get(keys::TournamentFirstRun) != 0) {
    if (!onRecordMenu()) setShown(LeaderBoard, true);
    SwitchPanel(0);
    SwitchTab(0);
  } else {
    setShown(FirstRunPanel, true);
    prefs.set(keys::TournamentFirstRun, 1);
  }
}

std::vector<std::string> UITournamentPanel::countdownTexts(base::TimeSpan left) {
  if (!(left.totalHours() > 0.0 || left.minutesPart() > 0 || left.secondsPart() > 0))
    return {"00", "00", "00", "00"};
  // Each cell is the remainder left by the larger unit. For 93784.6 seconds the floor is 93784,
  // which gives 1 day, 2 hours (26 % 24), 3 minutes (1563 % 60) and 4 seconds. Days have no upper
  // limit.
  const auto whole = static_cast<std::int64_t>(std::floor(left.seconds));
  return {std::to_string(whole / 86400), std::to_string(whole / 3600 % 24), std::to_string(whole / 60 % 60),
          std::to_string(whole % 60)};
}

void UITournamentPanel::onUpdate() {
  setShown(CurrentTimerPanel, tournomentisopen);
  setShown(tournomentOpen, tournomentisopen);
  setShown(tournomentstartTimer, !tournomentisopen);
  const base::TimeSpan left = (tournomentisopen ? endtime : StartNextTournoment) - nowLocal();
  // Less than one whole second counts as run out, in step with the floor in countdownTexts: at 0.5
  // seconds the cells read zero, so the caption gives way to its replacement. The negated test
  // also counts a NaN span as over.
  const bool over = !(left.seconds >= 1.0);
  setShown(tournomentisopen ? OpenCaption : StartCaption, !over);
  setShown(tournomentisopen ? OpenOver : StartOver, over);
  setShown(StartRecordBtn, tournomentisopen);
  auto texts = countdownTexts(left);
  // The order of the cells must match the order of countdownTexts: days, hours, minutes, seconds.
  const Text* open[] = {&day, &hour, &min, &sec};
  const Text* closed[] = {&Sday, &Shour, &Smin, &Ssec};
  for (std::size_t i = 0; i < 4; ++i)
    write(*(tournomentisopen ? open : closed)[i], base::persianDigits(texts[i]));
}

void UITournamentPanel::FinishUnixTimeStampToDateTime(std::int64_t unixTimeStamp) {
  endtime = base::localFromUnix(unixTimeStamp).value_or(base::LocalDateTime{unixTimeStamp});
}

void UITournamentPanel::StartUnixTimeStampToDateTime(std::int64_t unixTimeStamp) {
  StartNextTournoment = base::localFromUnix(unixTimeStamp).value_or(base::LocalDateTime{unixTimeStamp});
}

void UITournamentPanel::FirstRunBtn() {
  setShown(FirstRunPanel, false);
  setShown(LeaderBoard, true);
}
void UITournamentPanel::DeactiveBtn() {
  setShown(DeactivePanel, false);
}
void UITournamentPanel::PlayerProfilePanelBtn() {
  setShown(PlayerProfilePanel, false);
}
void UITournamentPanel::SwitchPanel(int CurrentPanel) {
  showOnly(TabPanel, CurrentPanel);
}
void UITournamentPanel::SwitchTab(int CurrentTab) {
  showOnly(TabBt, CurrentTab);
}
void UITournamentPanel::BackbtnChamiponPanel() {
  setShown(ChampionPanel, false);
}

void UITournamentPanel::StartRecord() {
  ConnectionPanel* c = connection.get();
  net::NetHandler* n = client();
  // The client's own view of the connection decides when there is a client; the platform's
  // reachability is asked only without one.
  if (!(n ? n->online() : world().services().reachability->isReachable())) {
    if (c) c->showNoInternetMessage();
    return;
  }
  // The button is hidden while no tournament is open, but that happens in onUpdate, so a tap is
  // checked again here.
  if (!tournomentisopen) return;
  if (c) c->showLoading();
  // CompetitionCanvas::onStart reads this mark later and asks for the prize once the tournament is
  // no longer open.
  Prefs(world()).set(keys::TournamentGiftready, 1);
  if (!world().loadScene(kTournamentScene)) {
    base::logWarning("tournament", "this build has no tournament scene");
    // A failed load leaves the player on this panel, so the loading panel must be taken down
    // again.
    if (c) c->hideLoading();
  }
}

void UITournamentPanel::BackBtn() {
  // The copy in the record scene has no menu to return to, so it loads scene 0. On the main canvas
  // the page stack closes the panel; without a stack the menu is shown and the panel hidden by
  // hand.
  if (onRecordMenu()) {
    world().loadScene(0);
    return;
  }
  if (MenuPages* s = stack.get()) {
    s->close(object());
  } else {
    setShown(MainMenuDefault, true);
    object().setActive(false);
  }
}

void UITournamentPanel::fillList(engine::ui::ScrollList* list, const std::vector<net::leaderbord>& rows) {
  if (!list || !list->content.get()) return;
  engine::Object& content = list->content.get()->object();
  // Counting down keeps the indexes still to be visited valid even if a destroyed row leaves the
  // content at once.
  for (std::size_t i = content.childCount(); i-- > 0;)
    if (engine::Object* row = content.child(i)) {
      row->setActive(false);  // gone from this frame's drawing already
      world().destroy(*row);
    }
  list->rowSpacing = distance;
  list->setRowCount(static_cast<int>(rows.size()));
  // Without a row template the old rows are still removed and the row count is set, but no new
  // rows are made.
  if (!ElementPrefab) return;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    engine::Object& row = world().instantiate(ElementPrefab, "Row" + std::to_string(i), glm::vec3(0.0f),
                                              glm::quat(1, 0, 0, 0), &content);
    if (auto* rect = row.get<engine::ui::RectTransform>()) list->placeRow(*rect, static_cast<int>(i));
    if (auto* element = row.get<UILeaderboardElementHandler>()) {
      element->PlayerProfilePanel = PlayerProfilePanel;
      element->fill(rows[i]);
    }
  }
}

void UITournamentPanel::SetBestLeaderboard() {
  if (net::NetHandler* n = client()) fillList(BestList.get(), n->leaderbord);
}

void UITournamentPanel::SetFriendLeaderboard() {
  net::NetHandler* n = client();
  // Without a client both the list and its empty notice stay as they are; an empty answer clears
  // the list and shows the notice.
  if (!n) return;
  fillList(FriendList.get(), n->Friendleaderbord);
  setShown(friendlistempty, n->Friendleaderbord.empty());
}

void UITournamentPanel::ChampionPanels(const std::string& rank) {
  if (world().activeSceneName() == kTournamentScene) return;
  Prefs prefs(world());
  const ObjectRef* badges[] = {&Champion1, &Champion2, &Champion3};
  const Text* names[] = {&ChmpionPlayerName1, &ChmpionPlayerName2, &ChmpionPlayerName3};
  // The rank is compared as Latin digits: "2" picks badge and name at index 1. Other ranks open no
  // champion panel, though the player id is written for them too.
  for (int place = 1; place <= 3; ++place)
    if (rank == std::to_string(place)) {
      setShown(ChampionPanel, true);
      setShown(*badges[place - 1], true);
      write(*names[place - 1], prefs.get(keys::display_name));
    }
  write(ChmpionPlayerId, prefs.get(keys::player_id));
}

void UITournamentPanel::showNoOwnRow(const std::string& displayName) {
  write(MyRank, base::persianDigits("0"));
  write(MyName, displayName);
  write(MyRecord, base::persianDigits("0"));
  // Without a record there is no place, so no prize to show.
  write(MyBallReward, "");
  write(MyShegerdReward, "");
}

void UITournamentPanel::showOwnRow(const net::leaderbord& me, const net::prize& ownPrize, bool champion) {
  const std::string rank = std::to_string(me.rank);
  write(MyRank, base::persianDigits(rank));
  // ChampionPanels gets the plain rank string, not the Persian text just written to the label,
  // which would match no place.
  if (champion) ChampionPanels(rank);
  write(MyName, me.displayname);
  showOwnPrize(ownPrize);
  showAvatar(MyActiveAvatar.get(), MyDefultAvatar.get(), me.Avatar);
  write(MyRecord, base::persianDigits(me.score));
}

void UITournamentPanel::showOwnPrize(const net::prize& p) {
  write(MyBallReward, base::persianDigits(std::to_string(p.ball)));
  write(MyShegerdReward, base::persianDigits(std::to_string(p.taktik)));
}

}  // namespace vandrel::game
