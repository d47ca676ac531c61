#pragma once
// The rows and prize tables of the tournament and cup boards, read from the server's answers.
// Each answer rebuilds its lists; a member of the wrong form fails the whole step, and the lists
// keep what was filled before it.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.hpp"

namespace vandrel::game::net {

// One board row.
struct leaderbord {
  std::string id = "0";
  std::int32_t rank = 0;
  std::string displayname;
  std::string score = "0";
  std::string username = "user";
  std::int32_t ball = 0;
  std::int32_t taktik = 0;
  std::string Avatar = "Default";
};

// One line of a prize table.
struct prize {
  std::int32_t rank = 0;
  std::int32_t ball = 0;
  std::int32_t taktik = 0;
};

// "is_open" counts as open when its text form is "1" or "true" (a JSON true reads "True": closed).
bool readsOpen(const nlohmann::json& value);

// Every line but the last keeps its own rank; the last stands for every rank beyond the listed
// ones and gets the rank "number of lines".
Result<std::vector<prize>> prizeTable(const nlohmann::json& prizes);

// A row with the defaults of a null member; `position` is the rank when the server sends none.
Result<leaderbord> boardRow(const nlohmann::json& element, int position);

// The prize of a rank: the listed line of that rank, else the catch-all (the last line). A listed
// rank is matched first, so the last listed place never falls to the catch-all.
prize prizeOfRank(const std::vector<prize>& table, std::int64_t rank);

// The balls and tricks of prizes[i] by position (0 when null).
Result<prize> prizeAtPosition(const nlohmann::json& prizes, std::size_t i);

}  // namespace vandrel::game::net
