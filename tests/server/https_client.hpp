#pragma once
// A libcurl client for the endpoint tests: certificate checks on, trusting one CA file, one
// connection reused across requests as the game's client does.

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace vandrel::server::test {

struct Answer {
  CURLcode error = CURLE_OK;
  long status = 0;
  std::string body;
  long newConnections = 0;  // connections this request had to open (0: an old one was reused)

  nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

class HttpsClient {
 public:
  // Without a CA file the system's trust store is used (which does not know the server's CA).
  explicit HttpsClient(std::optional<std::filesystem::path> caFile);
  ~HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  // `headers` are sent as given; an empty value removes a header curl would add by itself.
  Answer send(const std::string& method, const std::string& url,
              const std::map<std::string, std::string>& headers, const std::string& body = {});
  // Connects to HOST:PORT at ADDRESS without asking DNS ("game.test:8443:127.0.0.1"), so a test
  // reaches a server by the name its certificate carries.
  void resolve(const std::string& hostPortAddress);

  // Waits until the server closes the connection the last request used (true), or `limit`
  // passes with it still open (false); also true when there is no open connection.
  bool waitUntilTheServerCloses(std::chrono::milliseconds limit);

 private:
  CURL* curl_;
  curl_slist* resolve_ = nullptr;
  std::optional<std::filesystem::path> caFile_;
};

}  // namespace vandrel::server::test
