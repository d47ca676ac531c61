#pragma once
// The analytics services on this machine: events go to the journal (and so to the JSON-lines file
// of the data folder); remote-config values come from a JSON file beside the settings.
// Events sent before initialise/activate wait and go out, in order, once it has run.

#include <functional>
#include "base/result.hpp"
#include "platform/analytics.hpp"

namespace vandrel::platform {

using RemoteConfig = std::map<std::string, std::string, std::less<>>;

// The values of a remote-config file: a JSON object whose members are texts or numbers.
// A missing file gives none (the config is then never ready); a malformed one gives the error.
Result<std::optional<RemoteConfig>> loadRemoteConfig(const std::filesystem::path& file);

class LocalAnalytics final : public Analytics {
 public:
  // `config` none: the service never has a remote configuration ready.
  LocalAnalytics(AnalyticsJournal& journal, std::optional<RemoteConfig> config);

  void initialize() override;
  bool initialized() const override { return initialized_; }
  void designEvent(std::string_view id, std::optional<double> value) override;
  void progressionEvent(ProgressionStatus status, std::string_view first, std::string_view second) override;
  void adEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) override;
  bool remoteConfigReady() const override { return initialized_ && config_.has_value(); }
  std::string remoteConfig(std::string_view name) const override;

 private:
  void send(AnalyticsEvent event);
  AnalyticsJournal& journal_;
  std::optional<RemoteConfig> config_;
  bool initialized_ = false;
  std::vector<AnalyticsEvent> waiting_;
};

class LocalRevenueAnalytics final : public RevenueAnalytics {
 public:
  explicit LocalRevenueAnalytics(AnalyticsJournal& journal) : journal_(journal) {}

  void activate(std::string_view apiKey) override;
  bool activated() const override { return activated_; }
  void reportAdRevenue(std::int64_t amountMicros, std::string_view currency,
                       const std::map<std::string, std::string>& payload) override;

 private:
  AnalyticsJournal& journal_;
  bool activated_ = false;
  std::vector<AnalyticsEvent> waiting_;
};

// The fakes: events land in the journal at once; the test sets the remote config and readiness.
class FakeAnalytics final : public Analytics {
 public:
  explicit FakeAnalytics(AnalyticsJournal& journal) : journal_(journal) {}

  void initialize() override { initialized_ = true; }
  bool initialized() const override { return initialized_; }
  void designEvent(std::string_view id, std::optional<double> value) override {
    journal_.record(designEventOf(id, value));
  }
  void progressionEvent(ProgressionStatus status, std::string_view first, std::string_view second) override {
    journal_.record(progressionEventOf(status, first, second));
  }
  void adEvent(AdAction action, AdType type, std::string_view network, std::string_view placement) override {
    journal_.record(adEventOf(action, type, network, placement));
  }
  bool remoteConfigReady() const override { return ready_; }
  std::string remoteConfig(std::string_view name) const override;

  void setRemoteConfig(std::string name, std::string value) { config_[std::move(name)] = std::move(value); }
  void setRemoteConfigReady(bool ready) { ready_ = ready; }
  const std::vector<AnalyticsEvent>& events() const { return journal_.events(); }

 private:
  AnalyticsJournal& journal_;
  RemoteConfig config_;
  bool initialized_ = false;
  bool ready_ = true;
};

class FakeRevenueAnalytics final : public RevenueAnalytics {
 public:
  explicit FakeRevenueAnalytics(AnalyticsJournal& journal) : journal_(journal) {}
  void activate(std::string_view) override { activated_ = true; }
  bool activated() const override { return activated_; }
  void reportAdRevenue(std::int64_t amountMicros, std::string_view currency,
                       const std::map<std::string, std::string>& payload) override {
    journal_.record(revenueEventOf(amountMicros, currency, payload));
  }

 private:
  AnalyticsJournal& journal_;
  bool activated_ = false;
};

}  // namespace vandrel::platform
