#pragma once
// Sign-in ID tokens (signed JWTs). The check takes its keys from a key set file, so the local
// identity provider's key or a real provider's keys can be configured; the local provider signs
// with its own P-256 key, kept in the data folder.
//
// Key set file: {"keys": [{"kid": "...", "alg": "ES256" | "RS256", "pem": "<public key PEM>"}]}

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vandrel::server {

struct IdTokenRules {
  std::vector<std::string> issuers;  // accepted "iss" values
  std::string audience;              // the web client id: "aud" must name it
  std::int64_t leewaySeconds = 60;   // clock difference allowed on "exp" and "iat"
  // Providers issue ID tokens for an hour; one valid for longer than this is refused, so that
  // remembering a used token for this long (single use) covers its whole life.
  std::int64_t maxLifetimeSeconds = 2 * 3600;
};

struct VerifiedIdentity {
  std::string subject;
  std::string email;  // empty unless the provider says it verified the address
  std::int64_t expiresAt = 0;
};

struct IdTokenKey {
  std::string kid;
  std::string alg;  // "ES256" or "RS256"
  std::string publicKeyPem;
};

class IdTokenVerifier {
 public:
  // Reads the key set file; the text says what is wrong with it.
  static std::variant<IdTokenVerifier, std::string> load(const std::filesystem::path& keySetFile,
                                                         IdTokenRules rules);
  IdTokenVerifier(std::vector<IdTokenKey> keys, IdTokenRules rules)
      : keys_(std::move(keys)), rules_(std::move(rules)) {}
  // The identity, or why the token is refused (never a token's text).
  std::variant<VerifiedIdentity, std::string> verify(const std::string& token, std::int64_t now) const;

 private:
  std::vector<IdTokenKey> keys_;
  IdTokenRules rules_;
};

// The desktop stand-in for the phone's account sign-in: issues ID tokens for an e-mail address.
class LocalIdentityProvider {
 public:
  // Loads (or makes, at first start) DIR/identity/signing.key (0600) and writes the key set file
  // DIR/identity/keys.json naming its public key when that file is missing.
  static std::variant<std::unique_ptr<LocalIdentityProvider>, std::string> open(
      const std::filesystem::path& dataDir, std::string issuer, std::string audience);
  ~LocalIdentityProvider();

  std::string issue(const std::string& email, std::int64_t now, std::int64_t lifetimeSeconds = 3600) const;
  // The same e-mail address always gives the same subject.
  static std::string subjectFor(const std::string& email);
  const IdTokenKey& publicKey() const { return key_; }
  static std::filesystem::path keySetFile(const std::filesystem::path& dataDir);

 private:
  LocalIdentityProvider() = default;
  std::string privateKeyPem_;
  IdTokenKey key_;
  std::string issuer_, audience_;
};

}  // namespace vandrel::server
