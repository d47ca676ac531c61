#pragma once
// Pictures downloaded through the game's HTTP link (the banners): each link is fetched and decoded
// once per run, and every later ask for it gets the same picture. A link is an https address or a
// path starting with "/" on the game server's own origin; anything else is refused before a
// request goes out. The answer is capped while it arrives, and the connect and total time-outs
// are the link's.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/picture.hpp"
#include "platform/net/game_server_link.hpp"

namespace vandrel::engine::ui {

class PictureDownloads {
 public:
  using Done = std::function<void(const PictureResult&)>;

  // `link` must outlive the downloads still on their way (it owns their completions).
  PictureDownloads(platform::GameServerLink& link, std::size_t maxBytes);
  ~PictureDownloads();
  PictureDownloads(const PictureDownloads&) = delete;
  PictureDownloads& operator=(const PictureDownloads&) = delete;

  // Whether a picture may be fetched from `link`; the reason when it may not.
  static Result<void> checkLink(const std::string& link);

  // The picture of `link` once it has come this run, else nullptr.
  std::shared_ptr<const Picture> downloaded(const std::string& link) const;

  // Gets the picture at `link`: `done` runs from the link's pump with the picture or the reason it
  // failed (transport, status, size, not a picture we accept); at once when it is already here.
  // Asks for a link already on its way wait for that one download. A refused link fails here,
  // and `done` is not called. A failure is not kept: a later ask tries again.
  Result<void> fetch(const std::string& link, Done done);

 private:
  struct State {
    std::map<std::string, std::shared_ptr<const Picture>> pictures;
    std::map<std::string, std::vector<Done>> waiting;  // downloads on their way
  };

  platform::GameServerLink& link_;
  std::size_t maxBytes_;
  std::shared_ptr<State> state_;  // held weakly by the completions, so they outlive no owner
};

}  // namespace vandrel::engine::ui
