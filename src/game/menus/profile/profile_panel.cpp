/*
 * Drives the player's own profile panel. Enabling it fills the labels from the stored preferences
 * and builds the friend rows from the list the server client already holds, then asks for a fresh
 * list. The name change, friend code and profile buttons send requests through that client, and
 * the answers come back later through the show methods and `create_friends_list`. Without a client
 * those requests are dropped, while the stored values still show.
 */
#include "game/menus/profile/profile_panel.hpp"

#include "base/numbers.hpp"
#include "base/utf8.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/menus/connection/panel_manager.hpp"
#include "game/menus/friends/friends_menu_handler.hpp"
#include "game/menus/main_menu_handler.hpp"
#include "game/menus/profile/friend_row.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "protocol/display_name.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
// Reads the object's own switch, not its parents', unlike a test of visibility in the whole
// hierarchy.
bool shown(const engine::Handle<engine::Object>& o) {
  engine::Object* obj = o.get();
  return obj && obj->activeSelf();
}
// The characters the server stores in a name (Persian and Latin letters and digits), so that a
// name typed here is never refused for its letters.
bool nameCharacter(char32_t c) {
  return protocol::displayNameCharacter(c);
}
}  // namespace

std::string profile::nameFilter(std::string_view typed) {
  std::string out;
  // Works on whole code points rather than bytes, so a Persian letter, which takes several bytes
  // in UTF-8, is kept or dropped as one.
  for (char32_t c : base::decodeUtf8Lenient(typed).codepoints)
    if (nameCharacter(c)) base::appendUtf8(out, c);
  return out;
}

// The link and the code each stand on a line of their own, apart from the sentences around them.
std::string profile::shareText(std::string_view installLink, std::string_view code) {
  std::string t =
      "⚽️ اگه زود کلافه و عصبی نمیشی بازی Vandrel رو نصب کن: ";
  t += "\n";
  t += installLink;
  t += "\n\n";
  t += "🔥 کافیه وارد بخش دوستان بشی و کد زیر رو وارد کنی تا هر دو ۱۰ توپ جایزه بگیریم.";
  t += "\n\n";
  t += "🎁 اینم کد دعوت من به تو:";
  t += "\n";
  t += code;
  return t;
}

void profile::onEnable() {
  // The same test filters characters at the input and cleans the whole text in onUpdate, so the
  // two cannot disagree on what a name may hold.
  if (engine::ui::TextInput* input = insert_name.get()) input->characterFilter = nameCharacter;
  profile_image_load();
  invatecode();
  set_player_info();
  // Draws the rows from the list at hand, so the panel is not blank while the request below is
  // under way.
  create_friends_list();
  // The friends as the server knows them now; the answer rebuilds the rows.
  if (net::NetHandler* n = net::serverClient(world())) n->FriendList();
}

void profile::onUpdate() {
  if (engine::ui::TextInput* input = insert_name.get()) {
    std::string kept = nameFilter(input->text());
    // Written back only when the filter dropped something; an unchanged text is left untouched
    // each frame.
    if (kept != input->text()) input->setText(kept);
  }
}

void profile::onBack() {
  // One press closes one thing: the first inner card found open takes the key, and the panel
  // itself closes only when none is. The reward card goes through its own close method so that
  // Back also refreshes the ball counter.
  if (shown(change_name_panel)) return closeChangeName();
  if (shown(friend_invate_faild_panel)) return closeInviteFailure();
  if (shown(NewFriendReward)) return closeNewFriendReward();
  if (shown(remove_panel)) return setShown(remove_panel, false);
  BackBtn();
}

void profile::profile_image_load() {
  // Only the presence of the key matters here, not which avatar it names.
  bool chosen = Prefs(world()).has(keys::ActiveAvatar);
  setShown(Defult, !chosen);
  setShown(ActiveAvatar, chosen);
}

void profile::invatecode() {
  // An empty stored code shows as `kNoCode`, so the label is never left blank.
  std::string code = Prefs(world()).get(keys::invate_code);
  if (engine::ui::TextLabel* l = invate_code.get()) l->text = code.empty() ? std::string(kNoCode) : code;
}

void profile::set_player_info() {
  Prefs prefs(world());
  std::string id = prefs.get(keys::player_id);
  std::string name = prefs.get(keys::display_name);
  // A player without a display name is shown by id, in which case both labels read the same.
  if (engine::ui::TextLabel* l = userrname.get()) l->text = name.empty() ? id : name;
  if (engine::ui::TextLabel* l = userid.get()) l->text = id;
}

// Replaces every row with one per entry of the client's list. It runs on enable and again when the
// server answers, possibly twice within a frame. Without a list or its content object nothing
// changes; without a client the old rows go and the empty-list text shows.
void profile::create_friends_list() {
  net::NetHandler* n = net::serverClient(world());
  engine::ui::ScrollList* list = friends_list.get();
  if (!list || !list->content.get()) return;
  engine::Object& parent = list->content.get()->object();
  // The old rows go at the end of this frame; hidden now, they take no tap meanwhile.
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    if (engine::Object* row = parent.child(i); row && !row->destroyQueued()) {
      // Destruction is deferred, so the child count holds still during this loop. Rows queued by
      // an earlier rebuild in the same frame are still children, which is why they are skipped
      // above.
      row->setActive(false);
      world().destroy(*row);
    }
  const std::size_t count = n ? n->friends_list.size() : 0;
  // The list is told its row count before any row is placed by index.
  list->setRowCount(static_cast<int>(count));
  setShown(TextEmptyList, count == 0);
  for (std::size_t i = 0; i < count; ++i) {
    const net::friend_record& f = n->friends_list[i];
    engine::Object& row =
        world().instantiate(friend_object, "friend_object", glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &parent);
    if (auto* rect = row.get<engine::ui::RectTransform>()) list->placeRow(*rect, static_cast<int>(i));
    auto* element = row.get<UIFriendElementPrefab>();
    if (!element) continue;
    // Copied into the row so that it needs no link back to the client's list, which a later answer
    // may replace.
    element->currentFriendName = f.currentFriendName;
    element->currentFriendLevel = f.currentFriendLevel;
    element->currentFriendId = f.user_id;
    element->is_received_gift = f.is_received;
    element->gift_balls = f.balls;
    element->AvatarName = f.Avatar;
    // Each row gets the same two panels and three buttons; the rows sort out among themselves
    // whose friend a confirmation removes.
    element->friend_panel = friend_panel;
    element->remove_panel = remove_panel;
    element->ok = ok;
    element->remove = remove;
    element->cancel = cancel;
  }
}

// With a page stack the close goes through it, so the stack can bring back what lay behind;
// without one the panel just hides itself.
void profile::BackBtn() {
  if (MenuPages* s = stack.get())
    s->close(object());
  else
    object().setActive(false);
}

void profile::share() {
  Prefs prefs(world());
  // Without a stored token nothing is shared and the counter does not move.
  if (prefs.get(keys::Token).empty()) return;
  prefs.add(keys::share_counter, 1);
  // Read after the increment, so the first share counts as 1. Only the 1st, 5th, 10th, 20th and
  // 50th shares are reported; the 2nd, for example, opens the share dialog without an event.
  const int n = prefs.get(keys::share_counter);
  if (n == 1 || n == 5 || n == 10 || n == 20 || n == 50)
    world().services().analytics->designEvent("ShareInviteId:ShareCounter:" + std::to_string(n));
  std::string code = invate_code.get() ? invate_code.get()->text : std::string();
  world().services().device->share("SUBJECT",
                                   shareText(world().services().settings->text("share.install_link"), code));
}

void profile::change_player_name() {
  engine::ui::TextInput* input = insert_name.get();
  if (!input || input->text().empty()) return;
  // The client is checked before the loading card goes up; otherwise the card would wait for an
  // answer to a request that was never sent.
  net::NetHandler* n = net::serverClient(world());
  if (!n) return;
  net::showLoading(world());
  n->UpdateDisplayName(input->text());
  // Cleared only after the text has been handed over. The name label is not touched here: it
  // changes when `showNameAnswer` reads the preferences again.
  input->setText(std::string());
  setShown(change_name_panel, false);
}

void profile::showNameAnswer(bool changed) {
  // Reads the stored name again whether or not the change was accepted, so after a refusal the
  // label shows the name still in force.
  set_player_info();
  if (engine::ui::TextLabel* l = nameAnswer.get())
    l->text = changed ? "نام تازه ثبت شد" : "نام ثبت نشد: ۱ تا ۱۶ حرف یا رقم بنویس";
}

void profile::add_friend() {
  engine::ui::TextInput* input = friend_code.get();
  if (!input || input->text().empty()) return;
  std::string code = input->text();
  // Compared with the code on the label, and the input keeps its text after this refusal, unlike
  // after a request that was sent.
  if (invate_code.get() && code == invate_code.get()->text) {
    // The player's own code: refused here, nothing is sent.
    showInviteFailure(panel_manager::kWrongInviteCode);
    return;
  }
  net::NetHandler* n = net::serverClient(world());
  if (!n) return;
  n->AddFriend(code);
  input->setText(std::string());
  net::showLoading(world());
}

void profile::openOwnProfile() {
  if (net::NetHandler* n = net::serverClient(world())) n->Profile(Prefs(world()).get(keys::id_in_server));
}

void profile::openFriendsByLevel() {
  // Checked before this panel hides, so a missing friends panel does not leave the player with
  // neither.
  FriendsMenuHandler* f = friendsByLevel.get();
  if (!f) return;
  object().setActive(false);
  f->OpenFriendsPanel();
}

void profile::openChangeName() {
  setShown(change_name_panel, true);
}
void profile::closeChangeName() {
  setShown(change_name_panel, false);
}
void profile::closeInviteFailure() {
  setShown(friend_invate_faild_panel, false);
}

void profile::closeNewFriendReward() {
  // The menu's ball counter is refreshed as the card closes, not when the reward arrives. A canvas
  // without the menu handler skips that and the card still closes.
  if (engine::Object* canvas = world().find("UICanvas"))
    if (auto* menu = canvas->get<MainMenuHandler>()) menu->BallsCounterSet();
  setShown(NewFriendReward, false);
}

void profile::showInviteFailure(std::string_view message) {
  setShown(friend_invate_faild_panel, true);
  // Two handles are followed, the message component and its label; if either is gone the card
  // shows with the text it had.
  if (engine::ui::TextLabel* l = faildMessages.get() ? faildMessages.get()->error.get() : nullptr)
    l->text = std::string(message);
}

void profile::showNewFriendReward(int balls) {
  // The amount goes in before the card shows, in Persian digits: 10 reads ۱۰.
  if (engine::ui::TextLabel* l = NewFriendReward_ball_bumber_text.get())
    l->text = base::persianDigits(std::to_string(balls));
  setShown(NewFriendReward, true);
}

// The canvas's own-profile button: the same public profile.
void MainMenuHandler::OpenProfile() {
  // Differs from `openOwnProfile` only when there is no client: that one stays silent, this one
  // gives the player an answer.
  if (net::NetHandler* n = net::serverClient(world()))
    n->Profile(Prefs(world()).get(keys::id_in_server));
  else
    answerWithoutServerClient();
}

}  // namespace vandrel::game
