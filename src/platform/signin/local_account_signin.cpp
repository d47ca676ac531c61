/*
 * Turns sign-in requests into completions, either scripted locally or obtained by posting an
 * address to the identity provider through the game server link. Outcomes known at once are queued
 * by `later` and handed out by `pump`, while a granted token reaches its completion straight from
 * the link's answer. An interactive request may first park its completion until the dialog is
 * answered or cancelled. Interactive, silent and dialog sign-ins share `askProvider`, whose
 * success stores the address that later silent sign-ins depend on.
 */
#include "platform/signin/local_account_signin.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/log.hpp"

namespace vandrel::platform {
namespace {

SigninResult faulted(int status, std::string message) {
  SigninResult r;
  r.outcome = SigninResult::Outcome::Faulted;
  r.status = status;
  r.message = std::move(message);
  return r;
}

}  // namespace

// Scripted outcomes count only in headless runs: with "cancel" set, a headless run cancels but a
// windowed one still prompts. An unrecognised outcome in a headless run means Complete.
LocalSigninBehaviour LocalSigninBehaviour::fromSettings(const base::Settings& settings, bool headless) {
  LocalSigninBehaviour b;
  b.email = settings.text("signin.local.email");
  const std::string& outcome = settings.text("signin.local.outcome");
  if (!headless || outcome == "prompt")
    b.outcome = Outcome::Prompt;
  else if (outcome == "cancel")
    b.outcome = Outcome::Cancel;
  else if (outcome == "fault")
    b.outcome = Outcome::Fault;
  else
    b.outcome = Outcome::Complete;
  return b;
}

LocalAccountSignin::LocalAccountSignin(GameServerLink& server, LocalSigninBehaviour behaviour,
                                       std::filesystem::path rememberFile)
    : server_(server),
      behaviour_(std::move(behaviour)),
      rememberFile_(std::move(rememberFile)),
      self_(std::make_shared<LocalAccountSignin*>(this)) {
  if (rememberFile_.empty()) return;
  std::ifstream in(rememberFile_);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // Parsing without exceptions yields a discarded value for malformed text, which fails
  // `is_object`, so a damaged file just leaves no address remembered.
  auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_object() && doc.contains("email") && doc["email"].is_string() &&
      !doc["email"].get<std::string>().empty())
    remembered_ = doc["email"].get<std::string>();
}

// Link answers hold only a weak reference to this pointer; clearing it makes even one that has
// already locked it see that the service is gone.
LocalAccountSignin::~LocalAccountSignin() {
  *self_ = nullptr;
}

void LocalAccountSignin::later(SigninCompletion done, SigninResult result) {
  if (done) due_.emplace_back(std::move(done), std::move(result));
}

// The queue is moved out before any completion runs, so one that asks for another sign-in adds to
// an empty queue for the next pump instead of growing the vector being walked.
void LocalAccountSignin::pump() {
  auto due = std::move(due_);
  due_.clear();
  for (auto& [done, result] : due) done(result);
}

void LocalAccountSignin::signIn(SigninCompletion done) {
  // The completion already parked for the open dialog must not be overwritten, so the newcomer
  // faults and the first request goes on waiting.
  if (prompt_) return later(std::move(done), faulted(12502, "a sign-in is already under way"));
  switch (behaviour_.outcome) {
    case LocalSigninBehaviour::Outcome::Cancel: {
      SigninResult r;
      r.outcome = SigninResult::Outcome::Cancelled;
      return later(std::move(done), r);
    }
    case LocalSigninBehaviour::Outcome::Fault:
      return later(std::move(done), faulted(8, "the sign-in service failed (signin.local.outcome)"));
    case LocalSigninBehaviour::Outcome::Complete:
      return askProvider(behaviour_.email, std::move(done));
    case LocalSigninBehaviour::Outcome::Prompt:
      // The last remembered address wins over the configured one as the dialog's starting text.
      prompt_ = SigninPrompt{remembered_.value_or(behaviour_.email)};
      promptDone_ = std::move(done);
      return;
  }
}

// Never opens the dialog. Of the scripted outcomes only Fault matters here; with Cancel or Prompt,
// a remembered address still goes to the provider.
void LocalAccountSignin::signInSilently(SigninCompletion done) {
  if (behaviour_.outcome == LocalSigninBehaviour::Outcome::Fault)
    return later(std::move(done), faulted(8, "the sign-in service failed (signin.local.outcome)"));
  if (!remembered_) return later(std::move(done), faulted(4, "sign-in required"));
  askProvider(*remembered_, std::move(done));
}

void LocalAccountSignin::answerPrompt(const std::string& email) {
  if (!prompt_) return;
  // Closed before the request goes out, so the dialog disappears while the provider is answering
  // and a second answer or cancel does nothing.
  prompt_.reset();
  askProvider(email, std::move(promptDone_));
  promptDone_ = nullptr;
}

void LocalAccountSignin::cancelPrompt() {
  if (!prompt_) return;
  prompt_.reset();
  SigninResult r;
  r.outcome = SigninResult::Outcome::Cancelled;
  later(std::move(promptDone_), r);
  // A moved-from `std::function` has an unspecified value, so it is emptied explicitly.
  promptDone_ = nullptr;
}

void LocalAccountSignin::askProvider(const std::string& email, SigninCompletion done) {
  nlohmann::json body = {{"email", email}};
  std::weak_ptr<LocalAccountSignin*> self = self_;
  // Invalid UTF-8 in the typed address is replaced while dumping; the default handler would throw.
  // The address and completion are captured by value because the answer may come after this call
  // returns.
  server_.send("POST", std::string(kProviderPath), {{"Content-Type", "application/json"}},
               body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
               [self, email, done = std::move(done)](const HttpResponse& answer) {
                 auto alive = self.lock();
                 if (!alive || !*alive) return;
                 LocalAccountSignin& me = **alive;
                 if (!answer.answered())
                   return me.later(done,
                                   faulted(7, "the identity provider did not answer: " + answer.transport));
                 auto doc = nlohmann::json::parse(answer.body, nullptr, false);
                 // A 200 without a usable token is a fault too, reported with status 200; a 403 is
                 // reported as 403.
                 if (answer.status != 200 || !doc.is_object() || !doc.contains("id_token") ||
                     !doc["id_token"].is_string() || doc["id_token"].get<std::string>().empty())
                   return me.later(done, faulted(static_cast<int>(answer.status),
                                                 "the identity provider refused the address (HTTP " +
                                                     std::to_string(answer.status) + ")"));
                 SigninResult r;
                 r.outcome = SigninResult::Outcome::Completed;
                 r.idToken = doc["id_token"].get<std::string>();
                 r.email = email;
                 // Remembered before the completion runs, so a completion that signs out again
                 // really forgets the address.
                 me.remember(email);
                 // Delivered at once: this completion already runs from the frame's pump.
                 if (done) done(r);
               });
}

void LocalAccountSignin::remember(const std::string& email) {
  remembered_ = email;
  if (rememberFile_.empty()) return;
  std::ofstream out(rememberFile_, std::ios::trunc);
  out << nlohmann::json{{"email", email}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
      << "\n";
  // A failed write is only logged: the address is already held in memory, so silent sign-ins keep
  // working during this run.
  if (!out)
    base::logWarning("signin", "could not remember the signed-in address in " + rememberFile_.string());
}

void LocalAccountSignin::forget() {
  remembered_.reset();
  if (rememberFile_.empty()) return;
  // The `error_code` overload keeps a failed removal from throwing.
  std::error_code ec;
  std::filesystem::remove(rememberFile_, ec);
}

}  // namespace vandrel::platform
