#include "server/http/https_server.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <boost/asio.hpp>
#include <boost/asio/experimental/as_tuple.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <openssl/ssl.h>
#include <sys/resource.h>

#include "server/auth/address_key.hpp"

namespace vandrel::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using PlainStream = beast::tcp_stream;

const std::string* HttpRequest::header(std::string_view lowerCaseName) const {
  auto it = headers.find(lowerCaseName);
  return it == headers.end() ? nullptr : &it->second;
}

namespace {

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

HttpRequest toRequest(const http::request<http::string_body>& in, const std::string& peer,
                      const std::string& peerKey) {
  HttpRequest out;
  out.method = std::string(in.method_string());
  out.target = std::string(in.target());
  for (const auto& field : in) out.headers[lowerCase(field.name_string())] = std::string(field.value());
  out.body = in.body();
  out.peer = peer;
  out.peerKey = peerKey;
  return out;
}

http::response<http::string_body> toBeast(const HttpResponse& in, unsigned version, bool keepAlive) {
  http::response<http::string_body> out;
  out.version(version);
  out.result(static_cast<unsigned>(in.status));
  out.set(http::field::content_type, in.contentType);
  out.set(http::field::cache_control, "no-store");
  out.keep_alive(keepAlive);
  out.body() = in.body;
  out.prepare_payload();
  return out;
}

std::string notAfterText(const X509* certificate) {
  std::string out;
  if (BIO* bio = BIO_new(BIO_s_mem())) {
    if (ASN1_TIME_print(bio, X509_get0_notAfter(certificate)) == 1) {
      char* data = nullptr;
      long size = BIO_get_mem_data(bio, &data);
      out.assign(data, static_cast<std::size_t>(size));
    }
    BIO_free(bio);
  }
  return out;
}

// The certificate chain and key of one TLS context, checked as an operator needs: the key must be
// the certificate's, and the certificate valid now.
std::variant<std::shared_ptr<ssl::context>, std::string> makeTlsContext(const HttpsServerOptions& o) {
  auto tls = std::make_shared<ssl::context>(ssl::context::tls_server);
  boost::system::error_code error;
  tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                       ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                   error);
  // TLS 1.2 with forward secrecy and AEAD ciphers only (TLS 1.3's suites are all AEAD); no
  // buffers kept on idle connections.
  SSL_CTX_set_cipher_list(tls->native_handle(),
                          "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
                          "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-AES128-GCM-SHA256:"
                          "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-CHACHA20-POLY1305");
  SSL_CTX_set_mode(tls->native_handle(), SSL_MODE_RELEASE_BUFFERS);
  tls->use_certificate_chain_file(o.certificateChainFile.string(), error);
  if (error) return "cannot read the certificate " + o.certificateChainFile.string() + ": " + error.message();
  std::string mismatch = "the private key " + o.privateKeyFile.string() +
                         " does not belong to the certificate " + o.certificateChainFile.string();
  tls->use_private_key_file(o.privateKeyFile.string(), ssl::context::pem, error);
  // OpenSSL compares the pair as it loads the key.
  if (error && error.message().find("mismatch") != std::string::npos) return mismatch;
  if (error) return "cannot read the private key " + o.privateKeyFile.string() + ": " + error.message();
  SSL_CTX* native = tls->native_handle();
  if (SSL_CTX_check_private_key(native) != 1) return mismatch;
  if (const X509* certificate = SSL_CTX_get0_certificate(native)) {
    if (X509_cmp_current_time(X509_get0_notAfter(certificate)) < 0)
      return "the certificate " + o.certificateChainFile.string() + " expired (" + notAfterText(certificate) +
             ")";
    if (X509_cmp_current_time(X509_get0_notBefore(certificate)) > 0)
      return "the certificate " + o.certificateChainFile.string() + " is not valid yet";
  }
  return tls;
}

// Only a final, single `chunked` is a body Beast reads as sent. Any other transfer coding (one it
// does not decode, a list, a look-alike) Beast takes as no body at all, and the body would then
// be read as the next request: such a request is refused whole.
bool transferCodingRefused(const http::request<http::string_body>& request) {
  std::vector<std::string> codings;
  auto [first, last] = request.equal_range(http::field::transfer_encoding);
  for (auto field = first; field != last; ++field) {
    std::string_view value = field->value();
    std::size_t start = 0;
    while (start <= value.size()) {
      auto end = value.find(',', start);
      if (end == std::string_view::npos) end = value.size();
      auto coding = value.substr(start, end - start);
      while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t')) coding.remove_prefix(1);
      while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t')) coding.remove_suffix(1);
      codings.push_back(lowerCase(coding));
      start = end + 1;
    }
  }
  return !codings.empty() && !(codings.size() == 1 && codings.front() == "chunked");
}

}  // namespace

struct HttpsServer::Impl {
  HttpsServerOptions options;
  RequestHandler handler;
  AsyncRequestHandler asyncHandler;  // when set, in place of `handler`
  // New connections take the current context; a reload swaps it, and the connections open keep
  // the one they started with (their stream holds it).
  mutable std::mutex tlsMutex;
  std::shared_ptr<ssl::context> tls;
  // Every open connection, so that stop() can close the idle ones at once: a client would
  // otherwise send its next request into a connection nobody reads and wait for its time-out.
  // `stream` and `idle` belong to the session's io thread; the list itself to `sessionsMutex`.
  // Declared before the io contexts, whose destruction ends the sessions still listed.
  struct Session {
    beast::tcp_stream* stream = nullptr;  // null once the session ended
    std::atomic<bool> idle = true;        // in the handshake or waiting for a request
    std::string peerKey;
    bool evicted = false;  // told to close to make room (under sessionsMutex)
  };
  mutable std::mutex sessionsMutex;
  std::list<std::shared_ptr<Session>> sessions;

  // Requests read whole whose answer is not yet written: stop() waits for them. Declared before
  // the io contexts, whose destruction ends the sessions that count here.
  std::atomic<int> answering{0};
  // Answers promised by the asynchronous handler and not yet given: their completions post to an
  // io context, so stop() lets none of them outlive it.
  std::atomic<int> promised{0};
  // One io context per io thread: a shared one makes every thread meet on its scheduler's lock.
  // A connection lives on one of them from accept to close, so it needs no strand.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::size_t nextContext = 0;  // the acceptor's own
  std::vector<std::thread> threads;
  std::atomic<bool> stopped{false};

  std::shared_ptr<ssl::context> currentTls() const {
    std::lock_guard lock(tlsMutex);
    return tls;
  }

  struct Registration {
    Impl& impl;
    std::list<std::shared_ptr<Session>>::iterator entry;
    Registration(Impl& owner, beast::tcp_stream& stream, std::string peerKey) : impl(owner) {
      auto session = std::make_shared<Session>();
      session->stream = &stream;
      session->peerKey = std::move(peerKey);
      std::lock_guard lock(impl.sessionsMutex);
      entry = impl.sessions.insert(impl.sessions.end(), std::move(session));
    }
    ~Registration() {
      std::lock_guard lock(impl.sessionsMutex);
      (*entry)->stream = nullptr;
      impl.sessions.erase(entry);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    Session& operator*() { return **entry; }
  };

  // On each session's io thread: an idle connection stops waiting and closes (TLS close_notify,
  // then the socket); one being answered closes after its answer (it carries `Connection: close`).
  void closeIdleSessions() {
    std::lock_guard lock(sessionsMutex);
    // A listed session is alive: it leaves the list under the same lock.
    for (const auto& session : sessions)
      asio::post(session->stream->get_executor(), [session] {
        if (session->stream && session->idle) session->stream->cancel();
      });
  }

  // Whether one more connection from `peerKey` fits. At a cap, the oldest idle connection (of that
  // address for its cap) is told to close and the new one takes its place; without an idle one
  // to close, the new connection is refused. Ones already told to close no longer count.
  bool admit(const std::string& peerKey) {
    std::lock_guard lock(sessionsMutex);
    std::size_t total = 0, fromPeer = 0;
    for (const auto& session : sessions) {
      if (session->evicted) continue;
      ++total;
      if (session->peerKey == peerKey) ++fromPeer;
    }
    auto makeRoom = [&](bool samePeer) {
      for (const auto& session : sessions)
        if (!session->evicted && session->idle && (!samePeer || session->peerKey == peerKey)) {
          session->evicted = true;
          asio::post(session->stream->get_executor(), [session] {
            if (session->stream && session->idle) session->stream->cancel();
          });
          return true;
        }
      return false;
    };
    if (fromPeer >= options.maxConnectionsPerAddress && !makeRoom(true)) return false;
    if (total >= options.maxConnections && !makeRoom(false)) return false;
    return true;
  }

  // After a refusal: our side is finished (FIN after the answer), and what the client still
  // sends is read and dropped, within bounds, so that closing does not reset the connection
  // under the answer.
  asio::awaitable<void> drainThenClose(beast::tcp_stream& tcpStream) {
    boost::system::error_code ignored;
    tcpStream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    tcpStream.expires_after(options.refusalDrainTime);
    std::vector<char> sink(16 * 1024);
    for (std::size_t drained = 0; drained < options.refusalDrainBytes;) {
      auto [error, n] = co_await tcpStream.async_read_some(asio::buffer(sink), kTuple);
      if (error) break;
      drained += n;
    }
    tcpStream.socket().close(ignored);
  }

  std::size_t openSessions() const {
    std::lock_guard lock(sessionsMutex);
    return sessions.size();
  }

  struct Answering {
    std::atomic<int>& count;
    explicit Answering(std::atomic<int>& c) : count(c) { ++count; }
    ~Answering() { --count; }
    Answering(const Answering&) = delete;
    Answering& operator=(const Answering&) = delete;
  };

  HttpResponse refusal(int status, std::string_view reason) const {
    if (options.refusal) return options.refusal(status, reason);
    return HttpResponse{status, std::string(reason), "text/plain"};
  }

  // Hands the request to the asynchronous handler; the session's coroutine resumes on its io
  // thread once the answer is given (the io contexts never run out of work while the server
  // runs). Only pointers go into the co_await expression: GCC 12 destroys temporaries of such an
  // expression twice, so none of them may own anything.
  asio::awaitable<HttpResponse> answerLater(HttpRequest* request, const asio::any_io_executor* executor) {
    co_return co_await asio::async_initiate<decltype(asio::use_awaitable), void(HttpResponse)>(
        [this, request, executor](auto resumeHandler) {
          using Resume = decltype(resumeHandler);
          struct Waiting {
            std::optional<Resume> resume;
          };
          auto waiting = std::make_shared<Waiting>(Waiting{std::move(resumeHandler)});
          ++promised;
          asyncHandler(std::move(*request), [this, waiting, to = *executor](MakeResponse make) {
            asio::post(to, [waiting, make = std::move(make)]() mutable {
              HttpResponse response;
              try {
                response = make();
              } catch (const std::exception&) {
                response = HttpResponse{503, "temporarily unavailable", "text/plain"};
              }
              // Taken out before it runs, as Asio does with every completion handler.
              Resume resume = std::move(*waiting->resume);
              waiting->resume.reset();
              std::move(resume)(std::move(response));
            });
            --promised;
          });
        },
        asio::use_awaitable);
  }

  template <class Stream>
  asio::awaitable<void> session(Stream stream, std::string peer, std::string peerKey,
                                std::shared_ptr<ssl::context> keptTls) {
    (void)keptTls;  // the context this connection's TLS state came from stays while it lives
    constexpr bool kTls = !std::is_same_v<Stream, PlainStream>;
    auto& tcpStream = beast::get_lowest_layer(stream);
    asio::any_io_executor executor = tcpStream.get_executor();
    Registration registration(*this, tcpStream, peerKey);
    auto& self = *registration;
    if (stopped) co_return;
    if constexpr (kTls) {
      tcpStream.expires_after(options.handshakeTimeout);
      auto [handshakeError] = co_await stream.async_handshake(ssl::stream_base::server, kTuple);
      if (handshakeError) co_return;
    }

    beast::flat_buffer buffer;
    while (!stopped) {
      http::request_parser<http::string_body> parser;
      parser.header_limit(static_cast<std::uint32_t>(options.maxHeaderBytes));
      parser.body_limit(options.maxBodyBytes);
      tcpStream.expires_after(options.idleTimeout);
      auto [readError, bytes] = co_await http::async_read(stream, buffer, parser, kTuple);
      (void)bytes;
      std::optional<HttpResponse> refused;
      if (readError == http::error::body_limit)
        refused = refusal(413, "request body too large");
      else if (readError == http::error::header_limit)
        refused = refusal(431, "request header too large");
      else if (readError == http::error::end_of_stream || readError == beast::error::timeout ||
               readError == asio::error::operation_aborted || readError == asio::ssl::error::stream_truncated)
        break;
      else if (readError && readError.category() == http::make_error_code(http::error::bad_target).category())
        refused = refusal(400, "malformed request");
      else if (readError)
        break;
      else if (transferCodingRefused(parser.get()))
        refused = refusal(400, "unsupported transfer coding");
      if (refused) {
        // The rest of the request is not read: answer and close.
        tcpStream.expires_after(options.writeTimeout);
        auto answer = toBeast(*refused, 11, false);
        auto [writeError, written] = co_await http::async_write(stream, answer, kTuple);
        (void)written;
        if (!writeError) co_await drainThenClose(tcpStream);
        co_return;
      }

      Answering inFlight(answering);
      self.idle = false;
      auto request = parser.release();
      HttpResponse response;
      if (asyncHandler) {
        HttpRequest handed = toRequest(request, peer, peerKey);
        response = co_await answerLater(&handed, &executor);
      } else
        response = handler(toRequest(request, peer, peerKey));
      bool keepAlive = request.keep_alive() && !stopped;
      auto answer = toBeast(response, request.version(), keepAlive);
      if (request.method() == http::verb::head) {
        // The answer to HEAD says how long the body would be and carries none.
        auto length = answer.body().size();
        answer.body().clear();
        answer.content_length(length);
      }
      tcpStream.expires_after(options.writeTimeout);
      auto [writeError, written] = co_await http::async_write(stream, answer, kTuple);
      (void)written;
      if (writeError || !keepAlive) break;
      self.idle = true;
      // An idle connection keeps no request-sized buffer.
      if (buffer.size() == 0) buffer.shrink_to_fit();
    }
    self.idle = false;
    if constexpr (kTls) {
      // While stopping, the peer's close_notify is not awaited long: ours has gone out first.
      tcpStream.expires_after(stopped ? std::chrono::milliseconds(200) : std::chrono::milliseconds(2000));
      co_await stream.async_shutdown(kTuple);
    } else {
      boost::system::error_code ignored;
      tcpStream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }
  }

  asio::awaitable<void> acceptLoop() {
    for (;;) {
      auto& target = *contexts[nextContext++ % contexts.size()];
      auto [error, socket] = co_await acceptor->async_accept(target, kTuple);
      if (error) {
        if (error == asio::error::operation_aborted || !acceptor->is_open()) co_return;
        // A connection that failed before it was ours, or no descriptor left: pause briefly
        // rather than spin on the error.
        asio::steady_timer pause(acceptor->get_executor(), std::chrono::milliseconds(50));
        co_await pause.async_wait(kTuple);
        continue;
      }
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto endpoint = socket.remote_endpoint(ignored);
      std::string peer = ignored ? std::string("?") : endpoint.address().to_string();
      std::string peerKey = addressKey(peer, options.ipv6PrefixBits);
      if (!admit(peerKey)) {
        socket.close(ignored);
        continue;
      }
      auto executor = socket.get_executor();
      if (options.plainHttp) {
        asio::co_spawn(executor,
                       session(PlainStream(std::move(socket)), std::move(peer), std::move(peerKey), nullptr),
                       asio::detached);
      } else {
        auto tlsNow = currentTls();
        asio::co_spawn(
            executor,
            session(TlsStream(std::move(socket), *tlsNow), std::move(peer), std::move(peerKey), tlsNow),
            asio::detached);
      }
    }
  }
};

HttpsServer::HttpsServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpsServer::~HttpsServer() {
  stop();
}

std::variant<std::unique_ptr<HttpsServer>, std::string> HttpsServer::start(HttpsServerOptions options,
                                                                           RequestHandler handler) {
  auto impl = std::make_unique<Impl>();
  impl->handler = std::move(handler);
  return startWith(std::move(impl), std::move(options));
}

std::variant<std::unique_ptr<HttpsServer>, std::string> HttpsServer::start(HttpsServerOptions options,
                                                                           AsyncRequestHandler handler) {
  auto impl = std::make_unique<Impl>();
  impl->asyncHandler = std::move(handler);
  return startWith(std::move(impl), std::move(options));
}

std::variant<std::unique_ptr<HttpsServer>, std::string> HttpsServer::startWith(std::unique_ptr<Impl> impl,
                                                                               HttpsServerOptions options) {
  impl->options = std::move(options);
  const auto& o = impl->options;

  if (!o.plainHttp) {
    auto tls = makeTlsContext(o);
    if (auto* message = std::get_if<std::string>(&tls)) return *message;
    impl->tls = std::get<std::shared_ptr<ssl::context>>(tls);
  }
  // Every connection is a descriptor: as many as the hard limit allows.
  if (rlimit limit{}; ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }

  int threads = std::max(1, o.ioThreads);
  for (int i = 0; i < threads; ++i) {
    // Each context is run by one thread only (the hint lets Asio keep that thread's own handlers
    // off the shared queue).
    impl->contexts.push_back(std::make_unique<asio::io_context>(1));
    impl->keepRunning.push_back(asio::make_work_guard(*impl->contexts.back()));
  }
  impl->acceptor = std::make_unique<tcp::acceptor>(*impl->contexts.front());

  boost::system::error_code error;
  auto address = asio::ip::make_address(o.host, error);
  if (error) return "not an IP address: " + o.host;
  tcp::endpoint endpoint(address, o.port);
  auto& acceptor = *impl->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return "cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + error.message();

  Impl* raw = impl.get();
  asio::co_spawn(*raw->contexts.front(), raw->acceptLoop(), asio::detached);
  for (auto& context : raw->contexts) raw->threads.emplace_back([io = context.get()] { io->run(); });
  return std::unique_ptr<HttpsServer>(new HttpsServer(std::move(impl)));
}

std::uint16_t HttpsServer::port() const {
  boost::system::error_code error;
  auto endpoint = impl_->acceptor->local_endpoint(error);
  return error ? 0 : endpoint.port();
}

std::optional<std::string> HttpsServer::reloadCertificate() {
  if (impl_->options.plainHttp) return std::nullopt;
  auto tls = makeTlsContext(impl_->options);
  if (auto* message = std::get_if<std::string>(&tls)) return *message;
  std::lock_guard lock(impl_->tlsMutex);
  impl_->tls = std::get<std::shared_ptr<ssl::context>>(tls);
  return std::nullopt;
}

std::size_t HttpsServer::openConnections() const {
  return impl_->openSessions();
}

void HttpsServer::stop() {
  if (!impl_ || impl_->stopped.exchange(true)) return;
  // The acceptor belongs to its io thread while it runs: close it there.
  asio::post(*impl_->contexts.front(), [impl = impl_.get()] {
    boost::system::error_code ignored;
    impl->acceptor->close(ignored);
  });
  impl_->closeIdleSessions();
  // Answers being written finish and their connections close, as do the idle ones.
  auto deadline = std::chrono::steady_clock::now() + impl_->options.stopGrace;
  while ((impl_->answering > 0 || impl_->openSessions() > 0) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A promised answer comes within the store's busy time-out; past this bound (a store that hangs)
  // the io contexts stop regardless.
  auto promisedDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (impl_->promised > 0 && std::chrono::steady_clock::now() < promisedDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  impl_->keepRunning.clear();
  for (auto& context : impl_->contexts) context->stop();
  for (auto& thread : impl_->threads)
    if (thread.joinable()) thread.join();
  impl_->threads.clear();
  // No thread runs the io contexts any more: the listening socket may be closed from here.
  boost::system::error_code ignored;
  impl_->acceptor->close(ignored);
}

}  // namespace vandrel::server
