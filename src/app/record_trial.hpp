#pragma once
// One trial of a record section: a fresh record scene whose section being played is replaced by
// the one named, a free run with spare balls to spare, and the autoplay bot playing until the goal
// or too many failed attempts. `level_check --record` plays every section of every list so.

#include <cstdint>
#include <string>

#include "app/map_trial.hpp"

namespace vandrel::app {

// `list` is one of record.json's lists ("starter" .. "very_hard"), `index` a section of it.
MapTrial playRecordSectionWithBot(const std::string& list, std::size_t index, std::uint64_t seed);

}  // namespace vandrel::app
