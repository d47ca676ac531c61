#pragma once
// The two analytics services: the main one (design, progression and ad events, remote-config
// values) and the revenue one (ad-revenue reports). Both write into one AnalyticsJournal, which
// keeps this run's events in order (the headless report lists them) and, on the desktop, appends
// each as a JSON line to the data folder.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/wall_clock.hpp"

namespace vandrel::platform {

enum class ProgressionStatus { Start, Complete };
enum class AdAction { Request, Show, FailedShow, Clicked, RewardReceived };
enum class AdType { RewardedVideo, Banner, Native };

std::string_view progressionStatusName(ProgressionStatus status);
std::string_view adActionName(AdAction action);
std::string_view adTypeName(AdType type);

// One event as the report shows it:
//   design       id = the event id, value = the number or none
//   progression  id = "Start:<first>:<second>" or "Complete:<first>:<second>", no value
//   ad           id = "<action>:<ad type>:<network>:<placement>", no value
//   revenue      id = the currency code, value = the amount in millionths, payload = the text map
struct AnalyticsEvent {
  std::string kind;
  std::string id;
  std::optional<double> value;
  std::map<std::string, std::string> payload;

  nlohmann::ordered_json toJson() const;
  bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsJournal {
 public:
  // `linesFile` empty: the events are kept in memory only (tests).
  explicit AnalyticsJournal(const WallClock& clock, std::filesystem::path linesFile = {});

  void record(AnalyticsEvent event);
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  nlohmann::ordered_json toJson() const;

 private:
  const WallClock& clock_;
  std::filesystem::path linesPath_;
  std::ofstream lines_;
  bool reportedWriteFailure_ = false;
  std::vector<AnalyticsEvent> events_;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void initialize() = 0;
  virtual bool initialized() const = 0;
  virtual void designEvent(std::string_view id, std::optional<double> value = std::nullopt) = 0;
  virtual void progressionEvent(ProgressionStatus status, std::string_view first,
                                std::string_view second) = 0;
  virtual void adEvent(AdAction action, AdType type, std::string_view network,
                       std::string_view placement) = 0;
  virtual bool remoteConfigReady() const = 0;
  // The remote-config value of that name, or "" when there is none.
  virtual std::string remoteConfig(std::string_view name) const = 0;
};

class RevenueAnalytics {
 public:
  virtual ~RevenueAnalytics() = default;
  virtual void activate(std::string_view apiKey) = 0;
  virtual bool activated() const = 0;
  virtual void reportAdRevenue(std::int64_t amountMicros, std::string_view currency,
                               const std::map<std::string, std::string>& payload) = 0;
};

AnalyticsEvent designEventOf(std::string_view id, std::optional<double> value);
AnalyticsEvent progressionEventOf(ProgressionStatus status, std::string_view first, std::string_view second);
AnalyticsEvent adEventOf(AdAction action, AdType type, std::string_view network, std::string_view placement);
AnalyticsEvent revenueEventOf(std::int64_t amountMicros, std::string_view currency,
                              const std::map<std::string, std::string>& payload);

}  // namespace vandrel::platform
