/*
 * Builds analytics events and keeps them: the builder functions join names with colons into one
 * id, and the journal stores each event in memory and, when its file is open, also as one JSON
 * line. The report and the file share AnalyticsEvent::toJson, and the file line puts the time in
 * front.
 */
#include "platform/analytics.hpp"

#include <cmath>

#include "base/log.hpp"

namespace vandrel::platform {

std::string_view progressionStatusName(ProgressionStatus status) {
  return status == ProgressionStatus::Start ? "Start" : "Complete";
}

std::string_view adActionName(AdAction action) {
  switch (action) {
    case AdAction::Request:
      return "Request";
    case AdAction::Show:
      return "Show";
    case AdAction::FailedShow:
      return "FailedShow";
    case AdAction::Clicked:
      return "Clicked";
    case AdAction::RewardReceived:
      return "RewardReceived";
  }
  // Reached only by a value outside the enum. Without a default case, a compiler's switch warning
  // can point out a new action that has no name yet.
  return "?";
}

std::string_view adTypeName(AdType type) {
  switch (type) {
    case AdType::RewardedVideo:
      return "RewardedVideo";
    case AdType::Banner:
      return "Banner";
    case AdType::Native:
      return "Native";
  }
  return "?";
}

nlohmann::ordered_json AnalyticsEvent::toJson() const {
  nlohmann::ordered_json j;
  j["kind"] = kind;
  j["id"] = id;
  // Whole numbers read as integers (1200, not 1200.0).
  if (!value)
    j["value"] = nullptr;
  else if (*value == std::trunc(*value) && std::fabs(*value) < 9e15)
    j["value"] = static_cast<std::int64_t>(*value);
  else
    j["value"] = *value;
  if (!payload.empty()) j["payload"] = payload;
  return j;
}

AnalyticsEvent designEventOf(std::string_view id, std::optional<double> value) {
  return {"design", std::string(id), value, {}};
}

AnalyticsEvent progressionEventOf(ProgressionStatus status, std::string_view first, std::string_view second) {
  std::string id(progressionStatusName(status));
  id += ':';
  id += first;
  id += ':';
  id += second;
  return {"progression", id, std::nullopt, {}};
}

AnalyticsEvent adEventOf(AdAction action, AdType type, std::string_view network, std::string_view placement) {
  std::string id(adActionName(action));
  id += ':';
  id += adTypeName(type);
  id += ':';
  id += network;
  id += ':';
  id += placement;
  return {"ad", id, std::nullopt, {}};
}

AnalyticsEvent revenueEventOf(std::int64_t amountMicros, std::string_view currency,
                              const std::map<std::string, std::string>& payload) {
  return {"revenue", std::string(currency), static_cast<double>(amountMicros), payload};
}

// The clock is held by reference and must outlive the journal. With an empty path or a failed
// open, lines_ stays closed and record skips the file.
AnalyticsJournal::AnalyticsJournal(const WallClock& clock, std::filesystem::path linesFile)
    : clock_(clock), linesPath_(std::move(linesFile)) {
  if (linesPath_.empty()) return;
  lines_.open(linesPath_, std::ios::app);
  if (!lines_)
    base::logError("analytics",
                   "cannot append to " + linesPath_.string() + "; events are kept for this run only");
}

void AnalyticsJournal::record(AnalyticsEvent event) {
  if (lines_.is_open()) {
    nlohmann::ordered_json line;
    line["time"] = clock_.nowUnixSeconds();
    nlohmann::ordered_json fields = event.toJson();
    for (auto& [k, v] : fields.items()) line[k] = v;
    // Invalid UTF-8 is replaced instead of making dump throw, and the indent of -1 keeps the event
    // on one line.
    lines_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed per event, so a later crash does not lose it and a write error shows up in the check
    // below.
    lines_.flush();
    if (!lines_ && !reportedWriteFailure_) {
      reportedWriteFailure_ = true;
      base::logError("analytics",
                     "writing " + linesPath_.string() + " failed; later events are kept for this run only");
    }
  }
  // Moved last, because the file line above still reads the event.
  events_.push_back(std::move(event));
}

nlohmann::ordered_json AnalyticsJournal::toJson() const {
  // Made an array explicitly, so a run without events gives [] and not null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const AnalyticsEvent& e : events_) list.push_back(e.toJson());
  return list;
}

}  // namespace vandrel::platform
