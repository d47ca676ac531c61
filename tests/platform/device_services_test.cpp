/*
 * Drives the desktop device services with a launcher that keeps a list of launches, then compares
 * the argument vectors, callback order and toasts with what is expected. The settings and the
 * launcher's display and programs are prepared before the services are built on them. A permission
 * request leaves its answer waiting, and pump delivers it through the callbacks. The time zone
 * test stands apart and calls the ICU helpers directly.
 */
#include "platform/device_services.hpp"

#include <gtest/gtest.h>

#include "base/settings.hpp"
#include "platform/process_launcher.hpp"

using namespace vandrel::platform;
using namespace vandrel::base;

TEST(DeviceServices, OnlyHttpsAndStoreSchemesAreEverStarted) {
  Settings settings = Settings::placeholders();
  RecordingProcessLauncher launcher;
  launcher.setDisplay(true);
  launcher.addProgram("xdg-open");
  DesktopDeviceServices device(settings, launcher);

  // The entries cover a scheme outside the accepted ones, an https address with no host, a space
  // or line break inside the address, a leading dash that a program could take for an option, and
  // text with no scheme.
  const char* refused[] = {"http://social.example.com/x",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "intent://x#Intent;end",
                           "https://",
                           "https:///path",
                           "https://a.example.com/x y",
                           "https://a.example.com/\n--help",
                           "-https://a.example.com",
                           "",
                           "no scheme at all",
                           "sh -c 'rm -rf ~'"};
  for (const char* uri : refused) EXPECT_FALSE(device.openUri(uri, {})) << uri;
  EXPECT_TRUE(launcher.launches().empty());

  // The & and $(id) must reach xdg-open unchanged inside one argument, with no shell expanding
  // them on the way.
  EXPECT_TRUE(device.openUri("https://social.example.com/vandrel?a=1&b=$(id)", {}));
  // Upper case passes, so the scheme is matched without regard to case.
  EXPECT_TRUE(device.openUri("BAZAAR://details?id=com.vandrel.football", "store.app.package"));
  ASSERT_EQ(launcher.launches().size(), 2u);
  EXPECT_EQ(launcher.launches()[0].argv,
            (std::vector<std::string>{"xdg-open", "https://social.example.com/vandrel?a=1&b=$(id)"}));

  RecordingProcessLauncher headless;  // no display: logged, never started
  DesktopDeviceServices noDisplay(settings, headless);
  EXPECT_FALSE(noDisplay.openUri("https://social.example.com/vandrel", {}));
  EXPECT_TRUE(headless.launches().empty());
}

TEST(DeviceServices, PermissionAnswersFollowTheSettingsAndArriveLater) {
  Settings settings = Settings::placeholders();
  ASSERT_TRUE(settings.set("device.permission.microphone", "deny_forever").ok());
  RecordingProcessLauncher launcher;
  DesktopDeviceServices device(settings, launcher);
  std::vector<std::string> calls;
  device.requestPermission(Permission::Notifications,
                           {[&] { calls.push_back("allowed"); }, [&] { calls.push_back("denied"); }, {}});
  device.requestPermission(
      Permission::Microphone,
      {[&] { calls.push_back("mic allowed"); }, [&] { calls.push_back("mic denied"); }, {}});
  // The request itself calls nothing back, and the permission still reads as not granted until
  // pump runs.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(device.permissionGranted(Permission::Notifications));
  device.pump();
  EXPECT_EQ(calls, (std::vector<std::string>{"allowed", "mic denied"}));  // no "forever" callback: denied
  EXPECT_TRUE(device.permissionGranted(Permission::Notifications));
  EXPECT_FALSE(device.permissionGranted(Permission::Microphone));

  FakeDeviceServices fake;
  // With a third callback supplied, a permanent denial goes there and not to the denied one, which
  // would leave "x" last.
  fake.setAnswer(Permission::Microphone, PermissionAnswer::DenyForever);
  fake.requestPermission(Permission::Microphone,
                         {{}, [&] { calls.push_back("x"); }, [&] { calls.push_back("forever"); }});
  fake.pump();
  EXPECT_EQ(calls.back(), "forever");
}

TEST(DeviceServices, ShareCopiesTheTextAndShowsAToast) {
  Settings settings = Settings::placeholders();
  RecordingProcessLauncher launcher;
  launcher.setDisplay(true);
  launcher.addProgram("xclip");
  DesktopDeviceServices device(settings, launcher);
  device.share("SUBJECT", "code: AB12");
  ASSERT_EQ(launcher.launches().size(), 1u);
  // The text travels on the program's input, not in its arguments.
  EXPECT_EQ(launcher.launches()[0].argv, (std::vector<std::string>{"xclip", "-selection", "clipboard"}));
  EXPECT_EQ(launcher.launches()[0].input, "code: AB12");
  EXPECT_EQ(device.clipboard(), "code: AB12");
  // Taking the toasts empties the list, so a second take finds none.
  EXPECT_EQ(device.takeToasts().size(), 1u);
  EXPECT_TRUE(device.takeToasts().empty());
}

TEST(TimeZones, IcuGivesTheCanonicalIdsRegionsAndEnglishNames) {
  EXPECT_EQ(icuCanonicalTimeZoneId("Asia/Kolkata"), "Asia/Calcutta");
  EXPECT_EQ(icuTimeZoneRegion("Asia/Tehran"), "IR");
  EXPECT_EQ(icuTimeZoneRegion("Asia/Yangon"), "MM");
  EXPECT_EQ(icuEnglishCountryName("IR"), "Iran");
  EXPECT_EQ(icuEnglishCountryName("GB"), "United Kingdom");
  EXPECT_EQ(icuEnglishCountryName("MM"), "Myanmar (Burma)");
  EXPECT_EQ(icuEnglishCountryName("xx"), std::nullopt);
  EXPECT_EQ(icuCanonicalTimeZoneId("Mars/Olympus"), std::nullopt);
  EXPECT_EQ(icuTimeZoneRegion("Mars/Olympus"), std::nullopt);
  // Etc/UTC is a real zone but belongs to no country, so it has no region, just like the unknown
  // name above.
  EXPECT_EQ(icuTimeZoneRegion("Etc/UTC"), std::nullopt);
  auto zone = icuDefaultTimeZone();
  ASSERT_TRUE(zone);
  EXPECT_FALSE(zone->id.empty());
  EXPECT_TRUE(runtimeLocalTimeZone());
}
