/*
 * Makes P-256 keys and X.509 certificates with OpenSSL and writes them as PEM files. makeOutsideCa
 * leaves a self-signed CA on disk, and makeServerPair reads that certificate and key back to sign
 * a server certificate, so the CA has to be made first. Both fill a certificate, add its
 * extensions and sign last, because the signature covers everything set before it.
 */
#include "server/test_certificates.hpp"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vandrel::server::test {
namespace {

// OpenSSL objects must be released by the library's own functions, not by delete. Held this way
// they are also freed when addExtension throws.
struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

Key newKey() {
  return Key(EVP_EC_gen("P-256"));
}

// The context lets a value refer to the certificates: "hash" is computed from the subject's public
// key, and "keyid" is copied from the issuer's subject key identifier. Both must therefore be in
// place before the call.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error("bad extension");
  // X509_add_ext appends a copy (-1 means at the end), so the extension made here is still ours to
  // free.
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// Returns the certificate unsigned and without extensions; the caller adds both.
Cert newCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, long fromSeconds,
                    long untilSeconds, long serial) {
  Cert cert(X509_new());
  // The field counts from zero, so 2 means version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Both times are offsets from now: -60 and 86'400 give a certificate valid since a minute ago
  // and for a day to come.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), fromSeconds);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), untilSeconds);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
  // Without an issuer the certificate names itself, as a self-signed CA does. The name belongs to
  // the certificate and is not freed here.
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  return cert;
}

void writeKey(const std::filesystem::path& file, EVP_PKEY* key) {
  FILE* out = std::fopen(file.c_str(), "w");
  // No cipher and no passphrase: the key is written unencrypted, so readKey can load it without a
  // prompt.
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
}

void writeCertificates(const std::filesystem::path& file, std::initializer_list<X509*> certs) {
  FILE* out = std::fopen(file.c_str(), "w");
  for (X509* cert : certs) PEM_write_X509(out, cert);
  std::fclose(out);
}

Key readKey(const std::filesystem::path& file) {
  FILE* in = std::fopen(file.c_str(), "r");
  Key key(PEM_read_PrivateKey(in, nullptr, nullptr, nullptr));
  std::fclose(in);
  return key;
}

Cert readCertificate(const std::filesystem::path& file) {
  FILE* in = std::fopen(file.c_str(), "r");
  Cert cert(PEM_read_X509(in, nullptr, nullptr, nullptr));
  std::fclose(in);
  return cert;
}

}  // namespace

OutsideCa makeOutsideCa(const std::filesystem::path& dir, const std::string& name) {
  auto key = newKey();
  auto cert = newCertificate(key.get(), name + " test CA", nullptr, -60, 86'400, 1);
  addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // makeServerPair's authority key identifier is copied from this one.
  addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  X509_sign(cert.get(), key.get(), EVP_sha256());
  OutsideCa ca{dir / (name + "-ca.pem"), dir / (name + "-ca.key")};
  writeCertificates(ca.certificate, {cert.get()});
  writeKey(ca.key, key.get());
  return ca;
}

ServerPair makeServerPair(const std::filesystem::path& dir, const std::string& file, const OutsideCa& ca,
                          const std::string& dnsName, long fromSeconds, long untilSeconds) {
  auto caKey = readKey(ca.key);
  auto caCert = readCertificate(ca.certificate);
  auto key = newKey();
  // Shared by all calls in the process, so the first pair gets serial 101 and the next 102, clear
  // of the CA's own 1.
  static long serial = 100;
  auto cert = newCertificate(key.get(), dnsName, caCert.get(), fromSeconds, untilSeconds, ++serial);
  // Clients match the host name against this entry, as in DNS:a.example, rather than against the
  // common name.
  addExtension(cert.get(), caCert.get(), NID_subject_alt_name, ("DNS:" + dnsName).c_str());
  addExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth");
  addExtension(cert.get(), caCert.get(), NID_authority_key_identifier, "keyid");
  // Signed with the CA's key, while the certificate carries the new key made above.
  X509_sign(cert.get(), caKey.get(), EVP_sha256());
  ServerPair pair{dir / (file + ".pem"), dir / (file + ".key")};
  // The server's own certificate has to come first, since TLS sends the chain in that order.
  writeCertificates(pair.chain, {cert.get(), caCert.get()});
  writeKey(pair.key, key.get());
  return pair;
}

}  // namespace vandrel::server::test
