#include "scenes/startup_scene.hpp"

#include "base/settings.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/initial_load.hpp"
#include "game/state/screen_fitting.hpp"
#include "platform/services.hpp"
#include "scenes/ad_router.hpp"
#include "scenes/toast_layer.hpp"
#include "scenes/ui_kit.hpp"

namespace vandrel::scenes {

namespace kit = ui_kit;
using game::InitialLoad;

namespace {

// The match is exact and case-sensitive, and an unknown or empty setting falls through to Bazaar:
// "Google" gives Google, while "google" gives Bazaar.
InitialLoad::MarketPlace marketFromSetting(const std::string& flavour) {
  if (flavour == "Myket") return InitialLoad::MarketPlace::Myket;
  if (flavour == "IranApps") return InitialLoad::MarketPlace::IranApps;
  if (flavour == "Google") return InitialLoad::MarketPlace::Google;
  if (flavour == "Bazik") return InitialLoad::MarketPlace::Bazik;
  return InitialLoad::MarketPlace::Bazaar;
}

// A hidden panel: a dimmed layer with a box holding a title and a message.
engine::Object& messagePanel(engine::Object& canvas, const char* name, const char* title,
                             const char* message) {
  engine::Object& panel = kit::modalPanel(canvas, name, {620.0f, 520.0f});
  // modalPanel returns the dimmed layer, with the box as its first child. The texts go on the box
  // so that their anchors are measured against its 620 x 520, not the whole screen.
  engine::Object& box = *panel.child(0);
  kit::label(box, std::string(name) + "Title", title, 46.0f, {0.5f, 1.0f}, {560.0f, 90.0f}, {0.0f, -70.0f},
             kit::colours::kButton);
  // Anchored at 0.6 of the box height, 312 of 520 units up, which leaves the lower part for a
  // button or the username label.
  kit::label(box, std::string(name) + "Message", message, 32.0f, {0.5f, 0.6f}, {560.0f, 160.0f});
  panel.setActive(false);
  return panel;
}

}  // namespace

void buildStartupScene(engine::World& world) {
  const base::Settings& settings = *world.services().settings;
  ensureToastLayer(world);  // made once, kept across scene loads
  ensureAdRouter(world);    // so is the video router, which activates the revenue service
  engine::Object& canvas = kit::canvas(world, "StartupCanvas");
  canvas.add<game::SafeArea>();
  kit::box(canvas, "Backdrop", {0.5f, 0.5f}, {720.0f, 1280.0f}, {0.0f, 0.0f}, kit::colours::kPitch);
  kit::label(canvas, "GameTitle", "وندرل", 110.0f, {0.5f, 0.66f}, {640.0f, 160.0f}, {0.0f, 0.0f},
             kit::colours::kGold);  // the game's title colour, as on the home page
  kit::label(canvas, "Loading", "در حال آماده‌سازی بازی…", 34.0f, {0.5f, 0.45f},
             {640.0f, 70.0f});

  // The sequence sits on the canvas so that its panels' buttons can name it as their owner.
  auto& load = canvas.add<InitialLoad>();
  load.Market = marketFromSetting(settings.text("store.flavour"));
  load.FirstBalls = static_cast<int>(settings.integer("startup.first_balls"));
  load.RewardBalls = static_cast<int>(settings.integer("startup.reward_balls"));
  load.SceneLoadTimer = static_cast<float>(settings.number("startup.scene_load_timer"));
  load.addServerClient = [](engine::Object& gamemanager) {
    gamemanager.addChild("NetHandler").add<game::net::NetHandler>();
  };

  engine::Object& error = messagePanel(
      canvas, "errorpanel", "خطا در اطلاعات بازی",
      "اطلاعات ذخیره‌شده‌ی بازی معتبر نیست. لطفاً این شناسه "
      "را "
      "برای "
      "پشتیبانی بفرستید:");
  load.errorpanel = &error;
  load.username = &kit::label(*error.child(0), "username", "", 34.0f, {0.5f, 0.2f}, {560.0f, 70.0f});

  engine::Object& location =
      messagePanel(canvas, "CanvasLocation", "در دسترس نیست", "این نسخه فقط برای بازیکنان ایران است.");
  load.CanvasLocation = &location;
  auto& retryLocation = kit::button(*location.child(0), "LocationRetryBtn", "تلاش دوباره", {0.5f, 0.0f},
                                    {300.0f, 96.0f}, {0.0f, 90.0f});
  retryLocation.onClick.add(load, [&load] { load.reload(); });

  engine::Object& offline =
      messagePanel(canvas, "NoInternet", "اتصال به اینترنت", "لطفا به اینترنت وصل شین ");
  load.NoInternet = &offline;
  auto& retry = kit::button(*offline.child(0), "NoInternetRetryBtn", "تلاش دوباره", {0.5f, 0.0f},
                            {300.0f, 96.0f}, {0.0f, 90.0f});
  retry.onClick.add(load, [&load] { load.LoadSceneDaily(); });

  engine::Object& update = messagePanel(
      canvas, "UpdatePanel", "نسخه‌ی تازه",
      "نسخه‌ی تازه‌ی بازی آمده است. برای بازی، آن را به‌روز "
      "کن.");
  load.UpdatePanel = &update;
  auto& updateBtn = kit::button(*update.child(0), "UpdateBtn", "به‌روزرسانی", {0.5f, 0.0f},
                                {300.0f, 96.0f}, {0.0f, 90.0f});
  updateBtn.onClick.add(load, [&load] { load.UpdateBtn(); });
  // The skip button sits above the update button; it is hidden whenever the update is required.
  auto& skip = kit::button(*update.child(0), "DontUpdateBtn", "بعداً", {0.5f, 0.0f}, {220.0f, 72.0f},
                           {0.0f, 185.0f}, kit::colours::kButtonQuiet, kit::colours::kText);
  skip.onClick.add(load, [&load] { load.CancelUpdateBtn(); });
  load.DontUpdateBtn = &skip.object();
}

}  // namespace vandrel::scenes
