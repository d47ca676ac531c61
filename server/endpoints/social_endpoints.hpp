#pragma once
// Sign-in, friends and profiles, the clock, news, challenges and gift codes under the API prefix;
// beside it, the local identity provider (/identity/...) and the banner metadata (/meta/read).

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "server/endpoints/context.hpp"

namespace vandrel::server {

class LocalIdentityProvider;
class RateLimit;

// Paths outside the API prefix; they answer in maintenance too (they are other services). Without
// an identity provider (`identity` null) its paths are not there.
class SideServices {
 public:
  SideServices(const EndpointContext& context, std::shared_ptr<LocalIdentityProvider> identity);
  ~SideServices();
  // Whether the path is one of these; quick ones need no storage (the key set).
  bool handles(std::string_view path) const;
  bool quick(std::string_view path) const { return path == "/identity/keys"; }
  // Nothing for a path that is not one of these. The caller logs the request.
  std::optional<HttpResponse> dispatch(const HttpRequest& request) const;

 private:
  HttpResponse issueIdToken(const HttpRequest& request) const;
  HttpResponse bannerMetadata(const HttpRequest& request) const;
  const EndpointContext& context_;
  std::shared_ptr<LocalIdentityProvider> identity_;
  std::unique_ptr<RateLimit> issued_;
};

// Registers every endpoint of this group; the text says what could not be prepared.
std::variant<std::unique_ptr<SideServices>, std::string> addSocialEndpoints(Router& router,
                                                                            const EndpointContext& context);

// Per file: sign_in_endpoints, friend_endpoints, misc_endpoints, gift_endpoints.
std::optional<std::string> addSignInEndpoints(Router& router, const EndpointContext& context);
void addFriendEndpoints(Router& router, const EndpointContext& context);
void addMiscEndpoints(Router& router, const EndpointContext& context);
void addGiftEndpoints(Router& router, const EndpointContext& context);

// The same bearer rule as EndpointContext::authenticate, giving the token's hash as well.
std::optional<std::string> bearerHash(const HttpRequest& request);
// The wrong-code limits of gift and invite codes for this caller: per account and per address.
WrongCodeLimit wrongCodeLimit(const EndpointContext& context, AccountId account, const HttpRequest& request,
                              std::string scope, int perAccount);

}  // namespace vandrel::server
