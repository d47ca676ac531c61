/*
 * Serves each picture from the finished ones if it can; otherwise fetch queues the callback and
 * sends a request only for the first asker. The completion decodes the body, keeps a success and
 * then calls the queue. Both maps sit in a shared state that the completion holds weakly.
 */
#include "engine/ui/picture_downloads.hpp"

#include <span>

namespace vandrel::engine::ui {

PictureDownloads::PictureDownloads(platform::GameServerLink& link, std::size_t maxBytes)
    : link_(link), maxBytes_(maxBytes), state_(std::make_shared<State>()) {}

PictureDownloads::~PictureDownloads() = default;

Result<void> PictureDownloads::checkLink(const std::string& link) {
  if (link.rfind("https://", 0) == 0 && link.size() > 8) return {};
  // A path on the server's origin; "//host" would name another host without a scheme.
  if (link.size() > 1 && link[0] == '/' && link[1] != '/') return {};
  return fail("picture link refused (neither https nor a path on the game server): " + link);
}

std::shared_ptr<const Picture> PictureDownloads::downloaded(const std::string& link) const {
  auto it = state_->pictures.find(link);
  return it == state_->pictures.end() ? nullptr : it->second;
}

Result<void> PictureDownloads::fetch(const std::string& link, Done done) {
  if (auto allowed = checkLink(link); !allowed.ok()) return allowed;
  if (auto picture = downloaded(link)) {
    if (done) done(PictureResult(picture));
    return {};
  }
  // Three asks before the answer make one request: only the first finds the link new, and its
  // completion runs all three callbacks.
  auto [waiting, first] = state_->waiting.try_emplace(link);
  waiting->second.push_back(std::move(done));
  if (!first) return {};
  std::weak_ptr<State> weak = state_;
  link_.send(
      "GET", link, {}, "",
      [weak, link](const platform::HttpResponse& r) {
        // If the owner went away meanwhile, its state went too, and the waiting callbacks are
        // dropped uncalled.
        auto state = weak.lock();
        if (!state) return;
        PictureResult result = fail("no answer");
        if (!r.answered())
          result = fail(r.transport);
        else if (r.status != 200)
          result = fail("HTTP status " + std::to_string(r.status));
        else
          result = decodePicture(
              link, std::span(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()));
        if (result.ok()) state->pictures[link] = result.value();
        // The entry is erased before any callback runs, so one that asks again after a failure
        // starts a new request instead of joining a finished one.
        std::vector<Done> waiters = std::move(state->waiting[link]);
        state->waiting.erase(link);
        for (Done& d : waiters)
          if (d) d(result);
      },
      maxBytes_);
  return {};
}

}  // namespace vandrel::engine::ui
