/*
 * Keeps a small certificate authority in the data folder and uses it to issue the server's TLS
 * certificate. prepareLocalTls loads the CA pair or makes one, then asks stillFits whether the
 * stored server pair can be used again; only if not does it issue a new one through
 * newCertificate. Keys and certificates pass between memory and disk as PEM text, and writeFile
 * replaces each file whole. OpenSSL objects live in owning pointers, where null means failure, and
 * sslError turns the library's queued error into the returned text.
 */
#include "server/tls/local_ca.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "server/folder_lock.hpp"

namespace vandrel::server {
namespace {

namespace fs = std::filesystem;

// Takes the OpenSSL free function as a template argument, so the deleter has no state and each
// owning pointer stays the size of a raw one. unique_ptr does not call it for null.
template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const {
    Free(p);
  }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;

constexpr long kDay = 24L * 3600L;

// Reports the oldest error in this thread's OpenSSL queue and then empties the queue, so a later
// failure cannot pick up a stale reason. With nothing queued the text ends in "unknown error".
std::string sslError(const std::string& what) {
  unsigned long code = ERR_get_error();
  char text[256] = "unknown error";
  if (code) ERR_error_string_n(code, text, sizeof text);
  ERR_clear_error();
  return what + ": " + text;
}

Key newKey() {
  return Key(EVP_EC_gen("P-256"));
}

// Builds one extension from OpenSSL's configuration syntax. The context supplies the issuer and
// subject certificates, which the key identifier extensions read their values from.
bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) return false;
  // X509_add_ext stores a copy, so ext is freed here whether or not the call succeeded; -1 appends
  // it at the end.
  bool ok = X509_add_ext(cert, ext, -1) == 1;
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself when issuer is null).
Cert newCertificate(EVP_PKEY* key, const std::string& commonName, long days, X509* issuer,
                    EVP_PKEY* issuerKey, const std::string& subjectAltNames) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) return nullptr;
  serial[0] &= 0x7f;  // a positive serial
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starts a day in the past, so a client whose clock runs a little behind does not reject a new
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kDay);
  // For 730 days this is 730 * 86400 = 63,072,000 seconds. The ten-year CA gives 315,360,000,
  // which still fits a 32-bit long.
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * kDay);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Vandrel local"),
                             -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // A self-signed certificate is its own signer, so its subject name has to be filled in before it
  // is copied as the issuer name.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

  // The order matters: the authority key identifier is copied from the signer's subject key
  // identifier, which for the CA is the one just added to this same certificate. The public key
  // must already be set, as "hash" is computed from it.
  bool ok = addExtension(cert.get(), signer, NID_subject_key_identifier, "hash") &&
            addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
  if (issuer) {
    ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE") &&
         addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature") &&
         addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth") &&
         addExtension(cert.get(), signer, NID_subject_alt_name, subjectAltNames);
  } else {
    // With pathlen:0 the CA can sign server certificates but no further CA below it.
    ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
         addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  // Signing comes last because the signature covers every field and extension set above. X509_sign
  // returns the signature's size, and 0 on failure.
  if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) return nullptr;
  return cert;
}

std::string toPem(X509* cert) {
  Bio bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), cert);
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  // data points into the BIO's own buffer, so the text is copied out before bio is destroyed.
  return std::string(data, static_cast<std::size_t>(size));
}

// No cipher is given, so the key is written unencrypted and the file's mode is what protects it;
// store this text with `secret` set.
std::string toPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

// Written beside the target and renamed over it, so a crash never leaves half a file; `secret`
// files are readable by their owner only.
bool writeFile(const fs::path& path, const std::string& text, bool secret) {
  fs::path temporary = path;
  temporary += ".new";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, secret ? 0600 : 0644);
  if (fd < 0) return false;
  // open() keeps the mode of a file that already existed.
  bool ok = ::fchmod(fd, secret ? 0600 : 0644) == 0;
  std::size_t done = 0;
  // write() may take only part of the text: if 600 of 1000 bytes go out, the next round sends the
  // remaining 400 from offset 600.
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so the target name never points at unwritten content.
  // fsync and close stand left of && so that both run even after an earlier failure.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  std::error_code error;
  if (ok) fs::rename(temporary, path, error);
  return ok && !error;
}

// A file that cannot be opened gives an empty string, which the PEM readers below turn into null.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The BIO reads pem in place without copying it. Only the first certificate is parsed, which in
// the chain file is the server's own.
Cert readCertificate(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

Key readKey(const std::string& pem) {
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  return Key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

bool isIpAddress(const std::string& host) {
  unsigned char buffer[sizeof(in6_addr)];
  return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// A server certificate from an earlier start that still fits: its own key, this CA, the host and
// a month of life left. Reused, so that server processes sharing the folder keep one pair.
bool stillFits(const TlsFiles& files, X509* caCert, const std::string& host) {
  if (!fs::exists(files.certificateChain) || !fs::exists(files.privateKey)) return false;
  Cert cert = readCertificate(readFile(files.certificateChain));
  Key key = readKey(readFile(files.privateKey));
  if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return false;
  // Fails for a certificate signed by an earlier CA, for example after the CA files were deleted
  // and made again.
  if (X509_verify(cert.get(), X509_get0_pubkey(caCert)) != 1) return false;
  std::time_t monthAhead = std::time(nullptr) + 30L * 24 * 3600;
  // X509_cmp_time returns 0 for a date it cannot parse, so <= 0 turns that down too. A 730-day
  // certificate is thus reused for roughly 700 days.
  if (X509_cmp_time(X509_get0_notAfter(cert.get()), &monthAhead) <= 0) return false;
  // A wildcard listening address is never written into the certificate, so there is no name to
  // compare.
  if (host.empty() || host == "0.0.0.0" || host == "::") return true;
  if (isIpAddress(host)) return X509_check_ip_asc(cert.get(), host.c_str(), 0) == 1;
  return X509_check_host(cert.get(), host.data(), host.size(), 0, nullptr) == 1;
}

}  // namespace

std::variant<TlsFiles, std::string> prepareLocalTls(const fs::path& dataDir, const std::string& host) {
  fs::path folder = dataDir / "tls";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);

  TlsFiles files{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
  fs::path caKeyFile = folder / "ca.key";
  // Taken before the first existence check and held until return, so checking, creating and
  // writing all happen under one lock.
  FolderLock lock(folder);

  Key caKey;
  Cert caCert;
  if (fs::exists(files.caCertificate) && fs::exists(caKeyFile)) {
    caCert = readCertificate(readFile(files.caCertificate));
    caKey = readKey(readFile(caKeyFile));
    // An unreadable CA is an error and is not replaced: clients that trust the old ca.pem would
    // reject anything a new one signed.
    if (!caCert || !caKey) return sslError("cannot read the CA in " + folder.string());
    if (X509_check_private_key(caCert.get(), caKey.get()) != 1)
      return "the CA key in " + folder.string() + " does not match its certificate";
  } else {
    caKey = newKey();
    if (!caKey) return sslError("cannot make the CA key");
    caCert = newCertificate(caKey.get(), "Vandrel local CA", 3650, nullptr, caKey.get(), "");
    if (!caCert) return sslError("cannot make the CA certificate");
    // The key first: a CA certificate without its key would be a dead end at the next start.
    if (!writeFile(caKeyFile, toPem(caKey.get()), true) ||
        !writeFile(files.caCertificate, toPem(caCert.get()), false))
      return "cannot write the CA into " + folder.string();
  }

  if (stillFits(files, caCert.get(), host)) return files;
  std::string names = "DNS:localhost,IP:127.0.0.1,IP:::1";
  // Adds the host only when it is a real name not already listed: "myhost" appends ",DNS:myhost",
  // while an IP literal gets the IP: prefix, since clients match addresses against IP entries.
  if (!host.empty() && host != "localhost" && host != "127.0.0.1" && host != "::1" && host != "0.0.0.0" &&
      host != "::")
    names += (isIpAddress(host) ? ",IP:" : ",DNS:") + host;
  Key serverKey = newKey();
  if (!serverKey) return sslError("cannot make the server key");
  Cert serverCert =
      newCertificate(serverKey.get(), "Vandrel game server", 730, caCert.get(), caKey.get(), names);
  if (!serverCert) return sslError("cannot make the server certificate");
  // If a crash falls between the two writes, the new key sits beside the old certificate;
  // stillFits sees the mismatch at the next start and a new pair is made.
  if (!writeFile(files.privateKey, toPem(serverKey.get()), true) ||
      !writeFile(files.certificateChain, toPem(serverCert.get()) + toPem(caCert.get()), false))
    return "cannot write the server certificate into " + folder.string();
  return files;
}

}  // namespace vandrel::server
