/*
 * Builds the set of platform services, either as in-memory fakes or for the desktop, and moves
 * them on through pump(). Several services keep references to others, so the order of construction
 * matters: the clock comes before the journal, launcher and device before the notifications, and
 * the server link before the sign-in. They live on the heap, so those references hold when the
 * Services value is moved to the caller. On the desktop the data folder's lock decides whether the
 * preferences open for writing or as a reader.
 */
#include "platform/services.hpp"

#include <cstdlib>

#include "base/log.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/ads/local_ad_networks.hpp"
#include "platform/local_analytics.hpp"
#include "platform/memory_prefs_store.hpp"
#include "platform/net/curl_http_client.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/signin/fake_account_signin.hpp"
#include "platform/signin/local_account_signin.hpp"

namespace vandrel::platform {

// The null checks let a partly filled set be pumped. The server goes before the sign-in, so what
// its completions change is already there when the sign-in has its turn.
void Services::pump() {
  if (diskPrefs) diskPrefs->saveDue();
  if (device) device->pump();
  if (notifications && clock) notifications->deliverDue(clock->nowUnixSeconds());
  if (launcher) launcher->reap();
  if (server) server->pump();
  if (signin) signin->pump();
}

Services Services::fakes() {
  Services s;
  s.settings = std::make_unique<base::Settings>(base::Settings::placeholders());
  s.clock = std::make_unique<FakeWallClock>();
  s.launcher = std::make_unique<RecordingProcessLauncher>();
  s.prefs = std::make_unique<MemoryPrefsStore>();
  s.analyticsJournal = std::make_unique<AnalyticsJournal>(*s.clock);
  s.analytics = std::make_unique<FakeAnalytics>(*s.analyticsJournal);
  s.revenueAnalytics = std::make_unique<FakeRevenueAnalytics>(*s.analyticsJournal);
  s.reachability = std::make_unique<FakeReachability>();
  s.device = std::make_unique<FakeDeviceServices>();
  s.notifications = std::make_unique<FakeNotifications>();
  s.ads = std::make_unique<FakeAdNetworks>();
  // The scripted client has no script yet, so requests fail with "no server" until a test sets
  // one. The address is set at once, so none of them waits for it.
  s.server = std::make_unique<GameServerLink>(std::make_unique<ScriptedHttpClient>(), ServerLinkOptions{});
  s.server->setAddress(ServerAddress{"https://game.test/api/v1/", ""});
  s.signin = std::make_unique<FakeAccountSignin>();
  return s;
}

// XDG_DATA_HOME counts only as an absolute path: "/data" gives "/data/vandrel", while "data" is
// passed over for HOME. With HOME unset or empty the result is relative, "./.local/share/vandrel".
std::filesystem::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "vandrel";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "vandrel";
}

namespace {

std::unique_ptr<GameServerLink> openServerLink(const base::Settings& settings, bool headless) {
  using std::chrono::milliseconds;
  ServerLinkOptions o;
  // The settings are in seconds and may have a fraction; multiplying before the cast keeps it, so
  // 2.5 becomes 2500 ms.
  o.connectTimeout = milliseconds(static_cast<long long>(settings.number("net.connect_timeout") * 1000));
  o.totalTimeout = milliseconds(static_cast<long long>(settings.number("net.total_timeout") * 1000));
  // Left unset outside headless runs, where answers are delivered as soon as they are in.
  if (headless) o.simulatedLatency = settings.number("net.simulated_latency");
  o.logBodies = settings.flag("net.log_bodies");
  o.maxAnswerBytes = static_cast<std::size_t>(settings.integer("net.max_answer_bytes"));
  auto link = std::make_unique<GameServerLink>(std::make_unique<CurlHttpClient>(), o);
  const std::string& base = settings.text("server.base_url");
  // For the embedded server the link starts without an address, and requests queue until
  // setAddress() or awaitAddress() supplies one.
  if (base != kEmbeddedServer) link->setAddress(ServerAddress{base, ""});
  return link;
}

}  // namespace

Result<Services> openDesktopServices(DesktopServicesOptions options) {
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec || !std::filesystem::is_directory(options.dataDir, ec))
    return fail("cannot make the data folder " + options.dataDir.string() + ": " + ec.message());

  // Read from options.settings here, before the settings are moved into s. A relative name is
  // taken from the settings' folder, not from the working directory.
  std::filesystem::path remoteFile = options.settings.text("analytics.remote_config");
  if (remoteFile.is_relative()) remoteFile = options.settings.folder() / remoteFile;
  auto remote = loadRemoteConfig(remoteFile);
  // Returns before the lock is taken or the preferences are opened.
  if (!remote.ok()) return fail(remote.error());

  Services s;
  s.settings = std::make_unique<base::Settings>(std::move(options.settings));
  s.clock = std::move(options.clock);
  if (!s.clock) s.clock = std::make_unique<SystemWallClock>();
  s.launcher = std::make_unique<PosixProcessLauncher>();
  // Has to come before the preferences, as its state picks their access. It is kept in s so that
  // it lasts as long as the services using the folder.
  s.dataFolderLock = DataFolderLock::acquire(options.dataDir);
  const std::filesystem::path prefsFile = options.dataDir / "prefs.db";
  std::unique_ptr<SqlitePrefsStore> prefs;
  switch (s.dataFolderLock->state()) {
    case DataFolderLock::State::Held:
      prefs = SqlitePrefsStore::open(prefsFile, *s.clock);
      break;
    case DataFolderLock::State::HeldElsewhere:
      base::logError("platform", "another copy of the game (" + s.dataFolderLock->detail() +
                                     ") is using the data folder " + options.dataDir.string() +
                                     "; this copy shows the stored progress but saves none of its own");
      // Opened as a reader, so two copies do not both write to one store.
      prefs = SqlitePrefsStore::open(prefsFile, *s.clock, SqlitePrefsStore::Access::Reader);
      break;
    case DataFolderLock::State::Unavailable:
      base::logWarning("platform", "the data folder cannot be locked (" + s.dataFolderLock->detail() +
                                       "); a second copy of the game on it would not be noticed");
      // Full access all the same: a folder that cannot be locked should not cost a lone copy its
      // progress.
      prefs = SqlitePrefsStore::open(prefsFile, *s.clock);
      break;
  }
  // Taken before the move, which leaves prefs null. s.prefs is the owner; diskPrefs is a second
  // view of the same store for the calls that only the disk version has.
  s.diskPrefs = prefs.get();
  s.prefs = std::move(prefs);
  s.analyticsJournal = std::make_unique<AnalyticsJournal>(*s.clock, options.dataDir / "analytics.jsonl");
  s.analytics = std::make_unique<LocalAnalytics>(*s.analyticsJournal, std::move(remote).value());
  s.revenueAnalytics = std::make_unique<LocalRevenueAnalytics>(*s.analyticsJournal);
  s.reachability = std::make_unique<InterfaceReachability>();
  const std::string& mode = s.settings->text("device.reachability");
  // "auto" is forced on in a headless run, so the result does not depend on the machine's network;
  // with a window it leaves the answer to the probe.
  if (mode == "on" || (mode == "auto" && options.headless)) s.reachability->force(true);
  if (mode == "off") s.reachability->force(false);
  s.device = std::make_unique<DesktopDeviceServices>(*s.settings, *s.launcher);
  s.notifications =
      std::make_unique<DesktopNotifications>(options.dataDir / "notifications.json", *s.device, *s.launcher);
  s.ads = std::make_unique<LocalAdNetworks>(LocalAdBehaviour::fromSettings(*s.settings));
  s.server = openServerLink(*s.settings, options.headless);
  s.signin = std::make_unique<LocalAccountSignin>(
      *s.server, LocalSigninBehaviour::fromSettings(*s.settings, options.headless),
      options.dataDir / "signin.json");
  // The player hears it when progress is not being saved: at start, and whenever saving stops.
  DeviceServices* device = s.device.get();
  // The callback is registered only on the next line, so a store that is already not saving is
  // reported here.
  if (s.diskPrefs->saving() != SqlitePrefsStore::Saving::OnDisk) device->showToast(kProgressNotSavedToast);
  // Captures the device pointer rather than s, a local that is moved out on return; the device
  // object itself stays where it is.
  s.diskPrefs->onSavingStopped([device] { device->showToast(kProgressNotSavedToast); });

  std::string overrides;
  // Lists the names of the overridden settings without their values.
  for (const std::string& key : s.settings->overriddenKeys())
    overrides += (overrides.empty() ? "" : ", ") + key;
  base::logInfo("platform", "data folder " + options.dataDir.string() +
                                (overrides.empty() ? "" : "; settings from the environment: " + overrides));
  return s;
}

}  // namespace vandrel::platform
