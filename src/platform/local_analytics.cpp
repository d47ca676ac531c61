/*
 * Feeds analytics and revenue events into an AnalyticsJournal and serves remote-config values read
 * from a JSON file. Each local service holds early events in its own waiting_ list until
 * initialize() or activate() runs, then empties that list into the journal in order; later events
 * go straight there. Remote values come from the config handed to the constructor and read as
 * empty until initialize() has run.
 */
#include "platform/local_analytics.hpp"

#include <sstream>

#include "base/log.hpp"

namespace vandrel::platform {

Result<std::optional<RemoteConfig>> loadRemoteConfig(const std::filesystem::path& file) {
  std::error_code ec;
  // With ec this overload reports errors without throwing, and a path that cannot be examined also
  // counts as missing.
  if (!std::filesystem::exists(file, ec)) {
    base::logWarning("analytics",
                     "no remote-config file at " + file.string() + "; remote values read as empty");
    return std::nullopt;
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The false turns off exceptions, so bad JSON comes back as a discarded value and an empty file
  // ends in the error below.
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || doc.is_discarded() || !doc.is_object())
    return fail("the remote-config file " + file.string() + " is not a JSON object");
  RemoteConfig config;
  for (const auto& [name, value] : doc.items()) {
    // Numbers become their JSON text, 3 as "3" and 0.5 as "0.5"; one boolean, null, array or
    // object makes the whole file fail.
    if (value.is_string())
      config[name] = value.get<std::string>();
    else if (value.is_number())
      config[name] = value.dump();
    else
      return fail("remote-config value " + name + " in " + file.string() + " needs a text or a number");
  }
  return std::optional<RemoteConfig>(std::move(config));
}

LocalAnalytics::LocalAnalytics(AnalyticsJournal& journal, std::optional<RemoteConfig> config)
    : journal_(journal), config_(std::move(config)) {}

void LocalAnalytics::initialize() {
  if (initialized_) return;
  // Set before the loop, so an event sent while record() runs goes to the journal and does not
  // grow waiting_ under the iteration.
  initialized_ = true;
  base::logInfo("analytics", "initialised" + std::string(config_ ? "" : " (no remote configuration)"));
  for (AnalyticsEvent& e : waiting_) journal_.record(std::move(e));
  waiting_.clear();
}

void LocalAnalytics::send(AnalyticsEvent event) {
  if (initialized_) {
    journal_.record(std::move(event));
    return;
  }
  // Warns for the first event to wait, not for each.
  if (waiting_.empty()) base::logWarning("analytics", "events sent before initialise wait for it");
  waiting_.push_back(std::move(event));
}

void LocalAnalytics::designEvent(std::string_view id, std::optional<double> value) {
  send(designEventOf(id, value));
}

void LocalAnalytics::progressionEvent(ProgressionStatus status, std::string_view first,
                                      std::string_view second) {
  send(progressionEventOf(status, first, second));
}

void LocalAnalytics::adEvent(AdAction action, AdType type, std::string_view network,
                             std::string_view placement) {
  send(adEventOf(action, type, network, placement));
}

std::string LocalAnalytics::remoteConfig(std::string_view name) const {
  // This test also guards the use of config_ below, which must hold a value to be dereferenced.
  if (!remoteConfigReady()) return {};
  auto it = config_->find(name);
  return it == config_->end() ? std::string() : it->second;
}

void LocalRevenueAnalytics::activate(std::string_view apiKey) {
  if (activated_) return;
  // An empty key activates the service as well; only the log line differs.
  activated_ = true;
  // The key itself is never written anywhere.
  if (apiKey.empty())
    base::logInfo("analytics", "revenue events are kept in analytics.jsonl only (no revenue.api_key set)");
  else
    base::logInfo("analytics", "revenue service activated");
  for (AnalyticsEvent& e : waiting_) journal_.record(std::move(e));
  waiting_.clear();
}

void LocalRevenueAnalytics::reportAdRevenue(std::int64_t amountMicros, std::string_view currency,
                                            const std::map<std::string, std::string>& payload) {
  AnalyticsEvent event = revenueEventOf(amountMicros, currency, payload);
  if (activated_)
    journal_.record(std::move(event));
  else
    waiting_.push_back(std::move(event));
}

std::string FakeAnalytics::remoteConfig(std::string_view name) const {
  if (!ready_) return {};
  auto it = config_.find(name);
  return it == config_.end() ? std::string() : it->second;
}

}  // namespace vandrel::platform
