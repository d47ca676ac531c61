// The cup's phone check: POST user/phone/register sends a code by SMS (here: into the local
// outbox the operator reads), POST user/phone/verify checks it. No log line carries a code.

#include "server/auth/tokens.hpp"
#include "server/endpoints/competition_answers.hpp"
#include "server/endpoints/competition_endpoints.hpp"
#include "server/phone/phone_number.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::ordered_json;

// Parsing with exceptions off turns malformed text into a discarded value, so bad input ends as
// nullopt and the caller's 400. The type checks come before the read because get<std::string>
// throws on any other type: {"number": 5} gives nullopt, while {"number": ""} gives an empty
// string that the caller must still judge.
std::optional<std::string> textMember(const std::string& body, const char* name) {
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains(name) || !json[name].is_string())
    return std::nullopt;
  return json[name].get<std::string>();
}

// The client ignores this answer; the codes are for logs of requests and for tests.
Reply registerPhone(const EndpointContext& context, const HttpRequest& request) {
  auto account = context.authenticate(request);
  if (!account) return failure(401, "no valid token");
  auto typed = textMember(request.body, "number");
  if (!typed) return failure(400, "the body must be {\"number\": text}");
  // Only the normalised form goes on to the store; the text as typed is dropped here.
  auto number = normalisePhoneNumber(*typed);
  if (!number) return failure(400, "not a mobile number");
  const auto& settings = context.config.competition;
  std::string code = newPhoneCode();
  PhoneCodeRequest sms;
  sms.account = *account;
  sms.number = *number;
  // The hash takes the account as well as the code, so verifyPhone has to pass the same pair to
  // arrive at the same value. The readable code leaves this function only inside smsText.
  sms.codeHash = phoneCodeHash(*account, code);
  sms.smsText = "Vandrel code: " + code;
  // The store gets a hash of the caller's limit key, not the key itself.
  sms.source = sha256Hex(request.limitKey());
  sms.now = context.now();
  sms.lifetimeSeconds = settings.phoneCodeLifetimeSeconds;
  sms.limits = settings.phoneLimits;
  switch (context.store.requestPhoneCode(sms)) {
    case PhoneRequestOutcome::sent:
      return Reply{200, Json::array(), {}};
    case PhoneRequestOutcome::numberTaken:
      return failure(409, "this number belongs to another account");
    case PhoneRequestOutcome::otherNumberVerified:
      return failure(409, "this account has verified another number");
    case PhoneRequestOutcome::tooMany:
      return failure(429, "too many codes; try again later");
  }
  // Reached only by an outcome that no case above names.
  return failure(400, "refused");
}

// Only 200 means verified; the client shows "wrong code" for every other answer.
Reply verifyPhone(const EndpointContext& context, const HttpRequest& request) {
  auto account = context.authenticate(request);
  if (!account) return failure(401, "no valid token");
  auto code = textMember(request.body, "code");
  if (!code) return failure(400, "the body must be {\"code\": text}");
  std::string digits;
  // Spaces are dropped so that a code typed in groups still matches: "123 456" is hashed as
  // "123456".
  for (char c : *code)
    if (c != ' ') digits += c;
  // The length is judged after the spaces are gone, and an empty or overlong entry is refused
  // without asking the store.
  if (digits.empty() || digits.size() > 16) return failure(400, "wrong code");
  const auto& settings = context.config.competition;
  switch (context.store.verifyPhoneCode(*account, phoneCodeHash(*account, digits), context.now(),
                                        settings.phoneCodeWrongTries)) {
    case PhoneVerifyOutcome::verified:
      return Reply{200, Json::array(), {}};
    case PhoneVerifyOutcome::wrong:
      return failure(400, "wrong code");
    case PhoneVerifyOutcome::exhausted:
      return failure(429, "too many wrong codes; ask for a new one");
    case PhoneVerifyOutcome::expired:
      return failure(410, "no code is waiting, or it has expired");
    case PhoneVerifyOutcome::numberTaken:
      return failure(409, "this number belongs to another account");
  }
  return failure(400, "wrong code");
}

}  // namespace

void addPhoneEndpoints(Router& router, const EndpointContext& context) {
  // The handlers outlive this call and copy only the pointer, so the context must live as long as
  // the router does.
  const EndpointContext* c = &context;
  addRoute(router, protocol::endpoint::RegisterPhone,
           [c](const RouteRequest& r) { return registerPhone(*c, r.http); });
  addRoute(router, protocol::endpoint::VerifyPhone,
           [c](const RouteRequest& r) { return verifyPhone(*c, r.http); });
}

}  // namespace vandrel::server
