#pragma once
// The desktop transport: libcurl's multi interface, one multi handle driven from the frame (no
// thread of its own), an easy handle per request. TLS peer and host checks stay on; redirects are
// not followed; only https is allowed.

#include <memory>

#include "platform/net/http_client.hpp"

namespace vandrel::platform {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void send(HttpRequest request, HttpCompletion done) override;
  void pump() override;
  void wait(std::chrono::milliseconds limit) override;
  std::size_t inFlight() const override;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vandrel::platform
