/*
 * Keeps scheduled notifications sorted by firing time and takes the due ones off the front. The
 * desktop class loads channels and schedule from a JSON file when constructed and rewrites the
 * whole file when either changes; the fake keeps its lists in memory. Both rely on insertInOrder()
 * for the order that takeDue() needs. On the desktop, channel and permission are checked when a
 * notification falls due, not when it is scheduled.
 */
#include "platform/notifications.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "platform/device_services.hpp"
#include "platform/process_launcher.hpp"

namespace vandrel::platform {
namespace {

constexpr std::string_view kArea = "notifications";

void insertInOrder(std::vector<LocalNotification>& list, const LocalNotification& n) {
  // upper_bound goes behind equal times, so notifications for the same second fire in the order
  // they were scheduled: 20 put into 10, 20, 30 lands between 20 and 30.
  auto at = std::upper_bound(list.begin(), list.end(), n.fireAtUnix,
                             [](std::int64_t t, const LocalNotification& x) { return t < x.fireAtUnix; });
  list.insert(at, n);
}

// Moves the due notifications out of `pending`, oldest first.
std::vector<LocalNotification> takeDue(std::vector<LocalNotification>& pending, std::int64_t now) {
  // The list is sorted, so everything before the first later entry is due. A time equal to now
  // counts as due: with 100, 200, 300 and now 200, the first two are taken.
  auto firstLater =
      std::find_if(pending.begin(), pending.end(), [&](const auto& n) { return n.fireAtUnix > now; });
  std::vector<LocalNotification> due(pending.begin(), firstLater);
  pending.erase(pending.begin(), firstLater);
  return due;
}

// Writes a sibling file and renames it over the old one, so a crash part way leaves the previous
// schedule whole. A failed write also leaves it in place; the next save truncates the leftover
// ".new" file.
bool writeSynced(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::path temp = path.string() + ".new";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as a failure. The sync comes before the rename, so the final name does
  // not point at text that has yet to reach storage.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // close() stands first in the condition so that the descriptor is closed even when the write
  // failed.
  ok = ::close(fd) == 0 && ok;
  return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path scheduleFile, const DeviceServices& device,
                                           ProcessLauncher& launcher)
    : file_(std::move(scheduleFile)), device_(device), launcher_(launcher) {
  std::ifstream in(file_);
  // No file yet, as on a first start: an empty schedule, without a warning.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  // is_object() has to come before the lookup, which needs an object. A missing "scheduled" reads
  // as null there and so fails the array check too.
  if (doc.is_discarded() || !doc.is_object() || !doc["scheduled"].is_array()) {
    base::logWarning(kArea, "the schedule " + file_.string() + " is not readable; starting with none");
    return;
  }
  if (doc.contains("channels") && doc["channels"].is_array())
    for (const auto& c : doc["channels"])
      if (c.is_string()) channels_.insert(c.get<std::string>());
  for (const auto& n : doc["scheduled"]) {
    if (!n.is_object() || !n.value("fire_at", nlohmann::json()).is_number_integer()) continue;
    // Inserted one by one, so the list ends up sorted whatever order the file has.
    insertInOrder(pending_, {n.value("channel", ""), n.value("title", ""), n.value("text", ""),
                             n["fire_at"].get<std::int64_t>(), n.value("auto_cancel", true)});
  }
}

void DesktopNotifications::save() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : pending_)
    list.push_back({{"channel", n.channelId},
                    {"title", n.title},
                    {"text", n.text},
                    {"fire_at", n.fireAtUnix},
                    {"auto_cancel", n.autoCancel}});
  if (!writeSynced(file_, nlohmann::json{{"channels", channels_}, {"scheduled", list}}.dump(2)))
    base::logError(kArea,
                   "could not save the schedule to " + file_.string() + "; it lasts for this run only");
}

void DesktopNotifications::registerChannel(const NotificationChannel& channel) {
  // A known id does not change the set, so registering it again costs no disk write.
  if (channels_.insert(channel.id).second) save();
  base::logInfo(kArea, "channel " + channel.id + " (" + channel.name + ")");
}

void DesktopNotifications::schedule(const LocalNotification& n) {
  insertInOrder(pending_, n);
  save();
  base::logInfo(kArea,
                "scheduled \"" + n.title + "\" at " + std::to_string(n.fireAtUnix) + " on " + n.channelId);
}

void DesktopNotifications::cancelAllDisplayed() {
  // notify-send cannot withdraw what it showed; the desktop keeps it until the player closes it.
  base::logInfo(kArea, "cancelled " + std::to_string(displayed_.size()) + " displayed notification(s)");
  displayed_.clear();
}

void DesktopNotifications::deliverDue(std::int64_t nowUnix) {
  // The front is the earliest, so one comparison settles the usual frame without touching the
  // disk.
  if (pending_.empty() || pending_.front().fireAtUnix > nowUnix) return;
  std::vector<LocalNotification> due = takeDue(pending_, nowUnix);
  // Saved before anything is shown: a crash during the loop may lose a notification, but a restart
  // does not show it again. The dropped ones below are gone from the file as well.
  save();
  for (const LocalNotification& n : due) {
    if (!channels_.count(n.channelId)) {
      base::logWarning(kArea, "\"" + n.title + "\" dropped: channel " + n.channelId + " is not registered");
      continue;
    }
    if (!device_.permissionGranted(Permission::Notifications)) {
      base::logInfo(kArea, "\"" + n.title + "\" not shown: notifications are not permitted");
      continue;
    }
    // "--" ends the options, so a title starting with "-" is still taken as text. A true result
    // means that notify-send was started.
    bool shown = launcher_.hasDisplay() && launcher_.available("notify-send") &&
                 launcher_.launch({"notify-send", "--app-name=Vandrel", "--", n.title, n.text}, {});
    base::logInfo(kArea, std::string(shown ? "shown" : "due (no desktop to show it)") + ": " + n.title +
                             " - " + n.text);
    displayed_.push_back(n);
  }
}

void FakeNotifications::schedule(const LocalNotification& n) {
  insertInOrder(pending_, n);
}

// Checks neither channel nor permission: whatever is due counts as displayed.
void FakeNotifications::deliverDue(std::int64_t nowUnix) {
  for (auto& n : takeDue(pending_, nowUnix)) displayed_.push_back(std::move(n));
}

}  // namespace vandrel::platform
