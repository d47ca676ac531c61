#pragma once
// The banner pictures the server hosts beside its API: GET /media/NAME.png from the data folder's
// media/ folder, NAME in lower-case letters, digits, "-" and "_" (so no path leaves the folder).
// A fresh folder is seeded with two pictures drawn here: the main menu's banner and the pitch's
// board.

#include <filesystem>
#include <optional>
#include <string_view>

#include "server/http/https_server.hpp"

namespace vandrel::server {

inline constexpr std::string_view kSeededBanner = "/media/banner.png";
inline constexpr std::string_view kSeededBoard = "/media/board.png";

// Whether `path` names a picture of the media folder ("/media/NAME.png").
bool isMediaPath(std::string_view path);

class MediaFiles {
 public:
  static constexpr std::size_t kMaxFileBytes = 8u << 20;

  // Seeds the two pictures that are missing from dataDir/media.
  explicit MediaFiles(std::filesystem::path dataDir);

  // Whether a request for `path` is this folder's to answer (it starts with "/media/").
  static bool handles(std::string_view path) { return path.starts_with("/media/"); }
  // The answer for a /media/ request, or nothing for any other path.
  std::optional<HttpResponse> dispatch(const HttpRequest& request) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace vandrel::server
