/*
 * Runs one friend row: on start it wires its own buttons and the detail and confirmation buttons
 * shared with the other rows, then writes its labels. Removal takes two steps, the trash button
 * arming this row and the shared remove button sending the request. The row's fields are read at
 * start, so whoever builds the row must fill them before then.
 */
#include "game/menus/profile/friend_row.hpp"

#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/server_client.hpp"
#include "game/state/prefs.hpp"

namespace vandrel::game {

namespace {
void setShown(const engine::Handle<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.get()) obj->setActive(on);
}
}  // namespace

// Two conditions: the stored gift counter is below the limit (9 passes, 10 does not), and this
// friend's gift has not been received.
bool UIFriendElementPrefab::giftShown() const {
  return Prefs(world()).get(keys::gift_counter) < kGiftLimit && !is_received_gift;
}

void UIFriendElementPrefab::onStart() {
  if (engine::ui::Button* g = gift.get()) {
    g->object().setActive(giftShown());
    g->onClick.add(*this, [this] { send_gift(); });
  }
  if (engine::ui::Button* t = trash.get())
    t->onClick.add(*this, [this] {
      setShown(remove_panel, true);
      // Pressing the shared remove button calls the listener of every live row; this flag marks
      // the one row that is meant.
      remove_flag = true;
    });
  if (engine::ui::Button* p = profileBtn.get()) p->onClick.add(*this, [this] { ShowProfileInfo(); });
  // The shared buttons: listeners owned by this row, and removed with it.
  if (engine::ui::Button* b = ok.get())
    okId_ = b->onClick.add(*this, [this] { setShown(friend_panel, false); });
  if (engine::ui::Button* b = remove.get())
    removeId_ = b->onClick.add(*this, [this] {
      setShown(remove_panel, false);
      // Rows that were not armed stop here. The armed row disarms itself before sending, so a
      // later confirmation for another friend does not remove this one again.
      if (!remove_flag) return;
      remove_flag = false;
      if (net::NetHandler* n = net::serverClient(world())) {
        net::showLoading(world());
        n->RemoveFriend(currentFriendId);
      }
    });
  if (engine::ui::Button* b = cancel.get())
    cancelId_ = b->onClick.add(*this, [this] {
      setShown(remove_panel, false);
      remove_flag = false;
    });
  showFields();
}

void UIFriendElementPrefab::onDestroy() {
  // The shared buttons outlive the row, so each listener is taken off by the id that onStart kept.
  if (engine::ui::Button* b = ok.get()) b->onClick.remove(okId_);
  if (engine::ui::Button* b = remove.get()) b->onClick.remove(removeId_);
  if (engine::ui::Button* b = cancel.get()) b->onClick.remove(cancelId_);
}

void UIFriendElementPrefab::showFields() {
  if (engine::ui::TextLabel* l = current_Friend_name.get()) l->text = currentFriendName;
  if (engine::ui::TextLabel* l = current_Friend_Level.get())
    l->text = "مرحله " + base::persianDigits(std::to_string(currentFriendLevel));
  if (engine::ui::TextLabel* l = giftText.get())
    l->text = base::persianDigits(std::to_string(gift_balls)) + " توپ";
  // The avatar is a choice of two marks: the name "Default" shows one, any other name shows the
  // other.
  const bool standard = AvatarName == "Default";
  setShown(defultAvatr, standard);
  setShown(ActiveAvatar, !standard);
}

void UIFriendElementPrefab::send_gift() {
  net::NetHandler* n = net::serverClient(world());
  if (!n) return;
  // The answer may come after a rebuilt list has destroyed this row, so the callback holds a
  // handle instead of `this` and does nothing once the row is gone.
  engine::Handle<UIFriendElementPrefab> self(this);
  n->claimFriendGift(currentFriendId, gift_balls, [self] {
    self.with([](UIFriendElementPrefab& row) {
      // Marked and hidden only when the claim is answered; until then the gift button stays as it
      // was.
      row.is_received_gift = true;
      if (engine::ui::Button* g = row.gift.get()) g->object().setActive(false);
    });
  });
}

void UIFriendElementPrefab::ShowProfileInfo() {
  if (net::NetHandler* n = net::serverClient(world())) n->Profile(currentFriendId);
}

}  // namespace vandrel::game
