#pragma once
// A TLS connection that sends bytes exactly as given, for requests no HTTP library would send
// (smuggling shapes, bodies past the limit, idle connections) and for cipher offers.

#include <openssl/ssl.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vandrel::server::test {

class RawTls {
 public:
  // `ciphers`: a TLS 1.2 cipher list to offer (and TLS 1.2 at most), or empty for the defaults.
  RawTls(std::uint16_t port, const std::filesystem::path& caFile, const std::string& ciphers = {});
  ~RawTls();
  RawTls(const RawTls&) = delete;
  RawTls& operator=(const RawTls&) = delete;

  bool connected() const { return ssl_ != nullptr; }
  bool send(const std::string& bytes);
  // Every byte until the server closes, or until nothing came for `quiet`.
  std::string readAll(std::chrono::milliseconds quiet = std::chrono::milliseconds(3000));
  // Whether the server closed the connection (EOF or a reset) within `wait`, reading what came.
  bool closedWithin(std::chrono::milliseconds wait);

 private:
  std::optional<std::string> readSome(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
};

}  // namespace vandrel::server::test
