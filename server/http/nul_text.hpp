#pragma once
// Text with a NUL character is refused at the door, for every field that could reach the store:
// PostgreSQL's text parameters end at a NUL ("CODE\0junk" would be read as "CODE") where SQLite
// keeps the whole text, so the same request would mean different things on the two engines.

#include <nlohmann/json_fwd.hpp>

#include "server/http/https_server.hpp"

namespace vandrel::server {

// True when the target (raw or percent-escaped), a header value or the body carries a NUL, the
// body also through a JSON escape in any string or member name.
bool carriesNul(const HttpRequest& request);
// Any string or member name of the value, nested or not, holding a NUL.
bool jsonHoldsNul(const nlohmann::json& value);

}  // namespace vandrel::server
