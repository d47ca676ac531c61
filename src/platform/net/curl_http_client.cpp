#include "platform/net/curl_http_client.hpp"

#include <curl/curl.h>

#include <list>
#include <mutex>
#include <vector>

namespace vandrel::platform {
namespace {

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpCompletion done;
  std::string body;
  bool oversized = false;
  char error[CURL_ERROR_SIZE] = {};
};

// Stops the transfer (curl then fails it) once the answer would pass its cap: a declared length
// over the cap is refused by curl before the body (CURLOPT_MAXFILESIZE_LARGE), an undeclared one
// here while it arrives, so no answer grows the game's memory past the cap.
size_t collect(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  std::size_t n = size * count;
  if (t.body.size() + n > t.request.maxAnswerBytes) {
    t.oversized = true;
    return 0;
  }
  t.body.append(data, n);
  return n;
}

// Several clients share one global initialisation, which has to come before the constructor's
// curl_multi_init().
void ensureGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Parts {
  CURLM* multi = nullptr;
  std::list<Transfer> transfers;  // stable addresses: curl holds pointers to them
  // After a transfer failed in transport, kept-alive connections are suspect (a server that
  // stopped answering can leave them open and silent): new requests connect afresh until one
  // is answered.
  bool freshConnections = false;

  // Frees the transfer and hands back its completion, to be called once curl is left alone.
  HttpCompletion finish(std::list<Transfer>::iterator it) {
    // The handle leaves the multi handle before it is cleaned up, and the header list is freed
    // last because the handle refers to it. The completion is moved out before erase() destroys
    // its node.
    curl_multi_remove_handle(multi, it->easy);
    curl_easy_cleanup(it->easy);
    curl_slist_free_all(it->headers);
    HttpCompletion done = std::move(it->done);
    transfers.erase(it);
    return done;
  }
};

CurlHttpClient::CurlHttpClient() : parts_(std::make_unique<Parts>()) {
  ensureGlobalInit();
  parts_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (Transfer& t : parts_->transfers) {
    curl_multi_remove_handle(parts_->multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
  }
  curl_multi_cleanup(parts_->multi);
}

void CurlHttpClient::send(HttpRequest request, HttpCompletion done) {
  Transfer& t = parts_->transfers.emplace_back();
  t.request = std::move(request);
  t.done = std::move(done);
  t.easy = curl_easy_init();
  const HttpRequest& r = t.request;
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, 30L);
  if (parts_->freshConnections) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxAnswerBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
  }
  // An empty "Expect:" keeps curl from waiting for a 100-continue on larger uploads; a header
  // named without a value ("Content-Type:") removes curl's own default for it.
  t.headers = curl_slist_append(t.headers, "Expect:");
  if (r.method == "POST" && !r.headers.count("Content-Type"))
    t.headers = curl_slist_append(t.headers, "Content-Type:");
  for (const auto& [name, value] : r.headers) {
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  if (CURLMcode added = curl_multi_add_handle(parts_->multi, e); added != CURLM_OK) {
    auto it = std::prev(parts_->transfers.end());
    HttpCompletion doneNow = std::move(it->done);
    curl_easy_cleanup(it->easy);
    curl_slist_free_all(it->headers);
    parts_->transfers.erase(it);
    if (doneNow) doneNow({0, {}, curl_multi_strerror(added)});
  }
}

void CurlHttpClient::pump() {
  int running = 0;
  curl_multi_perform(parts_->multi, &running);
  std::vector<std::pair<HttpCompletion, HttpResponse>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(parts_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    auto it = parts_->transfers.begin();
    while (it != parts_->transfers.end() && &*it != t) ++it;
    if (it == parts_->transfers.end()) continue;
    HttpResponse response;
    if (msg->data.result == CURLE_OK) {
      curl_easy_getinfo(it->easy, CURLINFO_RESPONSE_CODE, &response.status);
      response.body = std::move(it->body);
      parts_->freshConnections = false;
    } else if (it->oversized || msg->data.result == CURLE_FILESIZE_EXCEEDED) {
      response.transport =
          "the answer is larger than " + std::to_string(it->request.maxAnswerBytes) + " bytes";
      parts_->freshConnections = true;
    } else {
      response.transport = it->error[0] ? it->error : curl_easy_strerror(msg->data.result);
      parts_->freshConnections = true;
    }
    finished.emplace_back(parts_->finish(it), std::move(response));
  }
  // Completions may send new requests; they run after curl's message queue is read.
  for (auto& [done, response] : finished)
    if (done) done(response);
}

void CurlHttpClient::wait(std::chrono::milliseconds limit) {
  int ready = 0;
  // Only waits, and may return before the limit; data moves and completions run at the next
  // pump().
  curl_multi_poll(parts_->multi, nullptr, 0, static_cast<int>(limit.count()), &ready);
}

std::size_t CurlHttpClient::inFlight() const {
  // Finished transfers leave the list before their completions run, so a completion no longer
  // counts its own request.
  return parts_->transfers.size();
}

}  // namespace vandrel::platform
