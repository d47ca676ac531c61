#include "server/raw_tls.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace vandrel::server::test {

RawTls::RawTls(std::uint16_t port, const std::filesystem::path& caFile, const std::string& ciphers) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
  context_ = SSL_CTX_new(TLS_client_method());
  SSL_CTX_load_verify_locations(context_, caFile.c_str(), nullptr);
  SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
  if (!ciphers.empty()) {
    // The cipher list governs TLS 1.2 and below only; without this cap a TLS 1.3 handshake would
    // ignore it.
    SSL_CTX_set_max_proto_version(context_, TLS1_2_VERSION);
    SSL_CTX_set_cipher_list(context_, ciphers.c_str());
  }
  SSL* ssl = SSL_new(context_);
  SSL_set_fd(ssl, fd_);
  // Chain verification alone does not check whom the certificate is for; this requires it to name
  // the address.
  X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
  if (SSL_connect(ssl) != 1) {
    SSL_free(ssl);
    return;
  }
  ssl_ = ssl;
  // Reads never block past their own deadline (readSome).
  timeval slice{0, 100'000};
  // Half a record would otherwise block SSL_read; now it gives up after 100 ms and the loop looks
  // at the deadline again.
  setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
}

RawTls::~RawTls() {
  if (ssl_) SSL_free(ssl_);
  if (context_) SSL_CTX_free(context_);
  if (fd_ >= 0) ::close(fd_);
}

bool RawTls::send(const std::string& bytes) {
  return ssl_ && SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) > 0;
}

// Reads once, waiting at most until `deadline`: the bytes, "" for nothing yet, nullopt at the end.
std::optional<std::string> RawTls::readSome(std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Bytes OpenSSL has already decrypted are invisible to poll, so they are read without waiting.
    if (SSL_pending(ssl_) == 0) {
      pollfd fd{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) return std::string();
    }
    char chunk[16384];
    int n = SSL_read(ssl_, chunk, sizeof chunk);
    if (n > 0) return std::string(chunk, static_cast<std::size_t>(n));
    // Readable but no application data yet (a session ticket, half a record): wait on.
    int error = SSL_get_error(ssl_, n);
    if (error == SSL_ERROR_WANT_READ ||
        (error == SSL_ERROR_SYSCALL && (errno == EAGAIN || errno == EWOULDBLOCK)))
      continue;
    return std::nullopt;
  }
}

std::string RawTls::readAll(std::chrono::milliseconds quiet) {
  std::string out;
  while (ssl_) {
    // The wait starts anew after each chunk, unlike the single deadline in closedWithin.
    auto some = readSome(std::chrono::steady_clock::now() + quiet);
    if (!some || some->empty()) break;
    out += *some;
  }
  return out;
}

bool RawTls::closedWithin(std::chrono::milliseconds wait) {
  auto deadline = std::chrono::steady_clock::now() + wait;
  while (ssl_) {
    auto some = readSome(deadline);
    if (!some) return true;
    if (some->empty()) return false;
  }
  // A connection that was never established counts as closed.
  return true;
}

}  // namespace vandrel::server::test
