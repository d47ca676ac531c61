/*
 * Drives one curl easy handle for the whole life of the client, so an open connection and earlier
 * options carry over from one send() to the next. Each send() sets its own target, method, body
 * and output again, runs the transfer to its end and returns the result by value; a failed
 * transfer shows in `error`, not as an exception. resolve() has to come before the first send()
 * that needs the name. waitUntilTheServerCloses() looks at the connection the last send() left
 * open.
 */
#include "server/https_client.hpp"

#include <poll.h>

#include <cerrno>

namespace vandrel::server::test {
namespace {

// curl may call this several times for one body, so it appends. Returning any count but the one
// received would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

HttpsClient::HttpsClient(std::optional<std::filesystem::path> caFile)
    : curl_(curl_easy_init()), caFile_(std::move(caFile)) {}

HttpsClient::~HttpsClient() {
  // The handle goes first because it still refers to the resolve list, which curl does not copy.
  curl_easy_cleanup(curl_);
  curl_slist_free_all(resolve_);
}

void HttpsClient::resolve(const std::string& hostPortAddress) {
  resolve_ = curl_slist_append(resolve_, hostPortAddress.c_str());
  curl_easy_setopt(curl_, CURLOPT_RESOLVE, resolve_);
}

Answer HttpsClient::send(const std::string& method, const std::string& url,
                         const std::map<std::string, std::string>& headers, const std::string& body) {
  Answer answer;
  curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
  if (caFile_) curl_easy_setopt(curl_, CURLOPT_CAINFO, caFile_->c_str());
  curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, 20000L);
  curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &answer.body);
  if (method == "POST") {
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise curl
    // would stop at the first NUL in the body.
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl_, CURLOPT_COPYPOSTFIELDS, body.c_str());
  } else {
    curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
  }
  curl_slist* list = nullptr;
  // curl's own additions are taken out, so a test sends exactly its headers.
  list = curl_slist_append(list, "Content-Type:");
  list = curl_slist_append(list, "Accept:");
  list = curl_slist_append(list, "Expect:");
  for (const auto& [name, value] : headers) {
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    list = curl_slist_append(list, line.c_str());
  }
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, list);
  answer.error = curl_easy_perform(curl_);
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &answer.status);
  curl_easy_getinfo(curl_, CURLINFO_NUM_CONNECTS, &answer.newConnections);
  // The handle outlives this call, so it must let go of the list before the list is freed.
  curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(list);
  return answer;
}

bool HttpsClient::waitUntilTheServerCloses(std::chrono::milliseconds limit) {
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (curl_easy_getinfo(curl_, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD)
    return true;
  // The server's close arrives as its TLS close_notify and then the end of the stream; the end
  // is what tells that no further request can go on this connection.
  pollfd watched{socket, POLLRDHUP, 0};
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The time left is worked out anew each round, so a signal that interrupts poll() does not
    // extend the limit.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR))) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace vandrel::server::test
