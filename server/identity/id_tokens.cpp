/*
 * Checks sign-in tokens against a key set and issues tokens from a local key. load reads the set
 * into a verifier; verify decodes a token twice, first to learn its key id and then with that
 * key's PEM, and tests algorithm, issuer, audience and times before it returns an identity. open
 * prepares signing.key and, when it is missing, a keys.json in the form load reads, so what issue
 * signs can pass verify if that set names the local key and the rules name the same issuer and
 * audience.
 */
#include "server/identity/id_tokens.hpp"

#include <fcntl.h>
#include <jwt.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "server/auth/tokens.hpp"
#include "server/folder_lock.hpp"

namespace vandrel::server {
namespace {

using Json = nlohmann::json;

struct JwtFree {
  void operator()(jwt_t* jwt) const { jwt_free(jwt); }
};
using Jwt = std::unique_ptr<jwt_t, JwtFree>;
// For texts libjwt hands over to its caller, from jwt_get_grants_json and jwt_encode_str. The
// pointers from jwt_get_grant and jwt_get_header belong to the jwt_t and must not be freed or used
// after it.
struct CFree {
  void operator()(char* p) const { std::free(p); }
};
using CText = std::unique_ptr<char, CFree>;

std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written beside the target and renamed over it, so a reader never sees half a file.
bool writeFile(const std::filesystem::path& file, const std::string& text, mode_t mode) {
  auto temporary = file;
  temporary += ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // fchmod is needed because open's mode is cut by the umask and ignored when a leftover .tmp
  // already exists. A short write counts as failure, and fsync comes before the rename so that the
  // final name does not point at data still unwritten after a crash.
  bool ok = ::fchmod(fd, mode) == 0 &&
            ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  return ok && std::rename(temporary.c_str(), file.c_str()) == 0;
}

// Only the two public-key algorithms are known. Any other name, "HS256" for instance, becomes
// JWT_ALG_INVAL, on which load refuses the key set.
jwt_alg_t algorithmOf(const std::string& name) {
  if (name == "ES256") return JWT_ALG_ES256;
  if (name == "RS256") return JWT_ALG_RS256;
  return JWT_ALG_INVAL;
}

std::optional<std::string> publicPemOf(const std::string& privatePem) {
  BIO* in = BIO_new_mem_buf(privatePem.data(), static_cast<int>(privatePem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
  BIO_free(in);
  if (!key) return std::nullopt;
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_PUBKEY(out, key);
  char* data = nullptr;
  long size = BIO_get_mem_data(out, &data);
  // The bytes belong to the BIO, so they are copied before it is freed.
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(out);
  EVP_PKEY_free(key);
  return pem;
}

std::optional<std::string> newPrivatePem() {
  // ES256 is defined on the P-256 curve, so another curve would not fit the algorithm that issue
  // signs with.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) return std::nullopt;
  BIO* out = BIO_new(BIO_s_mem());
  // No cipher is given: the PEM is unencrypted, and the 0600 mode set by open is what keeps other
  // users from reading it.
  PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long size = BIO_get_mem_data(out, &data);
  std::string pem(data, static_cast<std::size_t>(size));
  BIO_free(out);
  EVP_PKEY_free(key);
  return pem;
}

bool audienceNames(jwt_t* jwt, const std::string& audience) {
  // "aud" may be one text or an array of texts. jwt_get_grant gives null for an array, which is
  // then read as JSON: for the audience "web", both "web" and ["other", "web"] pass, and non-text
  // entries are skipped.
  if (const char* single = jwt_get_grant(jwt, "aud")) return audience == single;
  CText list(jwt_get_grants_json(jwt, "aud"));
  if (!list) return false;
  auto parsed = Json::parse(list.get(), nullptr, false);
  if (!parsed.is_array()) return false;
  for (const auto& entry : parsed)
    if (entry.is_string() && entry.get<std::string>() == audience) return true;
  return false;
}

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return out;
}

std::optional<long> integerClaim(jwt_t* jwt, const char* name) {
  // libjwt reports a missing or non-integer claim through errno and returns a plain number either
  // way, so errno is cleared first to tell a real 0 from no claim.
  errno = 0;
  long value = jwt_get_grant_int(jwt, name);
  if (errno != 0) return std::nullopt;
  return value;
}

}  // namespace

std::variant<IdTokenVerifier, std::string> IdTokenVerifier::load(const std::filesystem::path& keySetFile,
                                                                 IdTokenRules rules) {
  auto text = readFile(keySetFile);
  if (!text) return "cannot read the key set " + keySetFile.string();
  auto json = Json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array())
    return keySetFile.string() + ": not {\"keys\": [...]}";
  std::vector<IdTokenKey> keys;
  for (const auto& entry : json["keys"]) {
    // value() with a null default makes a missing field fail the same text test as one of the
    // wrong type. One bad entry refuses the whole set.
    if (!entry.is_object() || !entry.value("kid", Json()).is_string() ||
        !entry.value("alg", Json()).is_string() || !entry.value("pem", Json()).is_string())
      return keySetFile.string() + ": every key needs kid, alg and pem texts";
    IdTokenKey key{entry["kid"], entry["alg"], entry["pem"]};
    if (algorithmOf(key.alg) == JWT_ALG_INVAL) return keySetFile.string() + ": unsupported alg " + key.alg;
    keys.push_back(std::move(key));
  }
  return IdTokenVerifier(std::move(keys), std::move(rules));
}

std::variant<VerifiedIdentity, std::string> IdTokenVerifier::verify(const std::string& token,
                                                                    std::int64_t now) const {
  // First without a key, only to read which key the token names; nothing is trusted yet.
  jwt_t* raw = nullptr;
  if (jwt_decode(&raw, token.c_str(), nullptr, 0) != 0 || !raw) return std::string("not a signed token");
  Jwt unverified(raw);
  const char* kid = jwt_get_header(unverified.get(), "kid");
  const IdTokenKey* key = nullptr;
  // A token that names a kid gets the first key with that kid, and none if the set lacks it; it
  // does not fall back to another key.
  for (const auto& candidate : keys_)
    if (!kid || candidate.kid == kid) {
      key = &candidate;
      if (kid) break;
    }
  if (!key) return std::string("no key of the key set signed it");

  raw = nullptr;
  const auto* pem = reinterpret_cast<const unsigned char*>(key->publicKeyPem.data());
  if (jwt_decode(&raw, token.c_str(), pem, static_cast<int>(key->publicKeyPem.size())) != 0 || !raw)
    return std::string("bad signature");
  // The claims below are read from this second decode, whose signature was checked; the first one
  // only supplied the kid.
  Jwt jwt(raw);
  // libjwt accepts an HMAC token keyed with the public key's PEM text: the algorithm must be the key's.
  if (jwt_get_alg(jwt.get()) != algorithmOf(key->alg)) return std::string("wrong algorithm");

  // Issuers are compared as exact text, and an empty list of issuers refuses every token.
  const char* issuer = jwt_get_grant(jwt.get(), "iss");
  bool knownIssuer = false;
  for (const auto& accepted : rules_.issuers) knownIssuer = knownIssuer || (issuer && accepted == issuer);
  if (!knownIssuer) return std::string("unknown issuer");
  if (!audienceNames(jwt.get(), rules_.audience)) return std::string("issued for another client");
  // The claims are the sender's numbers: compared against bounds computed from our own clock, so
  // that no claim value (INT64_MAX included) takes part in arithmetic.
  auto expires = integerClaim(jwt.get(), "exp");
  // With now at 10000 and the default leeway of 60, an "exp" of 9940 is expired and 9941 still
  // passes.
  if (!expires || *expires <= saturatingAdd(now, -rules_.leewaySeconds)) return std::string("expired");
  // The limit counts from now, not from "iat": with now at 10000 and the defaults, the latest
  // "exp" accepted is 10000 + 7200 + 60 = 17260.
  if (*expires > saturatingAdd(now, rules_.maxLifetimeSeconds + rules_.leewaySeconds))
    return std::string("valid for longer than any provider issues");
  auto issued = integerClaim(jwt.get(), "iat");
  if (!issued) return std::string("no time of issue");
  if (*issued > saturatingAdd(now, rules_.leewaySeconds)) return std::string("issued in the future");
  const char* subject = jwt_get_grant(jwt.get(), "sub");
  if (!subject || !*subject) return std::string("no subject");
  const char* email = jwt_get_grant(jwt.get(), "email");
  errno = 0;
  // Only an address the provider has verified is one the account may be known by.
  bool verified = jwt_get_grant_bool(jwt.get(), "email_verified") == 1 && errno == 0;
  if (!verified) {
    // A provider may write it as the text "true".
    const char* text = jwt_get_grant(jwt.get(), "email_verified");
    verified = text && std::string_view(text) == "true";
  }
  // An unverified or missing address does not refuse the token; the identity just has an empty
  // email. The texts are copied into the result while jwt still owns them, and expiresAt is the
  // claim itself, without leeway.
  return VerifiedIdentity{subject, email && verified ? email : "", *expires};
}

std::filesystem::path LocalIdentityProvider::keySetFile(const std::filesystem::path& dataDir) {
  return dataDir / "identity" / "keys.json";
}

LocalIdentityProvider::~LocalIdentityProvider() = default;

std::variant<std::unique_ptr<LocalIdentityProvider>, std::string> LocalIdentityProvider::open(
    const std::filesystem::path& dataDir, std::string issuer, std::string audience) {
  auto folder = dataDir / "identity";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  // The lock object lives until open returns, so it spans both the reading or making of
  // signing.key and the check for the key set.
  FolderLock lock(folder);
  auto keyFile = folder / "signing.key";
  auto privatePem = readFile(keyFile);
  if (!privatePem) {
    privatePem = newPrivatePem();
    if (!privatePem || !writeFile(keyFile, *privatePem, 0600)) return "cannot write " + keyFile.string();
  }
  auto publicPem = publicPemOf(*privatePem);
  if (!publicPem) return keyFile.string() + " holds no private key";

  // make_unique cannot reach the private constructor.
  std::unique_ptr<LocalIdentityProvider> provider(new LocalIdentityProvider());
  provider->privateKeyPem_ = *privatePem;
  // The kid comes from a hash of the public key, so it stays the same across restarts and changes
  // with the key.
  provider->key_ = IdTokenKey{"local-" + sha256Hex(*publicPem).substr(0, 16), "ES256", *publicPem};
  provider->issuer_ = std::move(issuer);
  provider->audience_ = std::move(audience);
  auto keySet = keySetFile(dataDir);
  // An existing key set is left as it is, so keys configured there survive a restart. It also
  // means that after signing.key is replaced, the old file still names the former kid, and verify
  // finds no key for new tokens.
  if (!std::filesystem::exists(keySet)) {
    Json set{
        {"keys", Json::array({Json{{"kid", provider->key_.kid}, {"alg", "ES256"}, {"pem", *publicPem}}})}};
    if (!writeFile(keySet, set.dump(2) + "\n", 0644)) return "cannot write " + keySet.string();
  }
  return provider;
}

std::string LocalIdentityProvider::subjectFor(const std::string& email) {
  std::string lower = email;
  for (auto& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return "local-" + sha256Hex(lower).substr(0, 24);
}

// Returns an empty string when the token cannot be made, signed or encoded, so callers must check
// for that.
std::string LocalIdentityProvider::issue(const std::string& email, std::int64_t now,
                                         std::int64_t lifetimeSeconds) const {
  jwt_t* raw = nullptr;
  if (jwt_new(&raw) != 0) return {};
  Jwt jwt(raw);
  jwt_add_header(jwt.get(), "kid", key_.kid.c_str());
  jwt_add_grant(jwt.get(), "iss", issuer_.c_str());
  jwt_add_grant(jwt.get(), "aud", audience_.c_str());
  jwt_add_grant(jwt.get(), "sub", subjectFor(email).c_str());
  jwt_add_grant(jwt.get(), "email", email.c_str());
  // Without this claim verify would return the identity with an empty email.
  jwt_add_grant_bool(jwt.get(), "email_verified", 1);
  jwt_add_grant_int(jwt.get(), "iat", static_cast<long>(now));
  // A lifetime above the verifier's maximum plus leeway, 7260 seconds by default, gives a token
  // that verify refuses when it is fresh; the default of 3600 is well within it.
  jwt_add_grant_int(jwt.get(), "exp", static_cast<long>(now + lifetimeSeconds));
  const auto* key = reinterpret_cast<const unsigned char*>(privateKeyPem_.data());
  if (jwt_set_alg(jwt.get(), JWT_ALG_ES256, key, static_cast<int>(privateKeyPem_.size())) != 0) return {};
  CText encoded(jwt_encode_str(jwt.get()));
  return encoded ? std::string(encoded.get()) : std::string();
}

}  // namespace vandrel::server
