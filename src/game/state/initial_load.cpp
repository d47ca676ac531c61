#include "game/state/initial_load.hpp"

#include <cmath>
#include <string>

#include "engine/core/world.hpp"
#include "engine/scene3d/graphics_quality.hpp"
#include "engine/util/numbers.hpp"
#include "game/state/gamemanager.hpp"
#include "game/state/integrity.hpp"
#include "game/state/time_zone_country_detector.hpp"
#include "platform/log.hpp"
#include "platform/services.hpp"
#include "platform/settings.hpp"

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
  return nullptr;
}

void show(const engine::Handle<engine::Object>& o, bool visible) {
  o.with([&](engine::Object& obj) { obj.setActive(visible); });
}

}  // namespace

platform::PrefsStore& InitialLoad::prefs() const {
  return *world().services().prefs;
}

std::int32_t InitialLoad::integrityOffset() const {
  return static_cast<std::int32_t>(world().services().settings->integer("integrity.offset"));
}

bool InitialLoad::googlePlay() const {
  return world().services().settings->text("store.flavour") == "Google";
}

engine::LocalDateTime InitialLoad::nowLocal() const {
  return engine::localFromUnix(world().services().clock->nowUnixSeconds());
}

std::optional<engine::LocalDateTime> InitialLoad::storedDeadline(const char* key, bool& present) const {
  present = prefs().hasKey(key);
  if (!present) return std::nullopt;
  std::string text = prefs().getText(key);
  auto seconds = engine::parseInteger(text);
  if (!seconds) {
    // A damaged or foreign text: the deadline counts as passed.
    platform::logWarning("startup",
                         std::string(key) + " is not a Unix time (\"" + text + "\"); taken as ended");
    return std::nullopt;
  }
  return engine::localFromUnix(*seconds);
}

gamemanager& InitialLoad::ensureGamemanager() {
  engine::Object* holder = world().find("gamemanager");
  if (holder)
    if (auto* gm = holder->get<gamemanager>()) return *gm;
  auto object = world().createDetached("gamemanager");
  auto& gm = object->add<gamemanager>();
  gm.integrityOffset = integrityOffset();
  object->addChild("NetHandler");  // the server client joins this child
  world().adopt(std::move(object));
  return gm;
}

void InitialLoad::onStart() {
  auto& services = world().services();
  platform::PrefsStore& store = prefs();
  const std::int32_t offset = integrityOffset();
  ensureGamemanager();

  // 1-3: analytics, then what expired while the game was closed.
  services.analytics->initialize();
  FinishUnixTimeStampToDateTime();
  CheckChallengeEnd();

  // 4-5
  if (!store.hasKey("GoldenShoes")) store.setInt("GoldenShoes", 5);
  if (!services.device->permissionGranted(platform::Permission::Notifications))
    services.device->requestPermission(platform::Permission::Notifications, {});

  // 6-7: the integrity tags.
  if (!store.hasKey(kBallsTagKey)) store.setText(kBallsTagKey, integrityTag(store.getInt(kBallsKey), offset));
  if (!store.hasKey(kBestLevelTagKey))
    store.setText(kBestLevelTagKey, integrityTag(store.getInt(kBestLevelKey), offset));
  if (!tagsMatch(store, offset)) {
    username.with([&](engine::ui::TextLabel& l) { l.text = store.getText("player_id"); });
    show(errorpanel, true);
    stoppedOnTagMismatch_ = true;
    platform::logError("startup", "stored state does not match its integrity tags; the game stops here");
    return;
  }

  // 8-16: bring the state up to date with the build.
  world().setTimeScale(1.0);
  _maxSeason = world().sceneCount() - kScenesBesideSeasons;
  const std::int32_t bestLevel = store.getInt(kBestLevelKey);
  if (bestLevel == 10 * store.getInt("MaxSeason"))
    for (const char* key : {"SpecialBall01", "SpecialBall02", "SpecialBall03"}) store.setInt(key, 1);
  store.setInt("RewardBalls", RewardBalls);
  store.setInt("MaxSeason", _maxSeason);
  SeasonScene = bestLevel / 10 + 1;
  if (!store.hasKey("ShopNewTest")) store.setInt("ShopNewTest", bestLevel == 0 ? 1 : 0);
  if (!store.hasKey(kBallsKey) && bestLevel == 0) writeBalls(store, FirstBalls, offset);
  store.setInt("LoadLevelNumber", bestLevel - 10 * SeasonScene + 10);
  store.setInt("FirstStart", 0);

  // 17: the ball of a run that was killed mid-attempt, never below zero.
  if (store.getInt("LostBall") == 1) {
    store.transaction([&] {
      std::int32_t balls = store.getInt(kBallsKey);
      if (balls > 0) writeBalls(store, balls - 1, offset);
      store.setInt("LostBall", 0);
    });
  }

  // 18-19: special balls left active by the last run.
  if (store.getInt("SpecialBall01") == 2) store.setInt("SpecialBall01", 1);
  if (store.getInt("SpecialBall02") == 2) store.setInt("SpecialBall02", 3);
  if (store.getInt("SpecialBall03") == 2) store.setInt("SpecialBall03", 1);
  if (bestLevel >= 60)
    for (const char* key : {"SpecialBall01", "SpecialBall02", "SpecialBall03"})
      if (store.getInt(key) == 0) store.setInt(key, 1);

  // 20-22
  if (int graphic = store.getInt("Graphic"); graphic != 0)
    world().subsystem<engine::GraphicsQuality>().setLevel(graphic - 1);
  if (store.hasKey("AvatarName"))
    services.analytics->designEvent("Avatar:Selected:" + store.getText("AvatarName"));
  if (store.getInt("MarketPlace") == 0) {
    if (const char* event = marketEvent(Market)) services.analytics->designEvent(event);
    store.setInt("MarketPlace", 1);
  }

  // 23
  invoke(SceneLoadTimer, [this] { Detect(); });
}

void InitialLoad::FinishUnixTimeStampToDateTime() {
  bool present = false;
  endtime = storedDeadline("finish_timestamp", present);
  if (present && (!endtime || *endtime <= nowLocal())) prefs().setInt("RecordTryCount", 0);
}

void InitialLoad::CheckChallengeEnd() {
  bool present = false;
  auto end = storedDeadline("ChallengeEndTime", present);
  if (!present || (end && *end > nowLocal())) return;
  if (end) endtime = end;
  platform::PrefsStore& store = prefs();
  float score = store.getFloat("ChallengeCurrentScore");
  if (score > 0.0f) {
    auto rounded = static_cast<long long>(std::floor(score / 100.0)) * 100;
    world().services().analytics->designEvent("Challenge:FinalScore:" + std::to_string(rounded));
  }
  store.transaction([&] {
    store.setFloat("ChallengeCurrentScore", 0.0f);
    for (int i = 0; i < 9; ++i) {
      store.setInt("Row" + std::to_string(i), 0);
      store.setText("Challeng" + std::to_string(i), "");
    }
    for (const char* medal : {"Gold", "Silver", "Bronz"}) store.setInt(medal, 0);
  });
}

void InitialLoad::Detect() {
  platform::DeviceServices& device = *world().services().device;
  if (googlePlay()) {
    if (auto zone = device.defaultTimeZone()) {
      platform::logDebug("startup", "Time zone: " + zone->id);
      platform::logDebug("startup", "Standard name: " + zone->standardName);
      platform::logDebug("startup", "Daylight name: " + zone->daylightName);
    }
    std::string country = TimeZoneCountryDetector::GetCountryFromPhoneTimeZone(device);
    prefs().setText("country", country);
    if (country != "Iran") {
      show(CanvasLocation, true);
      return;
    }
  } else {
    prefs().setText("country", "Iran");
  }
  LoadSceneDaily();
}

void InitialLoad::LoadSceneDaily() {
  auto& services = world().services();
  if (!services.reachability->isReachable()) {
    show(NoInternet, true);
    return;
  }
  show(NoInternet, false);
  std::string published = services.analytics->remoteConfig("LastVersion");
  std::string installed = services.device->appVersion();
  auto publishedNumber = engine::parseDecimal(published);
  auto installedNumber = engine::parseDecimal(installed);
  if (!publishedNumber || !installedNumber) {
    platform::logError("startup", "Error parsing LastVersion from Remote Configs: \"" +
                                      (!publishedNumber ? published : installed) + "\" is not a number");
  } else if (*publishedNumber > *installedNumber) {
    show(UpdatePanel, true);
    show(DontUpdateBtn, false);
    return;
  }
  invoke(1.0, [this] { ContinueLoad(); });
}

void InitialLoad::ContinueLoad() {
  int season = SeasonScene > _maxSeason ? 1 : SeasonScene;
  prefs().setInt("Season", season);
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
  ContinueLoad();
}

void InitialLoad::reload() {
  world().loadScene(0);
}

}  // namespace vandrel::game
