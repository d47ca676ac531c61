// The progress document's contract: which documents a download can apply, member by member.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/envelope.hpp"
#include "protocol/progress_document.hpp"

namespace {

using vandrel::protocol::Apply;

// A document the game could have uploaded: every member with a plain value of its type.
nlohmann::json sampleDocument() {
  // Starting from an explicit object keeps the result a JSON object rather than null even if the
  // table lists no members.
  nlohmann::json d = nlohmann::json::object();
  // The sample follows the member table, so a new member of a known type gets a value here by
  // itself, while a new type needs its own case or its members stay absent.
  for (const auto& m : vandrel::protocol::documentMembers()) {
    switch (m.type) {
      case vandrel::protocol::MemberType::FriendGifts:
        d[m.name] = nlohmann::json::array({{{"user_id", "77"}, {"balls", 10}, {"is_received", true}}});
        break;
      case vandrel::protocol::MemberType::Integer:
        // 3 fits both the 16-bit and the 32-bit members, so one value serves every integer width.
        d[m.name] = 3;
        break;
      case vandrel::protocol::MemberType::Number:
        d[m.name] = 2.5;
        break;
      case vandrel::protocol::MemberType::Text:
        d[m.name] = "";
        break;
      case vandrel::protocol::MemberType::Picture:
        d[m.name] = {{"instanceID", 0}};
        break;
    }
  }
  return d;
}

}  // namespace

// The fixed indexes pin the table's order: inserting a member near the front shifts each later
// position, and the count changes with it.
TEST(ProgressDocument, MembersKeepTheirOrderAndSpelling) {
  auto members = vandrel::protocol::documentMembers();
  ASSERT_EQ(members.size(), 83u);
  EXPECT_EQ(members.front().name, "friends_gifts");
  EXPECT_EQ(members[1].name, "BestLevel");
  EXPECT_EQ(members[12].name, "TlegramClaim");
  EXPECT_EQ(members[65].name, "ChallegeEndTime");
  EXPECT_EQ(members.back().name, "sprite3");
  std::set<std::string_view> names;
  // insert reports false in second when the name is already in the set, so a duplicate fails and
  // is printed.
  for (const auto& m : members) EXPECT_TRUE(names.insert(m.name).second) << m.name;
  // The dump of an ordered document keeps the members where the table puts them.
  nlohmann::ordered_json ordered;
  // A plain nlohmann::json would sort its keys and put "BestLevel" before "friends_gifts", since
  // capitals sort first; the ordered kind keeps insertion order.
  for (const auto& m : members) ordered[std::string(m.name)] = 0;
  EXPECT_EQ(ordered.begin().key(), "friends_gifts");
}

TEST(ProgressDocument, DownloadAppliesRequiredThenShoesThenOptional) {
  auto order = vandrel::protocol::downloadOrder();
  // 83 members less the 3 left out gives 80.
  ASSERT_EQ(order.size(), 80u);  // all but friends_gifts and the two pictures
  EXPECT_EQ(order.front().name, "BestLevel");
  EXPECT_EQ(order[53].name, "GoldenShoes");
  EXPECT_EQ(order[54].name, "gift_counter");
  EXPECT_EQ(order[55].name, "TournamentFirstRun");
  EXPECT_EQ(order.back().name, "ProMap04lvl");
  // Once a member with any other Apply value has been passed, a required one after it fails, so
  // the whole order is checked and not just the indexes above.
  bool optionalSeen = false;
  for (const auto& m : order) {
    bool required = m.apply == Apply::Required16 || m.apply == Apply::Required32 ||
                    m.apply == Apply::RequiredNumber || m.apply == Apply::RequiredText;
    if (!required) optionalSeen = true;
    EXPECT_FALSE(required && optionalSeen) << m.name << " comes after an optional member";
  }
}

TEST(ProgressDocument, ADocumentThatWouldStopTheDownloadIsNotApplicable) {
  // The untouched sample has to pass first; otherwise a rejected case below would not prove that
  // its one changed member was the cause.
  EXPECT_TRUE(vandrel::protocol::checkApplicable(sampleDocument()).ok());

  // The shoes sit between the two groups: absent they are accepted like an optional member, but
  // present and unreadable they reject the document like a required one.
  struct Case {
    const char* what;
    const char* member;
    nlohmann::json value;  // null removes the member
    bool applicable;
  } cases[] = {
      {"a required member missing", "Season", nullptr, false},
      {"a 16-bit member past its range", "BestLevel", 32768, false},
      {"a 16-bit member at its range", "BestLevel", -32768, true},
      {"a 32-bit member past its range", "Balls", 2147483648LL, false},
      {"an integer written as text", "Balls", "12", true},
      {"a fraction for an integer", "Ball", 1.5, false},
      {"a boolean for an integer", "Tutorial", true, false},
      {"a float written as text with a slash", "Timer", "2/5", true},
      {"a float that is no number", "Timer", "soon", false},
      {"a text member holding an object", "Gift", nlohmann::json::object(), false},
      {"the shoes absent", "GoldenShoes", nullptr, true},
      {"the shoes present but broken", "GoldenShoes", "many", false},
      {"an optional member broken", "TournamentBestRank", "first", true},
      {"an optional member missing", "TlegramClaim", nullptr, true},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh sample, so a change made for one never reaches the next.
    nlohmann::json d = sampleDocument();
    if (c.value.is_null())
      d.erase(c.member);
    else
      d[c.member] = c.value;
    auto r = vandrel::protocol::checkApplicable(d);
    EXPECT_EQ(r.ok(), c.applicable) << c.what;
    if (!r.ok()) {
      // A rejection must name the member that caused it.
      EXPECT_NE(r.error().find(c.member), std::string::npos) << r.error();
    }
  }
  // A null in the case table means removal, so a member that is present but null is tried
  // separately.
  nlohmann::json nulled = sampleDocument();
  nulled["Season"] = nullptr;
  EXPECT_FALSE(vandrel::protocol::checkApplicable(nulled).ok()) << "a required member null";
  EXPECT_FALSE(vandrel::protocol::checkApplicable(nlohmann::json::array()).ok());
}

TEST(Envelope, TheCodeIsComparedByItsTextForm) {
  using vandrel::protocol::hasCode;
  // The double braces build an object with one pair, here {"code": 200}.
  EXPECT_TRUE(hasCode({{"code", 200}}, "200"));
  EXPECT_TRUE(hasCode({{"code", "200"}}, "200"));
  EXPECT_FALSE(hasCode({{"code", 503}}, "200"));
  EXPECT_FALSE(hasCode({{"data", 1}}, "200"));
  EXPECT_FALSE(hasCode(nlohmann::json::array({200}), "200"));
  auto answer = vandrel::protocol::makeAnswer(404, nlohmann::json::array(), "no such invite code");
  // The dump compares exact text, so key order counts and the empty data must stay [] rather than
  // become null.
  EXPECT_EQ(answer.dump(), R"({"code":404,"data":[],"message":"no such invite code"})");
}

// The range is that of a signed integer of the given width, for numbers and texts alike: 16 bits
// takes -32768 to 32767, so the text "-32769" fails.
TEST(ProgressDocument, WholeNumbersAreCheckedAgainstTheirWidth) {
  using vandrel::protocol::wholeNumber;
  struct Case {
    nlohmann::json value;
    int bits;
    bool ok;
  };
  const Case cases[] = {
      {32767, 16, true},
      {32768, 16, false},
      {-32768, 16, true},
      {"-32769", 16, false},
      {"2147483647", 32, true},
      {2147483648LL, 32, false},
      {"9223372036854775807", 64, true},  // the whole 64-bit range, with no shift past it
      {-9223372036854775807LL - 1, 64, true},
      {"12.5", 32, false},
      {nullptr, 64, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wholeNumber(c.value, c.bits).ok(), c.ok) << c.value << " in " << c.bits;
}
