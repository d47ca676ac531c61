#pragma once
// Every outside service the game reaches, behind its interface. The app fills this with the
// desktop implementations (openDesktopServices); tests fill it with fakes.
// Members are declared in dependency order: later ones may refer to earlier ones.

#include <filesystem>
#include <memory>
#include <string>

#include "base/settings.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/analytics.hpp"
#include "platform/data_folder_lock.hpp"
#include "platform/device_services.hpp"
#include "platform/net/game_server_link.hpp"
#include "platform/notifications.hpp"
#include "platform/prefs_store.hpp"
#include "platform/process_launcher.hpp"
#include "platform/reachability.hpp"
#include "platform/signin/account_signin.hpp"
#include "platform/sqlite_prefs_store.hpp"
#include "platform/wall_clock.hpp"

namespace vandrel::platform {

struct Services {
  std::unique_ptr<base::Settings> settings;
  std::unique_ptr<WallClock> clock;
  std::unique_ptr<ProcessLauncher> launcher;
  std::unique_ptr<DataFolderLock> dataFolderLock;  // desktop: held for the services' life, so past the store
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<AnalyticsJournal> analyticsJournal;  // this run's events of both services
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<RevenueAnalytics> revenueAnalytics;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<DeviceServices> device;
  std::unique_ptr<LocalNotifications> notifications;
  std::unique_ptr<AdNetworks> ads;         // the rewarded-video networks
  std::unique_ptr<GameServerLink> server;  // the game server's address, transport and time-outs
  std::unique_ptr<AccountSignin> signin;   // the account sign-in (its ID tokens come through `server`)

  // Delivers what the platform answers later (permission dialogs, due notifications, ended
  // helper programs), saves deferred preference writes that are due and retries saving those that
  // wait; the frame loop calls it once a frame.
  void pump();

  // The desktop store behind `prefs` (not owned), for its retries and deferred writes; none with
  // the fakes.
  SqlitePrefsStore* diskPrefs = nullptr;

  // A complete set of fakes: placeholder settings, in-memory store, fixed clock, recording
  // launcher, fake analytics, reachability, device and notifications, and a server link over a
  // scripted transport that answers nothing until a test gives it a script. What unit tests
  // start from.
  static Services fakes();
};

// The toast shown when this run's progress is not being saved.
inline constexpr std::string_view kProgressNotSavedToast = "پیشرفت بازی ذخیره نمی\u200cشود";

struct DesktopServicesOptions {
  std::filesystem::path dataDir;  // preferences database, analytics lines, notification schedule
  base::Settings settings;
  bool headless = false;             // deterministic and local: reachability on unless a setting says off
  std::unique_ptr<WallClock> clock;  // none: the system's clock
};

// The desktop services, or a message naming what stops them (a remote-config file that is not
// JSON, a data folder that cannot be made). The first process on a data folder is its writer; a
// second one reads the stored progress and saves none of its own (it says so in the log and in a
// toast), so two copies never write one store from two stale memories.
// With "server.base_url" = "embedded" the server link waits for its address: the caller starts the
// server and hands it over (GameServerLink::awaitAddress).
Result<Services> openDesktopServices(DesktopServicesOptions options);

// The value of "server.base_url" that runs the game server inside the game (the default).
inline constexpr std::string_view kEmbeddedServer = "embedded";

// $XDG_DATA_HOME/vandrel, else ~/.local/share/vandrel.
std::filesystem::path defaultDataDir();

}  // namespace vandrel::platform
