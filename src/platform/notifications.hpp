#pragma once
// Local notifications: channels, notifications scheduled for a moment (kept on disk, so a
// schedule survives a restart), and cancelling the ones on display. deliverDue() runs from the
// frame loop and shows what has fallen due.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vandrel::platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's "default"
};

struct LocalNotification {
  std::string channelId;
  std::string title;
  std::string text;
  std::int64_t fireAtUnix = 0;
  bool autoCancel = true;
  bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  virtual void schedule(const LocalNotification& notification) = 0;
  virtual void cancelAllDisplayed() = 0;
  // Scheduled and not yet shown, in firing order.
  virtual std::vector<LocalNotification> pending() const = 0;
  virtual void deliverDue(std::int64_t nowUnix) = 0;
};

class DeviceServices;
class ProcessLauncher;

// The desktop: channels (once registered, as on the phone) and the schedule live in a JSON file (written
// whole, synced, then renamed into place); a due notification shows through notify-send when a display and
// the tool exist, else in the log. Without the notification permission a due notification is dropped, as on
// the phone.
class DesktopNotifications final : public LocalNotifications {
 public:
  DesktopNotifications(std::filesystem::path scheduleFile, const DeviceServices& device,
                       ProcessLauncher& launcher);

  void registerChannel(const NotificationChannel& channel) override;
  void schedule(const LocalNotification& notification) override;
  void cancelAllDisplayed() override;
  std::vector<LocalNotification> pending() const override { return pending_; }
  void deliverDue(std::int64_t nowUnix) override;

 private:
  void save() const;
  std::filesystem::path file_;
  const DeviceServices& device_;
  ProcessLauncher& launcher_;
  std::set<std::string> channels_;
  std::vector<LocalNotification> pending_;
  std::vector<LocalNotification> displayed_;
};

class FakeNotifications final : public LocalNotifications {
 public:
  void registerChannel(const NotificationChannel& channel) override { channels_.push_back(channel); }
  void schedule(const LocalNotification& notification) override;
  void cancelAllDisplayed() override {
    ++cancelAllCalls_;
    displayed_.clear();
  }
  std::vector<LocalNotification> pending() const override { return pending_; }
  void deliverDue(std::int64_t nowUnix) override;

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<LocalNotification>& displayed() const { return displayed_; }
  int cancelAllCalls() const { return cancelAllCalls_; }

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<LocalNotification> pending_;
  std::vector<LocalNotification> displayed_;
  int cancelAllCalls_ = 0;
};

}  // namespace vandrel::platform
