// The desktop's sign-in against a scripted identity provider: the address it asks for (the
// dialog's, or the settings' in headless runs), the provider's path beside the API, the outcomes
// it reports, and the address it remembers for a silent sign-in.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/net/game_server_link.hpp"
#include "platform/net/scripted_http_client.hpp"
#include "platform/signin/local_account_signin.hpp"

using namespace vandrel::platform;
using Outcome = SigninResult::Outcome;

namespace {

// Runs the sign-in over a real GameServerLink whose transport plays the provider: an email with an
// @ gets a token that names it, anything else gets a 400. The token therefore shows which address
// was used.
class LocalSigninTest : public ::testing::Test {
 protected:
  ScriptedHttpClient* http = nullptr;
  std::unique_ptr<GameServerLink> link;
  // Holds the remembered address between services. The process id in its name keeps parallel runs
  // from sharing it.
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("vandrel-signin-" + std::to_string(::getpid()) + ".json");
  std::vector<std::string> urls;

  void SetUp() override {
    auto transport = std::make_unique<ScriptedHttpClient>([this](const HttpRequest& r) {
      urls.push_back(r.url);
      // With exceptions turned off, a body that isn't JSON gives a discarded value. That is no
      // object, so the email stays empty and the answer is a 400.
      auto body = nlohmann::json::parse(r.body, nullptr, false);
      std::string email = body.is_object() ? body.value("email", "") : "";
      if (email.find('@') == std::string::npos) return HttpResponse{400, R"({"code": 400})", {}};
      return HttpResponse{200, nlohmann::json{{"id_token", "jwt-for-" + email}}.dump(), {}};
    });
    http = transport.get();
    link = std::make_unique<GameServerLink>(std::move(transport), ServerLinkOptions{});
    link->setAddress(ServerAddress{"https://127.0.0.1:4433/api/v1/", ""});
    // A file left by an earlier run would let a silent sign-in succeed where a test expects it to
    // fail.
    std::filesystem::remove(file);
  }
  void TearDown() override { std::filesystem::remove(file); }

  // Each call builds a new service on the same link and file, which is how the tests act out a
  // restart of the game.
  std::unique_ptr<LocalAccountSignin> service(LocalSigninBehaviour::Outcome outcome,
                                              std::string email = "a@b.c") {
    return std::make_unique<LocalAccountSignin>(*link, LocalSigninBehaviour{outcome, std::move(email)}, file);
  }
  // Starts a sign-in and pumps both sides for three rounds, the link first so that its answer is
  // in before the service is pumped. The result is empty if no callback came.
  std::optional<SigninResult> run(LocalAccountSignin& s, bool silent) {
    std::optional<SigninResult> got;
    auto done = [&](const SigninResult& r) { got = r; };
    silent ? s.signInSilently(done) : s.signIn(done);
    for (int i = 0; i < 3; ++i) {
      link->pump();
      s.pump();
    }
    return got;
  }
};

}  // namespace

TEST_F(LocalSigninTest, ScriptedOutcomesAndTheProvidersAddressBesideTheApi) {
  struct Case {
    LocalSigninBehaviour::Outcome outcome;
    std::string email;
    Outcome expected;
  };
  using B = LocalSigninBehaviour::Outcome;
  // The last case is set to Complete but its email has no @, so the provider's 400 has to come out
  // as Faulted.
  for (const Case& c :
       {Case{B::Complete, "a@b.c", Outcome::Completed}, Case{B::Cancel, "a@b.c", Outcome::Cancelled},
        Case{B::Fault, "a@b.c", Outcome::Faulted}, Case{B::Complete, "nobody", Outcome::Faulted}}) {
    SCOPED_TRACE(c.email + " " + std::to_string(static_cast<int>(c.outcome)));
    auto s = service(c.outcome, c.email);
    auto got = run(*s, false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, c.expected);
    if (c.expected == Outcome::Completed) {
      EXPECT_EQ(got->idToken, "jwt-for-a@b.c");
    }
  }
  ASSERT_FALSE(urls.empty());
  // The token path starts at the server's root and replaces /api/v1/ instead of following it.
  EXPECT_EQ(urls.front(), "https://127.0.0.1:4433/identity/token");
}

TEST_F(LocalSigninTest, TheDialogAnswersOrCancelsAndTheAddressIsRememberedUntilSignOut) {
  auto s = service(LocalSigninBehaviour::Outcome::Prompt, "first@x.y");
  std::optional<SigninResult> got;
  s->signIn([&](const SigninResult& r) { got = r; });
  ASSERT_TRUE(s->prompt());
  EXPECT_EQ(s->prompt()->remembered, "first@x.y");
  // Cancelling closes the dialog, and the outcome is read after a pump. The offered address isn't
  // stored, which is why the silent try below faults.
  s->cancelPrompt();
  s->pump();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->outcome, Outcome::Cancelled);
  EXPECT_FALSE(s->prompt());
  EXPECT_EQ(run(*s, true)->outcome, Outcome::Faulted);  // nobody to sign in silently yet

  got.reset();
  s->signIn([&](const SigninResult& r) { got = r; });
  // The typed address wins over the offered one, and this time the link's pump alone brings the
  // result.
  s->answerPrompt("player@x.y");
  link->pump();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->idToken, "jwt-for-player@x.y");

  // Another start on the same data folder signs in silently for that address.
  auto later = service(LocalSigninBehaviour::Outcome::Prompt);
  auto silent = run(*later, true);
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->idToken, "jwt-for-player@x.y");
  later->signIn([](const SigninResult&) {});
  EXPECT_EQ(later->prompt()->remembered, "player@x.y");
  later->cancelPrompt();
  // Signing out must clear the file as well as the service's own state: the new service made on
  // the next line finds nobody to sign in.
  later->signOut();
  EXPECT_EQ(run(*service(LocalSigninBehaviour::Outcome::Prompt), true)->outcome, Outcome::Faulted);
}

TEST(GameServerLinkUrls, ARootPathIsTakenFromTheOriginOfTheBaseAddress) {
  // A path without a leading slash is added to the base, and one with it keeps only scheme, host
  // and port. So "user" gives /api/v1/user, but "/identity/token" drops /api/v1.
  EXPECT_EQ(GameServerLink::urlOf("https://h:1/api/v1/", "user"), "https://h:1/api/v1/user");
  EXPECT_EQ(GameServerLink::urlOf("https://h:1/api/v1/", "/identity/token"), "https://h:1/identity/token");
  EXPECT_EQ(GameServerLink::urlOf("https://h.example/", "/identity/token"),
            "https://h.example/identity/token");
}
