#include "app/report.hpp"

#include "engine/core/world.hpp"

namespace vandrel::app {

using nlohmann::ordered_json;

static ordered_json prefsJson(platform::PrefsStore& prefs) {
  ordered_json out = ordered_json::object();
  for (auto& [key, value] : prefs.entries())
    std::visit([&, k = key](const auto& v) { out[k] = v; }, value);
  return out;
}

ordered_json buildReport(const ReportInput& in) {
  ordered_json r;
  r["scene"] = {{"name", in.world.activeSceneName()}, {"index", in.world.activeSceneIndex()}};
  r["prefs"] = prefsJson(*in.world.services().prefs);
  const auto* journal = in.world.services().analyticsJournal.get();
  r["events"] = journal ? journal->toJson() : ordered_json::array();
  r["visible"] = ordered_json::array();
  r["texts"] = ordered_json::object();
  r["log"] = in.logLines;
  r["frames"] = in.frames;
  r["seconds"] = in.seconds;
  return r;
}

}  // namespace vandrel::app
