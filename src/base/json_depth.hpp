#pragma once
// Outside JSON (settings, level files, server answers) is refused when it nests deeper than any
// real document does, before anything walks it recursively.

#include <nlohmann/json.hpp>

namespace vandrel {

// Whether objects and arrays in `document` nest deeper than `maxDepth` (the document itself is
// depth 1). Counted without recursion, so any depth is safe to ask about.
bool nestedDeeperThan(const nlohmann::json& document, int maxDepth);

}  // namespace vandrel
