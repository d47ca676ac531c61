/*
 * Runs the game's start as a chain that can stop at a panel: startUp mends and checks the stored
 * state, Detect settles the country, LoadSceneDaily checks connection and version, and
 * ContinueLoad opens the season scene. startUp and LoadSceneDaily hand over by timer, Detect by a
 * direct call, and a step that stops early schedules nothing more. startUp works out SeasonScene
 * and _maxSeason, which ContinueLoad reads later, so it has to run first. Ball counts go through
 * writeBalls, which keeps their tag in step.
 */
#include "game/state/initial_load.hpp"

#include <cmath>
#include <string>

#include "base/log.hpp"
#include "base/numbers.hpp"
#include "base/settings.hpp"
#include "engine/core/world.hpp"
#include "engine/scene3d/graphics_quality.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "game/state/keys.hpp"
#include "game/state/time_zone_country_detector.hpp"
#include "platform/services.hpp"

namespace vandrel::game {
namespace {

// The start-up scene and the ten scenes after the seasons.
constexpr int kScenesBesideSeasons = 11;

const char* marketEvent(InitialLoad::MarketPlace m) {
  switch (m) {
    case InitialLoad::MarketPlace::Bazaar:
      return "MarketPlace:Bazaar";
    case InitialLoad::MarketPlace::Myket:
      return "MarketPlace:Myket";
    case InitialLoad::MarketPlace::IranApps:
      return "MarketPlace:IranApps";
    case InitialLoad::MarketPlace::Google:
      return "MarketPlace:Google";
    case InitialLoad::MarketPlace::Bazik:
      return "MarketPlace:Bazik";
  }
  // Reached for a number outside the enum; startUp then sends no event.
  return nullptr;
}

void show(const engine::Handle<engine::Object>& o, bool visible) {
  o.with([&](engine::Object& obj) { obj.setActive(visible); });
}

}  // namespace

Prefs InitialLoad::prefs() const {
  return Prefs(world());
}

std::int32_t InitialLoad::integrityOffset() const {
  return static_cast<std::int32_t>(world().services().settings->integer("integrity.offset"));
}

// Decided by the settings, not by Market, which here only picks an analytics event.
bool InitialLoad::googlePlay() const {
  return world().services().settings->text("store.flavour") == "Google";
}

base::LocalDateTime InitialLoad::nowLocal() const {
  std::int64_t now = world().services().clock->nowUnixSeconds();
  // A clock the local calendar cannot hold compares as universal time.
  return base::localFromUnix(now).value_or(base::LocalDateTime{now});
}

std::optional<base::LocalDateTime> InitialLoad::storedDeadline(const Key<std::string>& key,
                                                               bool& present) const {
  // Tells an absent key from an unreadable one, since both return nothing: callers leave the state
  // alone for the first and treat the second as ended.
  present = prefs().has(key);
  if (!present) return std::nullopt;
  std::string text = prefs().get(key);
  // A damaged or foreign text, or a time beyond the calendar: the deadline counts as passed.
  auto seconds = base::parseInteger(text);
  std::optional<base::LocalDateTime> local = seconds ? base::localFromUnix(*seconds) : std::nullopt;
  if (!local)
    base::logWarning("startup", std::string(key.name) + " is not a Unix time the calendar holds (\"" + text +
                                    "\"); taken as ended");
  return local;
}

gamemanager& InitialLoad::ensureGamemanager() {
  // A manager from an earlier pass through the start-up scene is reused as it stands; it gets
  // neither the offset nor the client again.
  engine::Object* holder = world().find("gamemanager");
  if (holder)
    if (auto* gm = holder->get<gamemanager>()) return *gm;
  // Built apart from the world and adopted last, so nobody can find the object before it has its
  // offset and client.
  auto object = world().createDetached("gamemanager");
  auto& gm = object->add<gamemanager>();
  gm.integrityOffset = integrityOffset();
  if (addServerClient) addServerClient(*object);
  world().adopt(std::move(object));
  return gm;
}

// The start-up's writes (defaults, tags, the state brought up to date with the build) reach the
// disk in one commit.
void InitialLoad::onStart() {
  prefs().transaction([this] { startUp(); });
}

void InitialLoad::startUp() {
  auto& services = world().services();
  Prefs prefs = this->prefs();
  const std::int32_t offset = integrityOffset();
  ensureGamemanager();

  // 1-3: analytics, then what expired while the game was closed.
  services.analytics->initialize();
  // This order matters: the first call always assigns endtime, and the second replaces it only
  // when a readable challenge end has passed. Swapped, the challenge end would be lost.
  FinishUnixTimeStampToDateTime();
  CheckChallengeEnd();

  // 4-5
  if (!prefs.has(keys::GoldenShoes)) prefs.set(keys::GoldenShoes, 5);
  if (!services.device->permissionGranted(platform::Permission::Notifications))
    services.device->requestPermission(platform::Permission::Notifications, {});

  // 6-7: the integrity tags.
  writeMissingTags(prefs.store(), offset);
  // Has to follow writeMissingTags, or a first start would fail for want of tags, and to precede
  // the writeBalls calls below, which make a new tag from whatever count they store.
  if (!tagsMatch(prefs.store(), offset)) {
    username.with([&](engine::ui::TextLabel& l) { l.text = prefs.get(keys::player_id); });
    show(errorpanel, true);
    stoppedOnTagMismatch_ = true;
    base::logError("startup", "stored state does not match its integrity tags; the game stops here");
    // Detect is not scheduled on this path, so no season loads.
    return;
  }

  // 8-16: bring the state up to date with the build. The best level is read in its range, so the
  // season it gives is 1 or more.
  world().setTimeScale(1.0);
  // Scene 0 is the start-up and season n is scene n, so 17 scenes would give 6 seasons.
  _maxSeason = world().sceneCount() - kScenesBesideSeasons;
  const std::int32_t bestLevel = prefs.get(keys::BestLevel);
  const auto specialBalls = {keys::SpecialBall01, keys::SpecialBall02, keys::SpecialBall03};
  // Compares with the season count stored by the previous start, so it must run before MaxSeason
  // is overwritten below. With 6 stored, a best level of 60 sets all three special balls to 1.
  if (bestLevel == 10 * prefs.get(keys::MaxSeason))
    for (const auto& key : specialBalls) prefs.set(key, 1);
  prefs.set(keys::RewardBalls, RewardBalls);
  prefs.set(keys::MaxSeason, _maxSeason);
  // Ten levels make a season: best level 37 gives season 4 and, below, load level 37 - 40 + 10 =
  // 7. Best level 40 gives season 5, level 0.
  SeasonScene = bestLevel / 10 + 1;
  if (!prefs.has(keys::ShopNewTest)) prefs.set(keys::ShopNewTest, bestLevel == 0 ? 1 : 0);
  // Both conditions are needed: a player with progress but no stored count gets no first balls.
  if (!prefs.has(keys::Balls) && bestLevel == 0) writeBalls(prefs.store(), FirstBalls, offset);
  prefs.set(keys::LoadLevelNumber, bestLevel - 10 * SeasonScene + 10);
  prefs.set(keys::FirstStart, 0);

  // 17: the ball of a run that was killed mid-attempt, never below zero.
  if (prefs.get(keys::LostBall) == 1) {
    // The ball and the flag change together, so one lost ball is not charged twice. A count of 5
    // becomes 4; at 0 only the flag is cleared.
    prefs.transaction([&] {
      std::int32_t balls = prefs.get(keys::Balls);
      if (balls > 0) writeBalls(prefs.store(), balls - 1, offset);
      prefs.set(keys::LostBall, 0);
    });
  }

  // 18-19: special balls left active by the last run.
  if (prefs.get(keys::SpecialBall01) == 2) prefs.set(keys::SpecialBall01, 1);
  // Unlike the other two, this ball goes from 2 to 3, so the loop below, which raises only zeros,
  // leaves it there.
  if (prefs.get(keys::SpecialBall02) == 2) prefs.set(keys::SpecialBall02, 3);
  if (prefs.get(keys::SpecialBall03) == 2) prefs.set(keys::SpecialBall03, 1);
  if (bestLevel >= 60)
    for (const auto& key : specialBalls)
      if (prefs.get(key) == 0) prefs.set(key, 1);

  // 20-22
  if (int graphic = prefs.get(keys::Graphic); graphic != 0)
    world().subsystem<engine::GraphicsQuality>().setLevel(graphic - 1);
  if (prefs.has(keys::ActiveAvatar))
    services.analytics->designEvent("Avatar:Selected:" + prefs.get(keys::ActiveAvatar));
  if (prefs.get(keys::MarketPlace) == 0) {
    // Sent once per stored state, as the key becomes 1 even when there is no event to send.
    if (const char* event = marketEvent(Market)) services.analytics->designEvent(event);
    prefs.set(keys::MarketPlace, 1);
  }

  // 23
  invoke(SceneLoadTimer, [this] { Detect(); });
}

void InitialLoad::FinishUnixTimeStampToDateTime() {
  bool present = false;
  endtime = storedDeadline(keys::finish_timestamp, present);
  // An end equal to the present second counts as passed; an absent key resets nothing.
  if (present && (!endtime || *endtime <= nowLocal())) prefs().set(keys::RecordTryCount, 0);
}

void InitialLoad::CheckChallengeEnd() {
  bool present = false;
  auto end = storedDeadline(keys::ChallegeEndTime, present);
  if (!present || (end && *end > nowLocal())) return;
  if (end) endtime = end;
  Prefs prefs = this->prefs();
  // In its range, the score rounds to a whole number of hundreds without overflow.
  float score = prefs.get(keys::ChallengeCurrentScore);
  // The end time stays stored, so later starts come through here again; the score zeroed below
  // keeps the event from being repeated.
  if (score > 0.0f) {
    // Rounds down: 1234.5 is reported as 1200, and 50 as 0.
    auto rounded = static_cast<long long>(std::floor(score / 100.0)) * 100;
    world().services().analytics->designEvent("Challenge:FinalScore:" + std::to_string(rounded));
  }
  prefs.transaction([&] {
    prefs.set(keys::ChallengeCurrentScore, 0.0f);
    for (std::size_t i = 0; i < keys::kChallengeRows; ++i) {
      prefs.set(keys::Row[i], 0);
      prefs.set(keys::Challeng[i], "");
    }
    for (const auto& medal : {keys::ChallengeGold, keys::ChallengeSilver, keys::ChallengeBronz})
      prefs.set(medal, 0);
  });
}

void InitialLoad::Detect() {
  platform::DeviceServices& device = *world().services().device;
  if (googlePlay()) {
    if (auto zone = device.defaultTimeZone()) {
      base::logDebug("startup", "Time zone: " + zone->id);
      base::logDebug("startup", "Standard name: " + zone->standardName);
      base::logDebug("startup", "Daylight name: " + zone->daylightName);
    }
    std::string country = TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(device);
    // Stored before the country is tested, so the key is set even when the sequence stops at
    // CanvasLocation.
    prefs().set(keys::country, country);
    if (country != "Iran") {
      show(CanvasLocation, true);
      return;
    }
  } else {
    prefs().set(keys::country, "Iran");
  }
  LoadSceneDaily();
}

void InitialLoad::LoadSceneDaily() {
  auto& services = world().services();
  // Nothing retries after this return; reload() runs the whole sequence again.
  if (!services.reachability->isReachable()) {
    show(NoInternet, true);
    return;
  }
  show(NoInternet, false);
  std::string published = services.analytics->remoteConfig("LastVersion");
  std::string installed = services.device->appVersion();
  auto publishedNumber = base::parseDecimal(published);
  auto installedNumber = base::parseDecimal(installed);
  // A version that cannot be read is logged and loading goes on, so a bad remote value does not
  // lock players out. If both are unreadable, the log quotes the published one.
  if (!publishedNumber || !installedNumber) {
    base::logError("startup", "Error parsing LastVersion from Remote Configs: \"" +
                                  (!publishedNumber ? published : installed) + "\" is not a number");
  } else if (*publishedNumber > *installedNumber) {
    show(UpdatePanel, true);
    show(DontUpdateBtn, false);
    return;
  }
  invoke(1.0, [this] { ContinueLoad(); });
}

// With 6 seasons, best level 60 gives SeasonScene 7, which wraps to season 1; startUp has then
// stored load level 0.
void InitialLoad::ContinueLoad() {
  // Past the last season the game starts over; below the first it starts at the first.
  int season = SeasonScene > _maxSeason || SeasonScene < 1 ? 1 : SeasonScene;
  prefs().set(keys::Season, season);
  world().loadScene(season);
}

void InitialLoad::UpdateBtn() {
  auto& services = world().services();
  services.device->openUri(services.settings->text("store.details_link"),
                           services.settings->text("store.package"));
  services.analytics->designEvent("UpdatePanel:" + services.device->appVersion() + ":UpdateBtn");
}

void InitialLoad::CancelUpdateBtn() {
  auto& services = world().services();
  services.analytics->designEvent("UpdatePanel:" + services.device->appVersion() + ":Cancel");
  // Goes straight on, without the delay LoadSceneDaily uses.
  ContinueLoad();
}

void InitialLoad::reload() {
  world().loadScene(0);
}

}  // namespace vandrel::game
