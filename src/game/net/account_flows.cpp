#include "game/net/account_flows.hpp"

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/net/answer_views.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/net/progress_snapshot.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game::net {
namespace code = protocol::code;

namespace {

using Reply = void (*)(NetHandler&, const Result<Answer>&);

// Sends with the client's rules; the reply runs only while the client lives.
void sendFor(NetHandler& net, const Request& request, Reply reply) {
  engine::Handle<NetHandler> self(&net);
  net.sendThen(request, [self, reply](const platform::HttpResponse& r) {
    self.with([&](NetHandler& n) { reply(n, readAnswer(r)); });
  });
}

void setFlag(engine::World& world, const Key<std::string>& key, bool value) {
  Prefs(world).set(key, value ? "true" : "false");
}

// The friend list and the account-link gift are asked for here; their answers are handled by
// the friends and gifts side of the client.
void requestFriendList(NetHandler& net) {
  net.send(requests::FriendList());
}

void onRegister(NetHandler& net, const Result<Answer>& a) {
  engine::World& world = net.world();
  Prefs prefs(world);
  auto failed = [&](const std::string& why) {
    base::logWarning("net", "sign-in exchange failed: " + why);
    hideLoading(world);
    setFlag(world, keys::Register_process_not_complate, true);
  };
  if (!a.ok()) return failed(a.error());
  if (a.value().is(code::Maintenance)) {
    // Half linked: the next start signs out again. The message takes the loading panel away.
    setFlag(world, keys::Register_process_not_complate, true);
    showMessage(world, Message::Maintenance);
    return;
  }
  if (!a.value().is(code::Ok) && !a.value().is(code::Created)) {
    base::logWarning("net", "sign-in refused: code " + a.value().code);
    hideLoading(world);
    return;
  }
  // The answer is checked whole before anything is written.
  const nlohmann::json& doc = a.value().document;
  auto token = textAt(doc, {"data", 0, "token"});
  if (!token.ok()) return failed(token.error());
  if (token.value().empty()) return failed("empty token");
  auto first = member(doc, {"data", 0, "is_first_time"});
  if (!first.ok()) return failed(first.error());
  // Only the JSON boolean false names an account that was there before.
  const bool existing = first.value()->is_boolean() && !first.value()->get<bool>();

  prefs.set(keys::sign_in_status, "true");
  prefs.set(keys::Token, token.value());
  net.rebuildHeader();
  if (existing) {
    // Stays "true" until the download has been applied (NetHandler's download handler clears
    // it), so a start in between signs out rather than keeping a guest's state on the account.
    setFlag(world, keys::Register_process_not_complate, true);
    net.getGameData();
    net.UserName();
    net.InviteCode();
    requestFriendList(net);
    showLoading(world);
  } else {
    net.send(requests::GiftGmail());
    net.setGameData();
    requestFriendList(net);
    net.InviteCode();
    net.UserName();
    setFlag(world, keys::Register_process_not_complate, false);
  }
}

void onUpdateProfile(NetHandler& net, const Result<Answer>& a) {
  if (!a.ok()) return showMessage(net.world(), Message::ConnectionProblem);
  if (a.value().is(code::Maintenance)) return showMessage(net.world(), Message::Maintenance);
  net.UserName();
}

void onUserBestLevel(NetHandler& net, const Result<Answer>& a) {
  engine::World& world = net.world();
  auto failed = [&](const std::string& why) {
    base::logWarning("net", "progress choice: " + why);
    hideLoading(world);
  };
  if (!a.ok()) return failed(a.error());
  if (a.value().is(code::Maintenance)) return showMessage(world, Message::Maintenance);
  auto text = member(a.value().document, {"data", 0, "profile", "data"});
  if (!text.ok()) return failed(text.error());
  if (!text.value()->is_string()) return failed("the server holds no progress for this account");
  net.game_data = nlohmann::json::parse(text.value()->get<std::string>(), nullptr, false);
  if (net.game_data.is_discarded()) return failed("profile.data is not JSON");
  auto serverBest = integerAt(net.game_data, {"BestLevel"}, 16);
  if (!serverBest.ok()) return failed(serverBest.error());
  hideLoading(world);
  if (ProgressChoiceView* panel = progressChoiceView(world))
    panel->show(static_cast<int>(serverBest.value()), Prefs(world).get(keys::BestLevel));
}

}  // namespace

NetHandler* netHandler(engine::World& world) {
  engine::Object* manager = world.find("gamemanager");
  if (!manager || manager->childCount() == 0) return nullptr;
  return manager->child(0)->get<NetHandler>();
}

void Register(NetHandler& net, const std::string& idToken) {
  showLoading(net.world());
  if (gamemanager* m = net.gm.get()) progressDocument(*m);  // the snapshot, as the exchange starts
  sendFor(net, requests::Register(idToken), &onRegister);
}

void signOutToGuest(NetHandler& net) {
  engine::World& world = net.world();
  if (auto* signin = world.services().signin.get()) signin->signOut();
  Prefs(world).set(keys::sign_in_status, "false");
  net.gust();
  setFlag(world, keys::Register_process_not_complate, false);
}

void UpdateProfileBtn(NetHandler& net, const std::string& displayName) {
  sendFor(net, requests::UpdateProfileBtn(displayName), &onUpdateProfile);
}

void user_best_level(NetHandler& net) {
  engine::World& world = net.world();
  showLoading(world);
  net.rebuildHeader();
  // Without internet nothing is sent; the message takes the loading panel away.
  if (!net.online()) return showMessage(world, Message::NoInternet);
  sendFor(net, requests::user_best_level(), &onUserBestLevel);
}

void useServerProgress(NetHandler& net) {
  net.getGameData();
  net.UserName();
  net.InviteCode();
  requestFriendList(net);
  showLoading(net.world());
  setFlag(net.world(), keys::Register_process_not_complate, false);
}

void usePhoneProgress(NetHandler& net) {
  // The player chose the phone: a download still owed would replace it.
  setFlag(net.world(), keys::TakeGameData_faild, false);
  net.setGameData();
  net.UserName();
  net.InviteCode();
  requestFriendList(net);
  showLoading(net.world());
  setFlag(net.world(), keys::Register_process_not_complate, false);
}

}  // namespace vandrel::game::net
