#pragma once
// The phone's own services: runtime permissions, toasts, view intents, the share sheet, the time
// zone and country names, the application and system versions. Answers that a phone gives
// later (a permission dialog) arrive from pump(), which the frame loop calls on the main thread.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/time_zones.hpp"

namespace vandrel::base {
class Settings;
}

namespace vandrel::platform {

enum class Permission { Notifications, Microphone };
std::string_view permissionDescription(Permission permission);  // for the log

struct PermissionCallbacks {
  std::function<void()> allowed;
  std::function<void()> denied;
  std::function<void()> deniedForever;  // "do not ask again"; `denied` runs when this is empty
};

enum class PermissionAnswer { Allow, Deny, DenyForever };

// Whether a view intent may open `uri`: https links, and the app stores' own schemes. Fails with
// the reason when it may not.
Result<void> checkViewUri(std::string_view uri, const std::vector<std::string>& storeSchemes);

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;

  virtual bool permissionGranted(Permission permission) const = 0;
  // The answer comes from a later pump(), never from inside this call.
  virtual void requestPermission(Permission permission, PermissionCallbacks callbacks) = 0;

  virtual void showToast(std::string_view text) = 0;
  // Toasts waiting to be drawn; the UI layer takes them.
  virtual std::vector<std::string> takeToasts() = 0;

  // A view intent; `package` restricts it to one store application. False when not opened.
  virtual bool openUri(std::string_view uri, std::string_view package = {}) = 0;
  // The share sheet with a plain text.
  virtual void share(std::string_view subject, std::string_view text) = 0;

  virtual std::optional<TimeZoneInfo> defaultTimeZone() const = 0;
  virtual std::optional<TimeZoneInfo> runtimeTimeZone() const = 0;
  virtual std::optional<std::string> canonicalTimeZoneId(std::string_view id) const = 0;
  virtual std::optional<std::string> timeZoneRegion(std::string_view id) const = 0;
  virtual std::optional<std::string> englishCountryName(std::string_view code) const = 0;

  virtual std::string appVersion() const = 0;
  virtual int sdkVersion() const = 0;

  virtual void pump() = 0;
};

// Shared by the desktop services and the fake: pending permission answers, granted permissions
// and waiting toasts.
class PermissionsAndToasts : public DeviceServices {
 public:
  bool permissionGranted(Permission permission) const override { return granted_.count(permission) > 0; }
  void requestPermission(Permission permission, PermissionCallbacks callbacks) override;
  void showToast(std::string_view text) override;
  std::vector<std::string> takeToasts() override;
  void pump() override;

 protected:
  virtual PermissionAnswer answerFor(Permission permission) const = 0;

 private:
  struct Pending {
    Permission permission;
    PermissionCallbacks callbacks;
  };
  std::vector<Pending> pending_;
  std::set<Permission> granted_;
  std::vector<std::string> toasts_;
};

class ProcessLauncher;

// The desktop: permissions answered by the device.permission.* settings, intents through
// xdg-open when a display exists, the share text to the clipboard, ICU for zones.
class DesktopDeviceServices final : public PermissionsAndToasts {
 public:
  DesktopDeviceServices(const base::Settings& settings, ProcessLauncher& launcher);

  bool openUri(std::string_view uri, std::string_view package) override;
  void share(std::string_view subject, std::string_view text) override;
  std::optional<TimeZoneInfo> defaultTimeZone() const override { return icuDefaultTimeZone(); }
  std::optional<TimeZoneInfo> runtimeTimeZone() const override { return runtimeLocalTimeZone(); }
  std::optional<std::string> canonicalTimeZoneId(std::string_view id) const override {
    return icuCanonicalTimeZoneId(id);
  }
  std::optional<std::string> timeZoneRegion(std::string_view id) const override {
    return icuTimeZoneRegion(id);
  }
  std::optional<std::string> englishCountryName(std::string_view code) const override {
    return icuEnglishCountryName(code);
  }
  std::string appVersion() const override { return appVersion_; }
  int sdkVersion() const override { return sdkVersion_; }
  void pump() override;

  const std::string& clipboard() const { return clipboard_; }

 protected:
  PermissionAnswer answerFor(Permission permission) const override;

 private:
  ProcessLauncher& launcher_;
  std::vector<std::string> storeSchemes_;
  std::map<Permission, PermissionAnswer> answers_;
  std::string appVersion_;
  int sdkVersion_;
  std::string clipboard_;
};

// The fake: answers, zones and versions set by the test; intents and shares recorded.
class FakeDeviceServices final : public PermissionsAndToasts {
 public:
  struct Intent {
    std::string uri;
    std::string package;
  };

  bool openUri(std::string_view uri, std::string_view package) override;
  void share(std::string_view subject, std::string_view text) override;
  std::optional<TimeZoneInfo> defaultTimeZone() const override;
  std::optional<TimeZoneInfo> runtimeTimeZone() const override { return runtimeZone_; }
  std::optional<std::string> canonicalTimeZoneId(std::string_view id) const override;
  std::optional<std::string> timeZoneRegion(std::string_view id) const override;
  std::optional<std::string> englishCountryName(std::string_view code) const override;
  std::string appVersion() const override { return appVersion_; }
  int sdkVersion() const override { return sdkVersion_; }

  void setAnswer(Permission permission, PermissionAnswer answer) { answers_[permission] = answer; }
  // none: the platform's zone call fails.
  void setDefaultTimeZone(std::optional<TimeZoneInfo> zone) { defaultZone_ = std::move(zone); }
  void setRuntimeTimeZone(std::optional<TimeZoneInfo> zone) { runtimeZone_ = std::move(zone); }
  // With ICU failing, the ICU calls all give none.
  void setIcuFails(bool fails) { icuFails_ = fails; }
  void setAppVersion(std::string version) { appVersion_ = std::move(version); }
  void setSdkVersion(int version) { sdkVersion_ = version; }
  void setOpenSucceeds(bool ok) { openSucceeds_ = ok; }

  const std::vector<Intent>& intents() const { return intents_; }
  const std::vector<std::pair<std::string, std::string>>& shares() const { return shares_; }

 protected:
  PermissionAnswer answerFor(Permission permission) const override;

 private:
  std::map<Permission, PermissionAnswer> answers_;
  std::optional<TimeZoneInfo> defaultZone_ =
      TimeZoneInfo{"Asia/Tehran", 12'600'000, "Iran Standard Time", "Iran Daylight Time"};
  std::optional<TimeZoneInfo> runtimeZone_ = TimeZoneInfo{"Asia/Tehran", 12'600'000, "IRST", "IRDT"};
  bool icuFails_ = false;
  bool openSucceeds_ = true;
  std::string appVersion_ = "1.0";
  int sdkVersion_ = 33;
  std::vector<Intent> intents_;
  std::vector<std::pair<std::string, std::string>> shares_;
};

}  // namespace vandrel::platform
