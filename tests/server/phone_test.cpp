// The cup's phone check: numbers normalised and checked, one phone per account and one account
// per phone, codes that expire and die after five wrong tries, SMS limits, and no code in the log.

#include "base/log.hpp"
#include "server/competition_fixture.hpp"

namespace vandrel::server::test {
namespace {

using Json = nlohmann::json;

// Drives the phone check through its two routes, one that sends a code to a number and one that
// verifies it, and compares the HTTP status with what the store and the SMS outbox then hold.
// Tests move time by adding seconds to now_, so expiry and daily limits need no real waiting. The
// statuses tell the cases apart: 400 for bad input or a wrong code, 409 for a phone conflict, 410
// when no live code is waiting, and 429 for a limit reached.
class Phone : public CompetitionTest {
 protected:
  Answer sendNumber(const std::string& token, const std::string& number) {
    return post("user/phone/register", token, Json{{"number", number}}.dump());
  }
  Answer sendCode(const std::string& token, const std::string& code) {
    return post("user/phone/verify", token, Json{{"code", code}}.dump());
  }
  // Gives a well-formed code that is sure to differ from the real one, even when that happens to
  // be 11111.
  std::string wrong(const std::string& code) { return code == "11111" ? "22222" : "11111"; }
};

TEST_F(Phone, NumbersAreCheckedAndStoredInTheInternationalForm) {
  auto me = registerGuest();
  struct Case {
    const char* number;
    long status;
  };
  // The refused ones are a digit short, a digit long, not starting with 9, holding a letter, and
  // empty. The accepted ones are the same ten-digit form bare, after 0, and after +98 with spaces.
  const Case cases[] = {
      {"912345678", 400}, {"91234567890", 400}, {"8123456789", 400},  {"91234a6789", 400},
      {"", 400},          {"9123456789", 200},  {"09123456780", 200}, {"+98 912 345 6781", 200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sendNumber(me, c.number).status, c.status) << c.number;
    // Steps past the 120 s resend wait, so that each status depends on the number alone.
    now_ += 120;
  }
  auto outbox = server_->store().smsOutbox(10);
  ASSERT_EQ(outbox.size(), 3u) << "a refused number sends no SMS";
  EXPECT_EQ(outbox[0].number, "+989123456789");
  EXPECT_EQ(outbox[2].number, "+989123456781");
  EXPECT_EQ(post("user/phone/register", me, R"({"phone": "9123456789"})").status, 400);
  EXPECT_EQ(post("user/phone/register", me, R"({"number": 9123456789})").status, 400);
  EXPECT_EQ(sendNumber("", "9123456789").status, 401);
  EXPECT_EQ(sendCode("", "12345").status, 401);
}

TEST_F(Phone, ACodeLivesFiveMinutesAndANewRequestReplacesTheOldCode) {
  auto me = registerGuest();
  ASSERT_EQ(sendNumber(me, "9123456789").status, 200);
  auto first = lastCode();
  // Exactly 300 s is already too late: the code's life does not include its last second.
  now_ += 300;
  EXPECT_EQ(sendCode(me, first).status, 410);
  EXPECT_FALSE(server_->store().hasVerifiedPhone(accountId(me)));

  ASSERT_EQ(sendNumber(me, "9123456789").status, 200);
  auto second = lastCode();
  now_ += 120;
  ASSERT_EQ(sendNumber(me, "9123456789").status, 200);
  auto third = lastCode();
  // The second code is only 120 s old, so its refusal comes from the replacement, not from age.
  // Codes can repeat by chance, and an equal one would rightly be accepted.
  if (second != third) {
    EXPECT_EQ(sendCode(me, second).status, 400) << "the replaced code is dead";
  }
  EXPECT_EQ(sendCode(me, third).status, 200);
  EXPECT_TRUE(server_->store().hasVerifiedPhone(accountId(me)));
  EXPECT_EQ(sendCode(me, third).status, 410) << "a used code is gone";

  // A reinstall forgets the local number: the same number verifies again.
  now_ += 120;
  ASSERT_EQ(sendNumber(me, "09123456789").status, 200);
  EXPECT_EQ(sendCode(me, lastCode()).status, 200);
}

TEST_F(Phone, FiveWrongTriesVoidTheCode) {
  auto me = registerGuest();
  ASSERT_EQ(sendNumber(me, "9123456789").status, 200);
  auto code = lastCode();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sendCode(me, wrong(code)).status, 400);
  EXPECT_EQ(sendCode(me, wrong(code)).status, 429);
  EXPECT_EQ(sendCode(me, code).status, 429) << "the right code after the fifth wrong one";
  EXPECT_FALSE(server_->store().hasVerifiedPhone(accountId(me)));
  // An empty code gets 400 even though the voided code answers 429 to a well-formed one, so the
  // form is checked before the tries.
  EXPECT_EQ(sendCode(me, "").status, 400);
}

TEST_F(Phone, OnePhonePerAccountAndOneAccountPerPhone) {
  auto a = registerGuest(), b = registerGuest();
  ASSERT_TRUE(verifyPhone(a, "9123456789"));
  EXPECT_EQ(sendNumber(b, "9123456789").status, 409);
  now_ += 120;
  EXPECT_EQ(sendNumber(a, "9123456780").status, 409) << "A already verified another number";
  // Only A's first request sent an SMS; both 409 answers came before anything was queued.
  EXPECT_EQ(server_->store().smsOutbox(10).size(), 1u);

  // B cannot use A's code, and two accounts racing for one number: the second verify is refused.
  auto c = registerGuest(), d = registerGuest();
  ASSERT_EQ(sendNumber(c, "9000000001").status, 200);
  auto codeOfC = lastCode();
  EXPECT_EQ(sendCode(d, codeOfC).status, 410) << "D has no code waiting";
  // D now has a code of its own, so C's code is compared with it and is wrong (400), where before
  // there was nothing to compare (410).
  ASSERT_EQ(sendNumber(d, "9000000002").status, 200);
  if (codeOfC != lastCode()) {
    EXPECT_EQ(sendCode(d, codeOfC).status, 400);
  }
  now_ += 120;
  ASSERT_EQ(sendNumber(d, "9000000001").status, 200);
  auto codeOfD = lastCode();
  // Both hold live codes for the same number, C's being 120 s old. C's verify takes the number, so
  // D's correct code then meets a conflict: ownership is checked at verification as well as at
  // sending.
  EXPECT_EQ(sendCode(c, codeOfC).status, 200);
  EXPECT_EQ(sendCode(d, codeOfD).status, 409);
}

TEST_F(Phone, SmsSendsAreLimitedPerNumberAndPerAccount) {
  auto me = registerGuest();
  EXPECT_EQ(sendNumber(me, "9123456789").status, 200);
  EXPECT_EQ(sendNumber(me, "9123456789").status, 429) << "within 120 s";
  for (int i = 0; i < 4; ++i) {
    now_ += 120;
    EXPECT_EQ(sendNumber(me, "9123456789").status, 200);
  }
  now_ += 120;
  EXPECT_EQ(sendNumber(me, "9123456789").status, 429) << "the sixth of the day";
  // Five sends to the first number and these five make ten for the account. The two refused
  // requests did not count, or the limit would have been reached sooner. The clock stands still
  // here, so the 120 s wait applies per number.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sendNumber(me, "912345600" + std::to_string(i)).status, 200);
  EXPECT_EQ(sendNumber(me, "9123456010").status, 429) << "the eleventh for the account";
  now_ += kDay;
  EXPECT_EQ(sendNumber(me, "9123456789").status, 200);
}

// Other accounts asking for someone's number use up their own allowance, not the owner's; past
// the number's ceiling (all accounts) each account is only slowed to one code an hour.
TEST_F(Phone, StrangersAskingForANumberOnlySlowItsOwner) {
  auto config = competitionConfig();
  config.competition.phoneLimits.perNumberPerDay = 6;
  startServer(config);
  auto owner = registerGuest(), stranger = registerGuest();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sendNumber(stranger, "9123456789").status, 200);
    now_ += 121;
  }
  EXPECT_EQ(sendNumber(stranger, "9123456789").status, 429) << "the stranger's own five";
  // This is the sixth code for the number, after the stranger's five, and reaches the ceiling of 6
  // set above.
  EXPECT_EQ(sendNumber(owner, "9123456789").status, 200) << "the owner still gets a code";
  now_ += 121;
  // 121 s is beyond the ordinary resend wait, so this refusal comes from the ceiling; 3600 s more
  // satisfies the hourly pace.
  EXPECT_EQ(sendNumber(owner, "9123456789").status, 429) << "past the number's ceiling: slowed";
  now_ += 3600;
  EXPECT_EQ(sendNumber(owner, "9123456789").status, 200);
  EXPECT_TRUE(sendCode(owner, lastCode()).status == 200);
}

TEST_F(Phone, NoLogLineCarriesACodeOrAToken) {
  std::vector<std::string> lines;
  // Added before the guest registers, so that the lines logged while the token is issued are
  // captured too.
  int sink = base::Log::addSink(
      [&](base::LogLevel, std::string_view, std::string_view message) { lines.emplace_back(message); });
  auto me = registerGuest();
  ASSERT_EQ(sendNumber(me, "9123456789").status, 200);
  auto code = lastCode();
  EXPECT_EQ(sendCode(me, wrong(code)).status, 400);
  EXPECT_EQ(sendCode(me, code).status, 200);
  // The sink writes to a local vector, so it must be removed before the vector goes away, and
  // before the loop reads it.
  base::Log::removeSink(sink);
  // Without any captured line the loop below would pass without checking anything.
  EXPECT_FALSE(lines.empty());
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(code), std::string::npos) << line;
    EXPECT_EQ(line.find(me), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vandrel::server::test
