#pragma once
// The sign-in service of unit tests: records what the game asked, and the test finishes the
// waiting sign-ins itself (`finish`), delivered at the next pump like the real service's.

#include <deque>
#include <vector>

#include "platform/signin/account_signin.hpp"

namespace vandrel::platform {

class FakeAccountSignin final : public AccountSignin {
 public:
  std::vector<SigninConfiguration> configurations;
  int interactiveCalls = 0, silentCalls = 0, signOuts = 0, disconnects = 0;

  void configure(const SigninConfiguration& c) override { configurations.push_back(c); }
  void signIn(SigninCompletion done) override {
    ++interactiveCalls;
    waiting_.push_back(std::move(done));
  }
  void signInSilently(SigninCompletion done) override {
    ++silentCalls;
    waiting_.push_back(std::move(done));
  }
  void signOut() override { ++signOuts; }
  void disconnect() override { ++disconnects; }
  void pump() override {
    auto due = std::move(finished_);
    finished_.clear();
    for (auto& [done, result] : due) done(result);
  }

  std::size_t waiting() const { return waiting_.size(); }
  // Finishes the oldest waiting sign-in with this result, at the next pump.
  void finish(SigninResult result) {
    if (waiting_.empty()) return;
    finished_.emplace_back(std::move(waiting_.front()), std::move(result));
    waiting_.pop_front();
  }
  static SigninResult completedWith(std::string idToken) {
    SigninResult r;
    r.outcome = SigninResult::Outcome::Completed;
    r.idToken = std::move(idToken);
    return r;
  }

 private:
  std::deque<SigninCompletion> waiting_;
  std::vector<std::pair<SigninCompletion, SigninResult>> finished_;
};

}  // namespace vandrel::platform
