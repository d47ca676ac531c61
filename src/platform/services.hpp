#pragma once
// Every outside service the game reaches, behind its interface. The app fills this with the
// desktop implementations (openDesktopServices); tests fill it with fakes.
// Members are declared in dependency order: later ones may refer to earlier ones.

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "platform/analytics.hpp"
#include "platform/device_services.hpp"
#include "platform/notifications.hpp"
#include "platform/prefs_store.hpp"
#include "platform/process_launcher.hpp"
#include "platform/reachability.hpp"
#include "platform/settings.hpp"
#include "platform/wall_clock.hpp"

namespace vandrel::platform {

struct Services {
  std::unique_ptr<Settings> settings;
  std::unique_ptr<WallClock> clock;
  std::unique_ptr<ProcessLauncher> launcher;
  std::unique_ptr<PrefsStore> prefs;
  std::unique_ptr<AnalyticsJournal> analyticsJournal;  // this run's events of both services
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<RevenueAnalytics> revenueAnalytics;
  std::unique_ptr<Reachability> reachability;
  std::unique_ptr<DeviceServices> device;
  std::unique_ptr<LocalNotifications> notifications;

  // Delivers what the platform answers later (permission dialogs, due notifications, ended
  // helper programs); the frame loop calls it once a frame.
  void pump();

  // A complete set of fakes: placeholder settings, in-memory store, fixed clock, recording
  // launcher, fake analytics, reachability, device and notifications. What unit tests start from.
  static Services fakes();
};

struct DesktopServicesOptions {
  std::filesystem::path dataDir;  // preferences database, analytics lines, notification schedule
  Settings settings;
  bool headless = false;             // deterministic and local: reachability on unless a setting says off
  std::unique_ptr<WallClock> clock;  // none: the system's clock
};

// The desktop services, or a message naming what stops them (a remote-config file that is not
// JSON, a data folder that cannot be made).
std::variant<Services, std::string> openDesktopServices(DesktopServicesOptions options);

// $XDG_DATA_HOME/vandrel, else ~/.local/share/vandrel.
std::filesystem::path defaultDataDir();

}  // namespace vandrel::platform
