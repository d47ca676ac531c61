#include "app/report.hpp"

#include <fstream>

#include "base/log.hpp"
#include "base/redact.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/state/keys.hpp"
#include "platform/services.hpp"

namespace vandrel::app {

using nlohmann::ordered_json;

// The bearer token never leaves the store, and the server's random invite code would make two
// runs of one seed differ: both show only that they are set.
static ordered_json prefsJson(platform::PrefsStore& prefs) {
  ordered_json out = ordered_json::object();
  for (auto& [key, value] : prefs.entries()) std::visit([&, k = key](const auto& v) { out[k] = v; }, value);
  const std::string token(game::keys::Token.name), code(game::keys::invate_code.name);
  if (out.contains(token) && out[token] != "") out[token] = std::string(base::kRedacted);
  if (out.contains(code) && out[code] != "") out[code] = "[issued]";
  return out;
}

// The objects on active canvases in draw order, and the text of every label among them (the
// first label of a name wins when names repeat).
static void uiJson(engine::World& world, ordered_json& visible, ordered_json& texts) {
  auto* ui = world.findSubsystem<engine::ui::UiSystem>();
  if (!ui) return;
  for (const std::string& name : ui->visibleNames()) visible.push_back(name);
  for (auto& [name, text] : ui->visibleTexts())
    if (!texts.contains(name)) texts[name] = text;
}

ordered_json buildReport(const ReportInput& in) {
  ordered_json r;
  r["scene"] = {{"name", in.world.activeSceneName()}, {"index", in.world.activeSceneIndex()}};
  r["timeScale"] = in.world.timeScale();
  r["prefs"] = prefsJson(*in.world.services().prefs);
  const auto* journal = in.world.services().analyticsJournal.get();
  r["events"] = journal ? journal->toJson() : ordered_json::array();
  r["visible"] = ordered_json::array();
  r["texts"] = ordered_json::object();
  uiJson(in.world, r["visible"], r["texts"]);
  r["log"] = in.logLines;
  r["frames"] = in.frames;
  r["seconds"] = in.seconds;
  return r;
}

Result<void> writeReport(const std::string& path, const ReportInput& input) {
  std::ofstream out(path);
  out << buildReport(input).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (!out) return fail("cannot write the report to " + path);
  return ok();
}

LogCapture::LogCapture()
    : sink_(base::Log::addSink([this](base::LogLevel level, std::string_view area, std::string_view msg) {
        std::lock_guard lock(mutex_);
        lines_.push_back(base::formatLogLine(level, area, msg));
      })) {}

LogCapture::~LogCapture() {
  base::Log::removeSink(sink_);
}

}  // namespace vandrel::app
