/*
 * Holds the server's routes as compile-time constants, each pairing an HTTP method with a relative
 * path, so code that sends or serves a request can share one definition. The named constants are
 * for picking a single route; kEndpoints repeats them in the same order for code that walks the
 * whole set. The two lists are kept in step by hand: a route declared but not added to the array
 * still compiles and is simply absent from any walk over it.
 */
#pragma once
// Every endpoint of the game server, relative to the server's base address (which ends in
// "api/v1/"). Paths never begin with "/" and carry no query string; the one variable segment is
// the user id of the public profile.

#include <array>
#include <string>
#include <string_view>

namespace vandrel::protocol {

// The method is part of a route's identity, since reads and changes of related data sit on nearly
// identical paths.
enum class Method { Get, Post };

struct Endpoint {
  Method method;
  // A view, not a copy: it stays valid because the constants below point at string literals, which
  // live as long as the program. An Endpoint built from a temporary string would be left dangling.
  std::string_view path;
};

namespace endpoint {
inline constexpr Endpoint Register{Method::Post, "auth/register"};
inline constexpr Endpoint Login{Method::Post, "auth/login"};
inline constexpr Endpoint User{Method::Get, "user"};
// Differs from PublicProfile's path only by the final slash, so trimming or adding slashes would
// blur the two paths and leave only the method to tell them apart.
inline constexpr Endpoint SetProfile{Method::Post, "user/profile"};
inline constexpr Endpoint Synchronize{Method::Post, "user/synchronize"};
inline constexpr Endpoint Friends{Method::Get, "user/friendship"};
inline constexpr Endpoint AddFriend{Method::Post, "user/friendship/add"};
inline constexpr Endpoint RemoveFriend{Method::Post, "user/friendship/remove"};
// The one path that is incomplete as it stands: its trailing slash lets the id be appended
// directly, so id 42 gives "user/profile/42". A table that matches routes must treat this entry as
// a prefix and not as a whole path.
inline constexpr Endpoint PublicProfile{Method::Get, "user/profile/"};  // + the user id
inline constexpr Endpoint TournamentStatus{Method::Get, "leaderboard/status"};
// This path is also the beginning of the other leaderboard routes, such as "leaderboard/status"
// and "leaderboard/scope/prize", so matching by prefix would catch those too; compare the full
// path.
inline constexpr Endpoint Leaderboard{Method::Get, "leaderboard"};
inline constexpr Endpoint FriendsLeaderboard{Method::Get, "leaderboard/friends"};
inline constexpr Endpoint SetScore{Method::Post, "leaderboard/set-score"};
inline constexpr Endpoint TournamentPrize{Method::Get, "leaderboard/prize"};
// Reading a prize and consuming it are separate requests, a Get and then a Post one segment
// deeper; the cup's pair below has the same shape.
inline constexpr Endpoint ConsumeTournamentPrize{Method::Post, "leaderboard/prize/consume"};
inline constexpr Endpoint CupStatus{Method::Get, "leaderboard/scope/status"};
inline constexpr Endpoint PhoneStatus{Method::Get, "user/phone/register/status"};
inline constexpr Endpoint CupText{Method::Get, "leaderboard/scope/text"};
inline constexpr Endpoint CupLeaderboard{Method::Get, "leaderboard/scope"};
inline constexpr Endpoint SetCupScore{Method::Post, "leaderboard/scope/set-score"};
inline constexpr Endpoint CupPrize{Method::Get, "leaderboard/scope/prize"};
inline constexpr Endpoint ConsumeCupPrize{Method::Post, "leaderboard/scope/prize/consume"};
inline constexpr Endpoint RegisterPhone{Method::Post, "user/phone/register"};
inline constexpr Endpoint VerifyPhone{Method::Post, "user/phone/verify"};
inline constexpr Endpoint ServerTime{Method::Get, "ext/timestamp"};
inline constexpr Endpoint News{Method::Get, "news"};
inline constexpr Endpoint Challenges{Method::Get, "challenges"};
inline constexpr Endpoint AccountLinkGift{Method::Get, "gift/gmail/get"};
inline constexpr Endpoint ConsumeGiftCode{Method::Post, "gift/consume"};
inline constexpr Endpoint UnconsumeGiftCode{Method::Post, "gift/unconsume"};
}  // namespace endpoint

// All thirty, for tables and checks.
inline constexpr std::array<Endpoint, 30> kEndpoints{endpoint::Register,
                                                     endpoint::Login,
                                                     endpoint::User,
                                                     endpoint::SetProfile,
                                                     endpoint::Synchronize,
                                                     endpoint::Friends,
                                                     endpoint::AddFriend,
                                                     endpoint::RemoveFriend,
                                                     endpoint::PublicProfile,
                                                     endpoint::TournamentStatus,
                                                     endpoint::Leaderboard,
                                                     endpoint::FriendsLeaderboard,
                                                     endpoint::SetScore,
                                                     endpoint::TournamentPrize,
                                                     endpoint::ConsumeTournamentPrize,
                                                     endpoint::CupStatus,
                                                     endpoint::PhoneStatus,
                                                     endpoint::CupText,
                                                     endpoint::CupLeaderboard,
                                                     endpoint::SetCupScore,
                                                     endpoint::CupPrize,
                                                     endpoint::ConsumeCupPrize,
                                                     endpoint::RegisterPhone,
                                                     endpoint::VerifyPhone,
                                                     endpoint::ServerTime,
                                                     endpoint::News,
                                                     endpoint::Challenges,
                                                     endpoint::AccountLinkGift,
                                                     endpoint::ConsumeGiftCode,
                                                     endpoint::UnconsumeGiftCode};

// The header that signs a score submission.
inline constexpr std::string_view kSignatureHeader = "Vandrel-Signature";

}  // namespace vandrel::protocol
