#pragma once
// The headless runner's report: one JSON object describing where the run ended.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vandrel::engine {
class World;
}

namespace vandrel::app {

struct ReportInput {
  engine::World& world;
  const std::vector<std::string>& logLines;
  long long frames;
  double seconds;
};

nlohmann::ordered_json buildReport(const ReportInput& input);

}  // namespace vandrel::app
