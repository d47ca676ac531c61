#include "game/net/net_handler.hpp"

#include <locale>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "engine/core/world.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/progress_download.hpp"
#include "game/net/progress_snapshot.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "game/state/prefs.hpp"
#include "platform/services.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game::net {
namespace code = protocol::code;

// Without a stored token the player is registered as a guest and onGust starts the account
// requests; with one they start here.
void NetHandler::onStart() {
  // Numbers and dates are written and read in the invariant culture.
  std::locale::global(std::locale::classic());
  // The gamemanager is looked up on the parent object. If none is found gm stays empty, and
  // uploads and downloads end by setting their retry flags.
  if (engine::Object* parent = object().parent()) gm = parent->get<gamemanager>();
  rebuildHeader();
  Prefs prefs(world());
  if (prefs.get(keys::Token).empty()) {
    gust();
  } else {
    prefs.set(keys::tournomentIsopen, "false");
    turnomentstatus();
    CupStatus();
    CupButtonStatus();
    UserName();
    GetNews();
    CupText();
  }
  ReadMetaData();
  // The flags live in the preferences, so this check also picks up work that failed in an earlier
  // run.
  invokeRepeating(kFirstCheck, kCheckInterval, [this] { CheckDataFaild(); });
}

// The header holds a copy of the token, so it must be rebuilt after the token changes. The whole
// map is replaced, which drops entries added to it elsewhere.
void NetHandler::rebuildHeader() {
  header = {{"Authorization", "Bearer " + Prefs(world()).get(keys::Token)}};
}

// A forced answer wins over everything else. The embedded server needs no network and counts as
// online; for other servers the platform's reachability decides.
bool NetHandler::online() const {
  auto& services = world().services();
  if (auto forced = services.reachability->forced()) return *forced;
  if (services.settings && services.settings->text("server.base_url") == platform::kEmbeddedServer)
    return true;
  return services.reachability->isReachable();
}

void NetHandler::setFlag(const Key<std::string>& key, bool value) {
  Prefs(world()).set(key, value ? "true" : "false");
}

bool NetHandler::flagIs(const Key<std::string>& key, std::string_view value) const {
  return Prefs(world()).get(key) == value;
}

void NetHandler::send(const Request& request, Handler handler) {
  engine::Handle<NetHandler> self(this);
  sendThen(request, [self, handler](const platform::HttpResponse& r) {
    if (!handler) return;
    // What one answer writes reaches the disk in one commit.
    self.with([&](NetHandler& n) { Prefs(n.world()).transaction([&] { (n.*handler)(r); }); });
  });
}

void NetHandler::sendThen(const Request& request, platform::HttpCompletion done) {
  if (request.offline != Offline::NoTest && !online()) {
    switch (request.offline) {
      case Offline::SetFlag:
        if (request.failureFlag) setFlag(*request.failureFlag, true);
        break;
      case Offline::ShowMessage:
        showMessage(world(), Message::NoInternet);
        break;
      default:
        break;
    }
    return;
  }
  std::map<std::string, std::string> headers;
  switch (request.headers) {
    case Headers::None:
      break;
    case Headers::Shared:
      headers = header;
      break;
    case Headers::Signed: {
      headers = header;
      auto body = nlohmann::json::parse(request.body, nullptr, false);
      std::string score = body.is_object() && body.value("score", "").size() ? body.value("score", "") : "0";
      headers[std::string(protocol::kSignatureHeader)] =
          scoreSignature(static_cast<float>(base::parseDecimal(score).value_or(0.0)));
      break;
    }
    case Headers::Layer:
      headers = {{"layer", "3"}};
      break;
  }
  if (request.hasBody && request.headers != Headers::None) headers["Content-Type"] = "application/json";
  const bool post = request.endpoint.method == protocol::Method::Post;
  world().services().server->send(post ? "POST" : "GET", request.path, std::move(headers), request.body,
                                  std::move(done));
}

// Stores the answer's document in `response` for the handler to read. After a failure `response`
// becomes null JSON, so values of an earlier answer cannot be mistaken for this one's. Each call
// replaces the document, and references into the old one end with it.
Result<Answer> NetHandler::take(const platform::HttpResponse& r) {
  auto a = readAnswer(r);
  response = a.ok() ? a.value().document : nlohmann::json();
  return a;
}

// ---- guest registration

void NetHandler::gust() {
  send(requests::gust(), &NetHandler::onGust);
}

void NetHandler::onGust(const platform::HttpResponse& r) {
  auto a = take(r);
  if (a.ok() && a.value().is(code::Maintenance)) {
    setFlag(keys::gust_faild, true);
    return;
  }
  // Any other code counts as an answer; the token decides.
  auto token = a.ok() ? textAt(response, {"data", 0, "token"}) : Result<std::string>(fail(a.error()));
  if (!token.ok() || token.value().empty()) {
    base::logWarning("net", "guest registration failed: " + (token.ok() ? "empty token" : token.error()));
    setFlag(keys::gust_faild, true);
    return;
  }
  Prefs(world()).set(keys::Token, token.value());
  setFlag(keys::gust_faild, false);
  // A new account has nothing to download (a download owed to the account left behind would
  // hold every upload back).
  if (flagIs(keys::TakeGameData_faild, "true")) setFlag(keys::TakeGameData_faild, false);
  rebuildHeader();
  setGameData();
  InviteCode();
  send(requests::FriendList(), &NetHandler::onFriendList);  // no loading panel at the start
  UserName();
  // The competitions' state, as a start with a token asks it: the home page's tournament and cup
  // buttons show what the server holds from the first session on.
  turnomentstatus();
  CupStatus();
  CupButtonStatus();
  CupText();
  if (canvasExists(world())) hideLoading(world());
}

// ---- the account

void NetHandler::UserName() {
  send(requests::UserName(), &NetHandler::onUserName);
}

void NetHandler::onUserName(const platform::HttpResponse& r) {
  auto a = take(r);
  Prefs prefs(world());
  auto failed = [&](const std::string& why) {
    base::logWarning("net", "account fetch: " + why);
    if (canvasExists(world())) hideLoading(world());
  };
  if (!a.ok()) return failed(a.error());
  if (a.value().is(code::Maintenance)) return;
  if (a.value().is(code::LoginLost)) {
    // The login is lost. The local progress is kept (not zeroed): the new guest uploads it.
    base::logWarning("net", "the server no longer knows this login; registering a new guest");
    prefs.set(keys::sign_in_status, "false");
    gust();
    if (world().sceneCount() > 0) world().loadScene(0);
  }
  auto username = textAt(response, {"data", 0, "username"});
  if (!username.ok()) return failed(username.error());
  prefs.set(keys::player_id, username.value());
  auto id = textAt(response, {"data", 0, "id"});
  if (!id.ok()) return failed(id.error());
  prefs.set(keys::id_in_server, id.value());
  auto shown = member(response, {"data", 0, "profile", "display_name"});
  if (!shown.ok()) return failed(shown.error());
  std::string displayName = username.value();
  if (!shown.value()->is_null()) {
    auto text = textForm(*shown.value());
    if (!text.ok()) return failed("profile.display_name: " + text.error());
    displayName = text.value();
  }
  prefs.set(keys::display_name, displayName);
  if (canvasExists(world())) hideLoading(world());
  if (prefs.get(keys::sign_in_status) == "true") {
    auto email = member(response, {"data", 0, "email"});
    if (!email.ok()) return failed(email.error());
    if (email.value()->is_null() || (email.value()->is_string() && email.value()->get<std::string>().empty()))
      prefs.set(keys::sign_in_status, "false");
  }
}

void NetHandler::InviteCode() {
  send(requests::InviteCode(), &NetHandler::onInviteCode);
}

void NetHandler::onInviteCode(const platform::HttpResponse& r) {
  auto a = take(r);
  auto done = [&] {
    if (canvasExists(world())) hideLoading(world());
  };
  if (!a.ok()) {
    setFlag(keys::InviteCode_failed, true);
    return done();
  }
  if (a.value().is(code::Maintenance)) {
    setFlag(keys::InviteCode_failed, true);
    return done();
  }
  auto invite = textAt(response, {"data", 0, "profile", "invite_code"});
  if (!invite.ok()) {
    base::logWarning("net", "invite-code fetch: " + invite.error());
    setFlag(keys::InviteCode_failed, true);
    return done();
  }
  Prefs(world()).set(keys::invate_code, invite.value());
  setFlag(keys::InviteCode_failed, false);
  done();
}

// ---- the progress upload

void NetHandler::setGameData() {
  rebuildHeader();
  if (!online()) {
    setFlag(keys::SendGameData_faild, true);
    return;
  }
  if (downloadPending_ || flagIs(keys::TakeGameData_faild, "true")) {
    // The local state is about to be replaced: an upload now could overwrite the server's
    // progress with it. The check sends it once the download is applied.
    setFlag(keys::SendGameData_faild, true);
    return;
  }
  gamemanager* manager = gm.get();
  if (!manager) {
    base::logWarning("net", "no gamemanager to upload from");
    setFlag(keys::SendGameData_faild, true);
    return;
  }
  const std::string document =
      progressDocument(*manager).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  send(requests::setGameData(document), &NetHandler::onSetGameData);
}

void NetHandler::onSetGameData(const platform::HttpResponse& r) {
  auto a = take(r);
  // Only "200" and "201" mean the server stored the document; a refusal is not a success.
  const bool stored = a.ok() && (a.value().is(code::Ok) || a.value().is(code::Created));
  // 409: the server holds its newer document back from this state (just after a sign-in to an
  // existing account) and the download brings it; sending the same state again would not help.
  const bool heldBack = a.ok() && a.value().is("409");
  if (heldBack) {
    base::logInfo("net", "progress upload held back by the server: its own document is newer");
    setFlag(keys::SendGameData_faild, false);
  } else if (stored) {
    setFlag(keys::SendGameData_faild, false);
    Prefs prefs(world());
    prefs.set(keys::last_bestlevel, prefs.get(keys::BestLevel));
  } else {
    base::logWarning("net", "progress upload not stored: " + (a.ok() ? "code " + a.value().code : a.error()));
    setFlag(keys::SendGameData_faild, true);
  }
  if (canvasExists(world())) hideLoading(world());
}

// ---- the progress download

void NetHandler::getGameData() {
  rebuildHeader();
  if (!online()) {
    setFlag(keys::TakeGameData_faild, true);
    return;
  }
  downloadPending_ = true;
  send(requests::getGameData(), &NetHandler::onGetGameData);
}

void NetHandler::onGetGameData(const platform::HttpResponse& r) {
  downloadPending_ = false;
  auto a = take(r);
  auto failed = [&](const std::string& why) {
    base::logWarning("net", "progress download not applied: " + why);
    setFlag(keys::TakeGameData_faild, true);
    if (canvasExists(world())) hideLoading(world());
  };
  if (!a.ok()) return failed(a.error());
  if (a.value().is(code::Maintenance)) return failed("code 503");
  auto text = member(response, {"data", 0, "profile", "data"});
  if (!text.ok()) return failed(text.error());
  if (!text.value()->is_string()) return failed("profile.data is not a text");
  auto invite = textAt(response, {"data", 0, "profile", "invite_code"});
  if (!invite.ok()) return failed(invite.error());
  game_data = nlohmann::json::parse(text.value()->get<std::string>(), nullptr, false);
  if (game_data.is_discarded()) return failed("profile.data is not JSON");
  gamemanager* manager = gm.get();
  if (!manager) return failed("no gamemanager");
  if (auto applied = applyProgressDocument(*manager, game_data); !applied.ok())
    return failed(applied.error());
  Prefs prefs(world());
  setFlag(keys::TakeGameData_faild, false);
  // A sign-in to an existing account is complete once its progress is here.
  setFlag(keys::Register_process_not_complate, false);
  prefs.set(keys::invate_code, invite.value());
  progressDocument(*manager);  // the snapshot, from the state just applied
  if (canvasExists(world())) hideLoading(world());
  // Every component starts again from the downloaded state.
  if (world().sceneCount() > 0) world().loadScene(0);
}

// ---- the retries

void NetHandler::CheckDataFaild() {
  if (!online()) return;
  if (flagIs(keys::gust_faild, "true")) gust();
  if (!flagIs(keys::gust_faild, "false")) return;
  if (flagIs(keys::TakeGameData_faild, "true")) getGameData();
  if (flagIs(keys::SendGameData_faild, "true")) setGameData();
  if (flagIs(keys::InviteCode_failed, "true")) InviteCode();
  retryPrizeConsumes();
}

}  // namespace vandrel::game::net
