#pragma once
// The server's own certificate authority in the data folder: made at first start (EC P-256, ten
// years) and kept; the server key and certificate it signs are made anew at every start (two
// years, names localhost, 127.0.0.1, ::1 and the listening host), so they never run out and always
// name the host the server listens on. Clients trust exactly ca.pem.

#include <filesystem>
#include <string>
#include <variant>

namespace vandrel::server {

struct TlsFiles {
  std::filesystem::path caCertificate;     // tls/ca.pem: what clients trust
  std::filesystem::path certificateChain;  // tls/server.pem: the server certificate, then the CA
  std::filesystem::path privateKey;        // tls/server.key (0600)
};

// Creates the folder's CA when missing and a fresh server certificate for `host`; the text says
// what failed.
std::variant<TlsFiles, std::string> prepareLocalTls(const std::filesystem::path& dataDir,
                                                    const std::string& host);

}  // namespace vandrel::server
