/*
 * Writes a downloaded progress document over the local player state. applyProgressDocument lets
 * checkApplicable refuse the document before the first write, then walks the member list inside
 * one Prefs transaction. For each member, convert turns the JSON into an integer, double or string
 * by the member's rule, and store passes that value to a plain key or a gamemanager accessor. A
 * member that converts to nothing is not written.
 */
#include "game/net/progress_download.hpp"

#include <string>
#include <variant>

#include "base/numbers.hpp"
#include "game/net/answer.hpp"
#include "game/net/requests.hpp"
#include "game/state/gamemanager.hpp"
#include "protocol/progress_document.hpp"

namespace vandrel::game::net {
namespace {

using protocol::Apply;
using Value = std::variant<std::int64_t, double, std::string>;

// The member's value by its rule, or nothing when an optional member is to be skipped.
std::optional<Value> convert(const nlohmann::json& document, const protocol::DocumentMember& m) {
  auto it = document.find(m.name);
  if (it == document.end() || it->is_null()) return std::nullopt;
  switch (m.apply) {
    case Apply::Required16:
    case Apply::Optional16:
    case Apply::Required32:
    case Apply::Optional32:
    case Apply::IfPresent32: {
      // The two 16-bit rules pass 16 to wholeNumber, the other three 32; a value it refuses is
      // skipped, not clamped.
      const int bits = (m.apply == Apply::Required16 || m.apply == Apply::Optional16) ? 16 : 32;
      auto n = protocol::wholeNumber(*it, bits);
      if (!n.ok()) return std::nullopt;
      return Value(static_cast<std::int64_t>(n.value()));
    }
    case Apply::RequiredNumber: {
      auto text = textForm(*it);
      if (!text.ok()) return std::nullopt;
      // Parsing goes through text so that digits are converted before parseDecimal reads them.
      auto d = base::parseDecimal(convertToEnglishDigits(text.value()));
      if (!d) return std::nullopt;
      return Value(*d);
    }
    case Apply::RequiredText:
    case Apply::OptionalText:
      if (!it->is_string()) return std::nullopt;
      return Value(it->get<std::string>());
    case Apply::Never:
      return std::nullopt;
  }
  return std::nullopt;
}

// The key's type picks the overload, and a value of another kind writes nothing: a double meant
// for an int32 key leaves that key alone.
void setPlain(const Prefs& prefs, const Key<std::int32_t>& key, const Value& v) {
  if (auto* n = std::get_if<std::int64_t>(&v)) prefs.set(key, static_cast<std::int32_t>(*n));
}
void setPlain(const Prefs& prefs, const Key<float>& key, const Value& v) {
  if (auto* d = std::get_if<double>(&v)) prefs.set(key, static_cast<float>(*d));
}
void setPlain(const Prefs& prefs, const Key<std::string>& key, const Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) prefs.set(key, *s);
}
// Unlike in setPlain, a mismatch does not stop the write: the accessor then receives 0, or an
// empty string from text().
std::int32_t whole(const Value& v) {
  auto* n = std::get_if<std::int64_t>(&v);
  return n ? static_cast<std::int32_t>(*n) : 0;
}
std::string text(const Value& v) {
  auto* s = std::get_if<std::string>(&v);
  return s ? *s : std::string();
}

// Writes one member through the accessor of its field.
void store(gamemanager& gm, const Prefs& prefs, std::string_view name, const Value& v) {
// Fields given to the first macro become a name test and a direct key write; the others expand to
// nothing. A name matched neither here nor below is dropped silently.
#define VANDREL_STORE_PLAIN(type, field, ...) \
  if (name == #field) return setPlain(prefs, keys::field, v);
#define VANDREL_STORE_NONE(type, field, ...)
  VANDREL_PLAYER_STATE(VANDREL_STORE_PLAIN, VANDREL_STORE_NONE, VANDREL_STORE_NONE, VANDREL_STORE_NONE)
#undef VANDREL_STORE_PLAIN
#undef VANDREL_STORE_NONE
  if (name == "BestLevel") return gm.BestLevel(whole(v));
  if (name == "Balls") return gm.Balls(whole(v));
  if (name == "GoldenShoes") return gm.GoldenShoes(whole(v));
  if (name == "ActiveAvatar") return gm.ActiveAvatar(text(v));
  if (name == "ChallengeCurrentScore") return gm.ChallengeCurrentScore(whole(v));
  if (name == "AvatarsStatus") return gm.AvatarsStatus(text(v));
}

}  // namespace

Result<void> applyProgressDocument(gamemanager& gm, const nlohmann::json& document) {
  if (Result<void> applicable = protocol::checkApplicable(document); !applicable.ok()) return applicable;
  Prefs prefs(gm.world());
  prefs.transaction([&] {
    // Writes follow downloadOrder, not the document's own order, and document members outside that
    // list are ignored.
    for (const protocol::DocumentMember& m : protocol::downloadOrder())
      if (std::optional<Value> v = convert(document, m)) store(gm, prefs, m.name, *v);
  });
  return {};
}

}  // namespace vandrel::game::net
