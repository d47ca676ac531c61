#pragma once
// Settings of sign-in, friends, profiles and gift codes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vandrel::server {

struct SocialSettings {
  // Sign-in: ID tokens must name this audience (the web client id) and one of these issuers, and
  // be signed by a key of the key set file (empty: the local identity provider's,
  // DATA/identity/keys.json; a real provider's keys can be put there instead).
  std::string webClientId = "vandrel-web-client";
  std::string localIssuer = "vandrel-local-identity";
  std::vector<std::string> acceptedIssuers{"vandrel-local-identity"};
  std::filesystem::path idTokenKeySet;
  // The local identity provider (/identity/token, /identity/keys): the embedded server's, for the
  // game on the same device. The standalone server turns it on only when asked.
  bool localIdentityProvider = true;
  // The local provider issues tokens to loopback callers only unless this is set.
  bool localIdentityForAnyAddress = false;
  int signInsPerHourPerAddress = 30;  // 0: no limit
  // After a sign-in to an existing account, uploads through that token that lower the stored
  // "BestLevel" are answered 409 (the guest's stale snapshot) for this long.
  std::int64_t existingSignInHoldSeconds = 600;

  std::int64_t friendGiftBalls = 10;
  int giftedFriendshipsPerAccount = 10;
  int maxFriends = 200;
  int friendAddsPerDay = 20;
  int profileLookupsPerMinute = 60;  // per account; 0: no limit

  // Wrong gift codes, and wrong invite codes apart, per account and per address (IPv6: its
  // prefix); past either every code of that kind is refused (404) for the rest of the hour.
  int wrongGiftCodesPerHour = 10;
  int wrongInviteCodesPerHour = 10;
  int wrongCodesPerHourPerAddress = 50;
  std::int64_t giftReleaseWindowSeconds = 600;
  int newsItemsListed = 10;
};

}  // namespace vandrel::server
