/*
 * Checks that scheduled notifications are kept in a file, shown through a launcher when due, and
 * dropped without showing if the permission is missing. Several DesktopNotifications on one file
 * act as successive runs of the game. The other tests drive the bundle of fake services, where
 * pump() shows what the fake clock has made due, and the reachability probe with its forced
 * answer.
 */
#include "platform/notifications.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device_services.hpp"
#include "platform/process_launcher.hpp"
#include "platform/reachability.hpp"
#include "platform/services.hpp"

using namespace vandrel::platform;
namespace fs = std::filesystem;

TEST(Notifications, AScheduleSurvivesARestartAndShowsWhenDue) {
  fs::path dir = fs::temp_directory_path() / ("vandrel-notif-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  FakeDeviceServices device;
  // Showing needs the permission, and the fake device grants it only when pumped. The empty
  // callbacks are fine, since only the granted state is used.
  device.requestPermission(Permission::Notifications, {});
  device.pump();
  RecordingProcessLauncher launcher;
  launcher.setDisplay(true);
  launcher.addProgram("notify-send");
  // The later notification is scheduled first, so that the order of pending() below can only come
  // from the due times.
  LocalNotification wheel{"channel_id", "گردونه شانس فعال شد", " بچرخون و جایزه بگیر 😱", 2'000, true};
  LocalNotification voice{"channel_id", "آقای صدا فعال شد", "فریاد بزن جایزه بگیر 😱", 1'000, true};
  {
    // The block ends this object before the next one opens the file, as a closed game would.
    DesktopNotifications first(dir / "notifications.json", device, launcher);
    first.registerChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    first.schedule(wheel);
    first.schedule(voice);
  }
  // The next run shows what fell due while the game was closed, before it registers again.
  DesktopNotifications second(dir / "notifications.json", device, launcher);
  EXPECT_EQ(second.pending(), (std::vector<LocalNotification>{voice, wheel}));
  // 1'500 lies between the two due times, so voice at 1'000 is shown and wheel at 2'000 stays.
  second.deliverDue(1'500);
  ASSERT_EQ(launcher.launches().size(), 1u);
  // The "--" ends the options, so a title that starts with a dash is still read as text.
  EXPECT_EQ(launcher.launches()[0].argv,
            (std::vector<std::string>{"notify-send", "--app-name=Vandrel", "--", voice.title, voice.text}));
  // A new object reads the file again, which shows that the delivery was saved and voice won't
  // come up a second time.
  EXPECT_EQ(DesktopNotifications(dir / "notifications.json", device, launcher).pending(),
            (std::vector<LocalNotification>{wheel}));

  FakeDeviceServices denied;  // without the permission a due notification is not shown
  denied.setAnswer(Permission::Notifications, PermissionAnswer::Deny);
  DesktopNotifications third(dir / "notifications.json", denied, launcher);
  third.registerChannel({"channel_id", "Default Channel", "Generic notifications", 3});
  // At 5'000 wheel is due but not permitted. It leaves the list all the same, and the launch count
  // stays at 1.
  third.deliverDue(5'000);
  EXPECT_EQ(launcher.launches().size(), 1u);
  EXPECT_TRUE(third.pending().empty());
  fs::remove_all(dir);
}

TEST(Services, FakesAreCompleteAndControllable) {
  Services s = Services::fakes();
  for (bool present : {s.settings != nullptr, s.clock != nullptr, s.launcher != nullptr, s.prefs != nullptr,
                       s.analyticsJournal != nullptr, s.analytics != nullptr, s.revenueAnalytics != nullptr,
                       s.reachability != nullptr, s.device != nullptr, s.notifications != nullptr})
    EXPECT_TRUE(present);
  // The casts to a reference throw if the bundle holds another type, which fails the test at once.
  auto& reach = dynamic_cast<FakeReachability&>(*s.reachability);
  EXPECT_TRUE(s.reachability->isReachable());
  reach.set(false);
  EXPECT_FALSE(s.reachability->isReachable());
  // A forced answer wins over the state given by set().
  s.reachability->force(true);
  EXPECT_TRUE(s.reachability->isReachable());

  // The due time must lie ahead of the fake clock's start by no more than ten seconds: the first
  // pump leaves it pending, and the one after advance(10) shows it.
  s.notifications->schedule({"channel_id", "t", "x", 1'767'225'600 + 10, true});
  s.pump();
  EXPECT_EQ(s.notifications->pending().size(), 1u);
  dynamic_cast<FakeWallClock&>(*s.clock).advance(10);
  s.pump();
  EXPECT_TRUE(s.notifications->pending().empty());
  EXPECT_EQ(dynamic_cast<FakeNotifications&>(*s.notifications).displayed().size(), 1u);
}

TEST(Reachability, TheDesktopProbeAnswersAndCanBeForced) {
  InterfaceReachability probe;
  (void)probe.isReachable();  // whatever this machine has; it must not fail
  probe.force(false);
  EXPECT_FALSE(probe.isReachable());
  // An empty value lifts the forced answer, and the probe looks at the machine again.
  probe.force(std::nullopt);
  EXPECT_EQ(probe.forced(), std::nullopt);
}
