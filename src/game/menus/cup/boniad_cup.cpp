/*
 * Runs the cup panel, from phone registration through entry to the leaderboard. One page shows at
 * a time through ActivePanel(), and the saved phone number and the OpenLeaderboard mark decide
 * which page opens first. Requests go out through the NetHandler found in the scene at each use;
 * verificationConfirmed(), verificationError() and SetLeaderBoard() put the results on the panel.
 * Each update also counts the resend timer and follows whether the cup is open. Starting a run
 * takes the entry balls and hands over to the record menu.
 */
#include "game/menus/cup/boniad_cup.hpp"

#include <cmath>

#include "base/datetime.hpp"
#include "base/log.hpp"
#include "base/numbers.hpp"
#include "base/settings.hpp"
#include "engine/ui/button.hpp"
#include "game/menus/connection/connection_panel.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/record_menu/rec_main_menu_handler.hpp"
#include "game/menus/tournament/leaderboard_row.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/integrity.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"

namespace vandrel::game {

namespace {

void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
void write(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.get()) l->text = text;
}
std::string typed(const engine::Handle<engine::ui::TextInput>& input) {
  engine::ui::TextInput* i = input.get();
  return i ? i->text() : std::string();
}
// Code points, not bytes: Persian digits take two bytes each.
std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  // In UTF-8 the bytes of the form 10xxxxxx continue a character, so skipping them counts each
  // character once: "۰۹" is four bytes and counts 2.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
// The text without its first character.
std::string withoutFirst(const std::string& utf8) {
  // Steps over the first byte, then over the continuation bytes that belong to it, so a Persian
  // digit goes as a whole. Empty text stays empty.
  std::size_t i = utf8.empty() ? 0 : 1;
  while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  return utf8.substr(i);
}

}  // namespace

BoniadCup* currentCupPanel(engine::World& world) {
  engine::Object* canvas = world.find("UICanvas");
  return canvas ? canvas->getInChildren<BoniadCup>(true) : nullptr;
}

// Whole seconds are cut, not rounded, so 59.9 counts as 59. The last frame can push the timer
// below zero, which is held at 0.
std::string BoniadCup::timerText(float seconds) {
  return base::formatMinutesSeconds(base::TimeSpan{std::floor(std::max(0.0f, seconds))});
}

std::string BoniadCup::asciiDigits(const std::string& text) {
  static const char* const kPersian[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
  static const char* const kArabic[] = {"٠", "١", "٢", "٣", "٤", "٥", "٦", "٧", "٨", "٩"};
  std::string out;
  // Each Persian or Arabic digit is two bytes in UTF-8, hence the compare and step of 2. Anything
  // else is copied byte by byte, which leaves other characters intact: "۱٢3" becomes "123".
  for (std::size_t i = 0; i < text.size();) {
    bool matched = false;
    for (int d = 0; d < 10 && !matched; ++d)
      for (const char* form : {kPersian[d], kArabic[d]})
        if (text.compare(i, 2, form) == 0) {
          out += static_cast<char>('0' + d);
          i += 2;
          matched = true;
          break;
        }
    if (!matched) out += text[i++];
  }
  return out;
}

net::NetHandler* BoniadCup::client() const {
  engine::Object* o = world().find("gamemanager/NetHandler");
  return o ? o->get<net::NetHandler>() : nullptr;
}

void BoniadCup::onEnable() {
  net::NetHandler* n = client();
  if (!LeaderBoardLoaded && n) n->CupLeaderboard();
  Prefs prefs(world());
  if (!inCupScene()) {
    // A saved number means the phone was verified before, so registration is skipped. The mark is
    // erased here, outside the cup scene, so the next visit to that scene starts at its entry
    // page.
    ActivePanel(prefs.has(keys::PhoneNumber) ? Enter : Register);
    prefs.erase(keys::OpenLeaderboard);
  } else {
    if (n) n->CupLeaderboard();
    // StartBtn() sets the mark, so coming back to this panel after a started run opens the table
    // instead of the entry page.
    ActivePanel(prefs.has(keys::OpenLeaderboard) ? LeaderBoards : EnterCup);
  }
  write(CupDateText, n ? n->CupDateTimeText : std::string());
}

// Hides all seven pages before showing the wanted one, so `obj` may be one of them. The rules page
// is in the list too, and closes on a page change.
void BoniadCup::ActivePanel(const ObjectRef& obj) {
  for (const ObjectRef* o :
       {&Register, &PhoneNumber, &EnterCode, &Enter, &LeaderBoards, &EnterCup, &ImageRules})
    setShown(*o, false);
  setShown(obj, true);
}

void BoniadCup::OpenImageRules() {
  setShown(ImageRules, true);
}
void BoniadCup::CloseImageRules() {
  setShown(ImageRules, false);
}

void BoniadCup::sendNumber(const std::string& text) {
  // The first character is dropped and the digits made ASCII only for the server: 11 typed
  // characters go out as 10.
  if (net::NetHandler* n = client()) n->SetPhoneNumber(asciiDigits(withoutFirst(text)));
}

// Does not reset `time`: a call during a running count lets it go on from where it is. The full
// time is restored when the count runs out.
void BoniadCup::startResendTimer() {
  if (engine::ui::Button* b = ButtonResendcode.get()) b->interactable = false;
  StartTimer = true;
}

// The resend timer counts real seconds: the menu holds game time still, and running the pitch
// under the menu only to count would let play move behind it.
void BoniadCup::OpenEnterCode() {
  const std::string number = typed(InputFieldPhonenumber);
  setShown(WrongNumber, characters(number) != 11);
  if (characters(number) == 11) {
    // Returning with the same number opens the code page without sending it again; ResendCode()
    // sends regardless.
    if (number != phonenumber) sendNumber(number);
    ActivePanel(EnterCode);
    setShown(WrongCode, false);
  }
  phonenumber = number;
  startResendTimer();
}

void BoniadCup::ResendCode() {
  const std::string number = typed(InputFieldPhonenumber);
  sendNumber(number);
  phonenumber = number;
  startResendTimer();
}

void BoniadCup::SendCode() {
  const std::string code = typed(InputFieldverification);
  // Checked before the loading panel rises, since no answer would come to take it down.
  if (code.empty()) return;
  if (ConnectionPanel* c = connection.get()) c->showLoading();
  if (net::NetHandler* n = client()) n->VerifyPhoneNumber(asciiDigits(code));
}

void BoniadCup::verificationConfirmed() {
  if (ConnectionPanel* c = connection.get()) c->hideLoading();
  ActivePanel(Enter);
  // Saves the number as typed, with its first character and its own digits, not the form sent to
  // the server.
  Prefs(world()).set(keys::PhoneNumber, phonenumber);
}

void BoniadCup::verificationError() {
  if (ConnectionPanel* c = connection.get()) c->hideLoading();
  setShown(WrongCode, true);
}

void BoniadCup::onUpdate() {
  if (StartTimer) {
    time -= static_cast<float>(world().time().unscaledDeltaTime);
    write(Timer, base::persianDigits(timerText(time)));
    if (time <= 0.0f) {
      if (engine::ui::Button* b = ButtonResendcode.get()) b->interactable = true;
      StartTimer = false;
      // Made ready for the next count, since starting one leaves `time` alone.
      time = kResendSeconds;
      write(Timer, "دریافت مجدد کد تایید");
    }
  }
  net::NetHandler* n = client();
  // No client counts as a closed cup.
  const bool open = n && n->Cup;
  setShown(ImageEnter, open);
  setShown(ImageNotactive, !open);
  // The button sits on the parent of the two pictures, so it is reached from whichever picture has
  // one.
  for (const ObjectRef* picture : {&ImageEnter, &ImageNotactive})
    if (engine::Object* p = picture->get(); p && p->parent())
      if (auto* b = p->parent()->get<engine::ui::Button>()) b->interactable = open;
}

void BoniadCup::OpenCupScene() {
  net::NetHandler* n = client();
  if (!n || !n->online()) return;
  if (inCupScene()) {
    ActivePanel(EnterCup);
    return;
  }
  ConnectionPanel* c = connection.get();
  if (c) c->showLoading();
  if (!world().loadScene(kCupScene)) {
    base::logWarning("cup", "this build has no cup scene");
    // A failed load leaves this scene in place, so the loading panel has to be taken down here.
    if (c) c->hideLoading();
  }
}

// A cup run costs 10 of the player's balls; the record menu then starts the run with 10 spares.
void BoniadCup::StartBtn() {
  platform::PrefsStore& store = *world().services().prefs;
  Prefs prefs(store);
  RecMainMenuHandler* record = recordMenu.get();
  // With 9 balls the shop opens and nothing is taken; with exactly 10 the run starts and leaves 0.
  if (prefs.get(keys::Balls) < kEntryBalls) {
    if (record) record->OpenShopPanel();
    return;
  }
  const auto offset = static_cast<std::int32_t>(world().services().settings->integer("integrity.offset"));
  // The mark and the payment are written in one transaction, so they belong together as a single
  // change to the saved state.
  prefs.transaction([&] {
    prefs.set(keys::OpenLeaderboard, 1);
    addBalls(store, -kEntryBalls, offset);
  });
  setShown(EnterCup, false);
  if (record) {
    record->StartCupRun();
    record->BallsCounterSet();
  }
  object().setActive(false);
}

void BoniadCup::SetLeaderBoard() {
  net::NetHandler* n = client();
  engine::ui::ScrollList* list = BestList.get();
  if (!n) return;
  if (list && list->content.get()) {
    engine::Object& content = list->content.get()->object();
    // Walks from the last child to the first, so the indices still to visit stay valid even if a
    // row leaves the list at once.
    for (std::size_t i = content.childCount(); i-- > 0;)
      if (engine::Object* row = content.child(i)) {
        row->setActive(false);
        world().destroy(*row);
      }
    list->rowSpacing = distance;
    list->setRowCount(static_cast<int>(n->Cupleaderbord.size()));
    for (std::size_t i = 0; ElementPrefab && i < n->Cupleaderbord.size(); ++i) {
      engine::Object& row = world().instantiate(ElementPrefab, "Row" + std::to_string(i), glm::vec3(0.0f),
                                                glm::quat(1, 0, 0, 0), &content);
      if (auto* rect = row.get<engine::ui::RectTransform>()) list->placeRow(*rect, static_cast<int>(i));
      if (auto* element = row.get<UILeaderboardElementHandler>()) element->fill(n->Cupleaderbord[i]);
    }
  }
  if (UILeaderboardElementHandler* own = PlayerRecord.get()) {
    // A copy, so adding the prize does not change the client's own record.
    net::leaderbord me = n->Cupme;
    // A prize only for a place the table lists: rank 0 (no cup row yet) has none.
    const bool placed = me.rank >= 1 && static_cast<std::size_t>(me.rank) <= n->Cupprize.size();
    if (placed) {
      // Ranks start at 1 and the table at 0: rank 3 reads entry 2.
      me.ball = n->Cupprize[static_cast<std::size_t>(me.rank) - 1].ball;
      me.taktik = n->Cupprize[static_cast<std::size_t>(me.rank) - 1].taktik;
    }
    own->fill(me);
    // Must follow fill(), which writes the row's fields; these blanks then replace the prize
    // texts. A rank past the end of the prize table keeps its number and loses only the prize.
    if (!placed) {
      write(own->Ball, "");
      write(own->Shegerd, "");
    }
    if (me.rank < 1) write(own->Rank, "-");
  }
  // Stops onEnable() outside the cup scene from asking for the table again; inside that scene it
  // is asked for on each enable.
  LeaderBoardLoaded = true;
}

void BoniadCup::Close() {
  if (inCupScene()) {
    world().loadScene(0);
  } else {
    if (MainMenuHandler* m = menu.get()) m->CupMenuFlag = false;
    if (MenuPages* s = stack.get()) {
      // The page stack does the closing when there is one; the plain deactivation below serves the
      // case without it.
      s->close(object());
      return;
    }
  }
  object().setActive(false);
}

}  // namespace vandrel::game
