/*
 * Answers permission requests, queues toasts, checks and opens links and shares text, once for the
 * desktop and once for a test fake. Both kinds inherit one request queue: requestPermission only
 * stores the callbacks, and pump() later asks the subclass's answerFor() and runs the matching
 * callback, so without pump() calls no request is answered. Desktop links pass checkViewUri before
 * the launcher starts xdg-open, while the fake records what it was given and returns a preset
 * result.
 */
#include "platform/device_services.hpp"

#include <algorithm>
#include <cctype>

#include "base/log.hpp"
#include "base/settings.hpp"
#include "platform/process_launcher.hpp"

namespace vandrel::platform {
namespace {

constexpr std::string_view kArea = "device";
// What the desktop share sheet says once the text is on the clipboard.
constexpr std::string_view kCopiedToast = "متن کپی شد";

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Matching is exact, so an empty or misspelt setting, or "Allow" with a capital, ends as a plain
// Deny and never as a grant.
PermissionAnswer answerFromSetting(const std::string& text) {
  if (text == "allow") return PermissionAnswer::Allow;
  if (text == "deny_forever") return PermissionAnswer::DenyForever;
  return PermissionAnswer::Deny;
}

}  // namespace

std::string_view permissionDescription(Permission permission) {
  return permission == Permission::Notifications ? "permission to show notifications"
                                                 : "permission to use the microphone";
}

Result<void> checkViewUri(std::string_view uri, const std::vector<std::string>& storeSchemes) {
  for (char c : uri) {
    // Compared as unsigned, bytes from 0x80 up pass; as a signed char they would be negative and
    // fall under the 0x20 test.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return fail("it holds a blank or a control character");
  }
  std::size_t colon = uri.find(':');
  // The npos test comes first, so an empty uri fails here before uri[0] is read.
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(uri[0])))
    return fail("it has no scheme");
  std::string_view scheme = uri.substr(0, colon);
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return fail("it has no scheme");
  std::string s = lower(scheme);
  if (s == "https") {
    std::string_view rest = uri.substr(colon + 1);
    if (rest.rfind("//", 0) != 0 || rest.size() <= 2 || rest[2] == '/')
      return fail("the https link has no host");
    return ok();
  }
  for (const std::string& allowed : storeSchemes)
    if (lower(allowed) == s) return ok();
  return fail("the scheme \"" + s + "\" is neither https nor an app store's");
}

void PermissionsAndToasts::requestPermission(Permission permission, PermissionCallbacks callbacks) {
  base::logInfo(kArea, "asking the player for " + std::string(permissionDescription(permission)));
  pending_.push_back({permission, std::move(callbacks)});
}

void PermissionsAndToasts::showToast(std::string_view text) {
  base::logInfo(kArea, "toast: " + std::string(text));
  toasts_.emplace_back(text);
}

std::vector<std::string> PermissionsAndToasts::takeToasts() {
  return std::exchange(toasts_, {});
}

void PermissionsAndToasts::pump() {
  // Callbacks may ask again; those requests are answered at the next pump.
  std::vector<Pending> answering = std::exchange(pending_, {});
  // Walking the swapped-out list keeps this loop valid when a callback calls requestPermission,
  // which appends to pending_.
  for (Pending& p : answering) {
    PermissionAnswer answer = answerFor(p.permission);
    std::string name(permissionDescription(p.permission));
    if (answer == PermissionAnswer::Allow) {
      // The grant is stored before the callback runs, so permissionGranted() already tells the new
      // state inside it; the denial path below keeps the same order.
      granted_.insert(p.permission);
      base::logInfo(kArea, name + " allowed");
      if (p.callbacks.allowed) p.callbacks.allowed();
      continue;
    }
    // A denial also withdraws an earlier grant of the same permission.
    granted_.erase(p.permission);
    base::logInfo(kArea,
                  name + (answer == PermissionAnswer::DenyForever ? " denied, do not ask again" : " denied"));
    auto& callback = answer == PermissionAnswer::DenyForever && p.callbacks.deniedForever
                         ? p.callbacks.deniedForever
                         : p.callbacks.denied;
    if (callback) callback();
  }
}

DesktopDeviceServices::DesktopDeviceServices(const base::Settings& settings, ProcessLauncher& launcher)
    : launcher_(launcher),
      storeSchemes_(settings.list("store.schemes")),
      appVersion_(settings.text("app.version")),
      sdkVersion_(static_cast<int>(settings.integer("device.sdk_version"))) {
  // Each Permission needs an entry here, because answerFor() uses at(), which throws for a missing
  // one. The settings are read once, so later changes to them do not alter the answers.
  answers_[Permission::Notifications] = answerFromSetting(settings.text("device.permission.notifications"));
  answers_[Permission::Microphone] = answerFromSetting(settings.text("device.permission.microphone"));
}

PermissionAnswer DesktopDeviceServices::answerFor(Permission permission) const {
  return answers_.at(permission);
}

bool DesktopDeviceServices::openUri(std::string_view uri, std::string_view package) {
  std::string what =
      "view intent " + std::string(uri) + (package.empty() ? "" : " (package " + std::string(package) + ")");
  if (Result<void> allowed = checkViewUri(uri, storeSchemes_); !allowed.ok()) {
    base::logWarning(kArea, "refused " + what + ": " + allowed.error());
    return false;
  }
  if (!launcher_.hasDisplay()) {
    base::logInfo(kArea, what + ": no display, not opened");
    return false;
  }
  if (!launcher_.available("xdg-open")) {
    base::logInfo(kArea, what + ": xdg-open is not installed, not opened");
    return false;
  }
  // The desktop has no store application to restrict the intent to; the link opens as it is.
  bool started = launcher_.launch({"xdg-open", std::string(uri)}, {});
  base::logInfo(kArea, what + (started ? ": opened" : ": could not start xdg-open"));
  return started;
}

void DesktopDeviceServices::share(std::string_view subject, std::string_view text) {
  // Stored first, so clipboard() returns the text even without a display or a working tool.
  clipboard_ = text;
  bool copied = false;
  if (launcher_.hasDisplay()) {
    // Tried in this order until one launch succeeds: a tool that is absent or fails to start
    // passes the turn to the next.
    for (const std::vector<std::string>& tool :
         {std::vector<std::string>{"wl-copy"}, std::vector<std::string>{"xclip", "-selection", "clipboard"},
          std::vector<std::string>{"xsel", "--clipboard", "--input"}}) {
      if (!launcher_.available(tool[0])) continue;
      copied = launcher_.launch(tool, text);
      if (copied) break;
    }
  }
  base::logInfo(kArea, "share \"" + std::string(subject) + "\": " +
                           (copied ? "copied to the clipboard"
                                   : "no clipboard tool here, kept in the game's clipboard") +
                           ": " + std::string(text));
  showToast(kCopiedToast);
}

void DesktopDeviceServices::pump() {
  PermissionsAndToasts::pump();
  launcher_.reap();
}

// Unlike the desktop, a permission with no set answer is allowed. The lookup happens during
// pump(), so setAnswer() still counts after the request was made.
PermissionAnswer FakeDeviceServices::answerFor(Permission permission) const {
  auto it = answers_.find(permission);
  return it == answers_.end() ? PermissionAnswer::Allow : it->second;
}

bool FakeDeviceServices::openUri(std::string_view uri, std::string_view package) {
  intents_.push_back({std::string(uri), std::string(package)});
  return openSucceeds_;
}

void FakeDeviceServices::share(std::string_view subject, std::string_view text) {
  shares_.emplace_back(subject, text);
  showToast(kCopiedToast);
}

std::optional<TimeZoneInfo> FakeDeviceServices::defaultTimeZone() const {
  return defaultZone_;
}

// Unless icuFails_ is set, this and the two calls below use the same ICU helpers as the desktop;
// the time zones are preset separately and ignore that flag.
std::optional<std::string> FakeDeviceServices::canonicalTimeZoneId(std::string_view id) const {
  return icuFails_ ? std::nullopt : icuCanonicalTimeZoneId(id);
}
std::optional<std::string> FakeDeviceServices::timeZoneRegion(std::string_view id) const {
  return icuFails_ ? std::nullopt : icuTimeZoneRegion(id);
}
std::optional<std::string> FakeDeviceServices::englishCountryName(std::string_view code) const {
  return icuFails_ ? std::nullopt : icuEnglishCountryName(code);
}

}  // namespace vandrel::platform
