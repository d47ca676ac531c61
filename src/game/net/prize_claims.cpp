// Prize consumes. The report grants a claimed prize on the device and marks its consume pending in
// the same store transaction; the consume is sent now, at every main-canvas start and by the
// failed-operation check until the server answers it, and only that answer clears the mark.

#include "base/log.hpp"
#include "engine/core/world.hpp"
#include "game/net/net_handler.hpp"
#include "game/state/keys.hpp"
#include "game/state/prefs.hpp"
#include "protocol/envelope.hpp"

namespace vandrel::game::net {
namespace code = protocol::code;

namespace {
bool confirmed(const platform::HttpResponse& r) {
  auto a = readAnswer(r);
  return a.ok() && (a.value().is(code::Ok) || a.value().is(code::Created));
}
}  // namespace

void NetHandler::Setprizeconsume() {
  send(requests::Setprizeconsume(), &NetHandler::onPrizeConsumed);
}

void NetHandler::Cupprizeconsume() {
  send(requests::Cupprizeconsume(), &NetHandler::onCupPrizeConsumed);
}

void NetHandler::onPrizeConsumed(const platform::HttpResponse& r) {
  if (confirmed(r))
    Prefs(world()).set(keys::TourPrizeConsumePending, "false");
  else
    base::logWarning("net", "tournament prize consume not confirmed; it is sent again");
}

void NetHandler::onCupPrizeConsumed(const platform::HttpResponse& r) {
  if (confirmed(r))
    Prefs(world()).set(keys::CupPrizeConsumePending, "false");
  else
    base::logWarning("net", "cup prize consume not confirmed; it is sent again");
}

void NetHandler::retryPrizeConsumes() {
  Prefs prefs(world());
  if (prefs.get(keys::TourPrizeConsumePending) == "true") Setprizeconsume();
  if (prefs.get(keys::CupPrizeConsumePending) == "true") Cupprizeconsume();
}

}  // namespace vandrel::game::net
