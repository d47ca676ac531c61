/*
 * Walks a JSON tree with an explicit stack of borrowed node pointers and their depths.
 */
#include "base/json_depth.hpp"

#include <utility>
#include <vector>

namespace vandrel {

bool nestedDeeperThan(const nlohmann::json& document, int maxDepth) {
  std::vector<std::pair<const nlohmann::json*, int>> open{{&document, 1}};
  while (!open.empty()) {
    auto [node, depth] = open.back();
    open.pop_back();
    if (!node->is_structured()) continue;
    // Only containers count: `[[1]]` with a limit of 1 fails at the inner array, depth 2.
    if (depth > maxDepth) return true;
    for (const nlohmann::json& child : *node) open.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace vandrel
