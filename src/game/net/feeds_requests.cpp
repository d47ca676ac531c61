// The server's clock, the news, the challenge feed, the account-link gift and the banner
// metadata: what each answer writes and which panel it feeds.

#include <string>

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/net/answer_views.hpp"
#include "game/net/current_canvas.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/prefs.hpp"
#include "platform/device_services.hpp"
#include "platform/services.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game::net {
namespace code = protocol::code;

namespace {

// There is no leading slash: ReadMetaData puts one in front for the embedded server and joins the
// text as it stands to a remote base address.
constexpr std::string_view kMetadataQuery = "meta/read?gameKey=telvo";

// Takes the answer itself, so callers must have tested `a.ok()` before they unwrap it.
bool success(const Answer& a) {
  return a.is(code::Ok) || a.is(code::Created);
}

}  // namespace

// ---- the server's clock

void NetHandler::CurrentTime(int type) {
  if (!online()) {
    if (canvasExists(world())) showMessage(world(), Message::NoInternet);
    return;
  }
  engine::Handle<NetHandler> self(this);
  // A lambda is used because `type` has to travel with the request; the handlers passed to `send`
  // receive the response alone.
  sendWith(requests::CurrentTime(), [type](NetHandler& n, const platform::HttpResponse& r) {
    engine::World& w = n.world();
    auto a = n.take(r);
    if (!a.ok()) {
      if (canvasExists(w)) showMessage(w, Message::ConnectionProblem);
      return;
    }
    if (a.value().is(code::Maintenance)) {
      if (canvasExists(w)) showMessage(w, Message::Maintenance);
      return;
    }
    if (!success(a.value())) return;
    auto stamp = member(n.response, {"data", 0, "timestamp"});
    // A missing timestamp is turned into a failed result here, so that it and an unreadable one
    // end in the same branch below.
    auto t = stamp.ok() ? secondsForm(*stamp.value()) : Result<std::int64_t>(fail(stamp.error()));
    if (!t.ok()) {
      if (canvasExists(w)) showMessage(w, Message::ConnectionProblem);
      return;
    }
    n.serverTime = t.value();
    // Only type 0 goes on to the free-ball clock and the gift request; other types just refresh
    // `serverTime`. The gift request is therefore sent after a clock answer that could be read.
    if (type == 0) {
      if (SocialView* social = socialView(w)) social->showFreeBallClock(t.value());
      n.GiftGmail();
    }
    hideLoading(w);
  });
}

// ---- the news

void NetHandler::GetNews() {
  // A player with no level reached yet gets no news, and neither does one who is offline; no
  // message is shown in either case.
  if (!online() || Prefs(world()).get(keys::BestLevel) <= 0) return;
  send(requests::GetNews(), &NetHandler::onGetNews);
}

void NetHandler::onGetNews(const platform::HttpResponse& r) {
  auto a = take(r);
  if (!a.ok() || !success(a.value())) return;
  auto data = member(response, {"data"});
  // The test for an empty list must come before `back()`, which is undefined on an empty array.
  if (!data.ok() || !data.value()->is_array() || data.value()->empty()) return;
  const nlohmann::json& last = data.value()->back();
  // The four keys are written together or not at all.
  auto id = textAt(last, {"id"});
  auto title = textAt(last, {"title"});
  auto body = textAt(last, {"body"});
  auto link = member(last, {"link"});
  // The link only has to be present. A missing one drops the item, while a null or non-text one
  // becomes an empty link just below.
  if (!id.ok() || !title.ok() || !body.ok() || !link.ok()) {
    base::logWarning("net", "news item not readable");
    return;
  }
  std::string linkText = link.value()->is_string() ? link.value()->get<std::string>() : std::string();
  Prefs prefs(world());
  prefs.transaction([&] {
    prefs.set(keys::NewsId, id.value());
    prefs.set(keys::newsTitle, title.value());
    prefs.set(keys::newsBody, body.value());
    prefs.set(keys::LinkUrl, linkText);
  });
}

// ---- the challenge feed

void NetHandler::Challenge() {
  if (!online()) return;
  send(requests::Challenge(), &NetHandler::onChallenge);
}

// The element is read whole before anything is stored, so an unreadable challenge leaves the
// running one's scores, order and end time untouched.
void NetHandler::onChallenge(const platform::HttpResponse& r) {
  auto a = take(r);
  engine::World& w = world();
  if (!a.ok()) {
    if (canvasExists(w)) showMessage(w, Message::ConnectionProblem);
    return;
  }
  if (a.value().is(code::Maintenance)) {
    if (canvasExists(w)) showMessage(w, Message::Maintenance);
    return;
  }
  if (success(a.value())) {
    auto element = member(response, {"data", 0});
    auto feed = element.ok() ? challengeFrom(*element.value()) : Result<ChallengeFeed>(fail(element.error()));
    if (!feed.ok()) {
      base::logWarning("net", "challenge: " + feed.error());
      if (canvasExists(w)) showMessage(w, Message::ConnectionProblem);
      return;
    }
    const ChallengeFeed& c = feed.value();
    Prefs prefs(w);
    prefs.transaction([&] {
      // With 7 stored, an answer of 8 clears the old results and stores 8. An answer of 7 keeps
      // the player's scores, and so does a 6, which also leaves the stored order at 7.
      if (prefs.has(keys::Order) && prefs.get(keys::Order) < c.order) {
        // A new challenge: the last one's rows, score and medals go.
        prefs.set(keys::ChallengeCurrentScore, 0.0f);
        for (const auto& row : keys::Row) prefs.set(row, 0);
        for (const auto& text : keys::Challeng) prefs.set(text, "");
        prefs.set(keys::ChallengeGold, 0);
        prefs.set(keys::ChallengeSilver, 0);
        prefs.set(keys::ChallengeBronz, 0);
        prefs.set(keys::Order, static_cast<std::int32_t>(c.order));
      } else if (!prefs.has(keys::Order)) {
        // With no order stored yet there is no earlier challenge to compare with, so the number is
        // recorded and nothing is cleared.
        prefs.set(keys::Order, static_cast<std::int32_t>(c.order));
      }
      // Written in all of these cases, so a changed end time of the same challenge is taken over
      // too.
      prefs.set(keys::ChallegeEndTime, std::to_string(c.finish_at));
    });
    challenge = c;
  }
  if (canvasExists(w)) hideLoading(w);
}

// ---- the account-link gift

void NetHandler::GiftGmail() {
  send(requests::GiftGmail(), &NetHandler::onGiftGmail);
}

// The gift is shown only when both the code and its used mark could be read; the loading panel
// goes away whatever the answer was.
void NetHandler::onGiftGmail(const platform::HttpResponse& r) {
  auto a = take(r);
  engine::World& w = world();
  if (a.ok() && success(a.value())) {
    auto giftCode = textAt(response, {"data", 0, "code"});
    auto used = textAt(response, {"data", 0, "is_used_by_both"});
    if (giftCode.ok() && used.ok())
      if (SocialView* social = socialView(w)) social->showLinkGift(giftCode.value(), used.value());
  }
  if (canvasExists(w)) hideLoading(w);
}

// ---- the banner metadata

void NetHandler::ReadMetaData() {
  if (metadataRead_) return;
  // Set before sending, so a second call made while the answer is still on its way sends nothing.
  // A failed read does not clear the flag.
  metadataRead_ = true;
  auto& settings = *world().services().settings;
  Request r;
  r.operation = "ReadMetaData";
  r.endpoint = protocol::Endpoint{protocol::Method::Get, "meta/read"};
  r.headers = Headers::Layer;
  r.offline = Offline::NoTest;
  // The embedded server serves the metadata on its own host; a remote one has its own address.
  r.path = settings.text("server.base_url") == platform::kEmbeddedServer
               ? "/" + std::string(kMetadataQuery)
               : settings.text("metadata.base_url") + std::string(kMetadataQuery);
  send(r, &NetHandler::onReadMetaData);
}

// The body is parsed into a local document and `response` is left alone. Parsing runs with
// exceptions turned off, so a broken body gives a discarded value that is tested next.
void NetHandler::onReadMetaData(const platform::HttpResponse& r) {
  if (r.status != 200 && r.status != 201) return;
  auto document = nlohmann::json::parse(r.body, nullptr, false);
  if (document.is_discarded()) return;
  auto m = member(document, {"data", 1, "data"});
  if (!m.ok()) return;
  auto shown = member(*m.value(), {"adbannervandrel"});
  if (!shown.ok()) return;
  auto on = booleanForm(*shown.value());
  if (!on.ok()) return;
  // Turning the banner off needs no other field. Turning it on needs both images and the link, and
  // if one is missing the earlier banner state stays.
  if (!on.value()) {
    adBanner = false;
    return;
  }
  auto image = textAt(*m.value(), {"adbannervandrelimage"});
  auto image3 = textAt(*m.value(), {"adbannervandrel3d"});
  auto link = textAt(*m.value(), {"adbannervandrellink"});
  if (!image.ok() || !image3.ok() || !link.ok()) return;
  // The banner's link comes from the server: a banner whose link may not open is not shown.
  if (auto allowed = platform::checkViewUri(link.value(), world().services().settings->list("store.schemes"));
      !allowed.ok()) {
    // Nothing has been assigned at this point, so a refused link leaves the banner fields as they
    // were.
    base::logWarning("net", "banner link refused: " + allowed.error());
    return;
  }
  adBanner = true;
  linkImageBanner = image.value();
  linkImageBanner3 = image3.value();
  linkBanner = link.value();
  Prefs prefs(world());
  // The stored `bannerDontshow` belongs to the link stored with it. A different link erases both,
  // so the choice made for one banner does not hide the next; the same link keeps them.
  if (prefs.get(keys::finalBannerLink) != linkBanner) {
    prefs.transaction([&] {
      prefs.erase(keys::bannerDontshow);
      prefs.erase(keys::finalBannerLink);
    });
  }
}

}  // namespace vandrel::game::net
