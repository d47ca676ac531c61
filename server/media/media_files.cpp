/*
 * Draws two pictures for a fresh media folder and answers GET requests for the PNG files in it.
 * The constructor writes the pictures that are missing, and dispatch reads a file anew for each
 * request it accepts, so a replaced picture is served without a restart. Both take only the file
 * name from a URL path, and isMediaPath decides which requested names reach the disk.
 */
#include "server/media/media_files.hpp"

#include <array>
#include <fstream>
#include <sstream>

#include "base/log.hpp"
#include "server/media/png_file.hpp"

namespace vandrel::server {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

template <typename ColourAt>
std::string drawn(int width, int height, ColourAt colourAt) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgba c = colourAt(x, y);
      rgba.insert(rgba.end(), c.begin(), c.end());
    }
  return encodePng(width, height, rgba);
}

// Mown stripes of a pitch with a ball: the main menu's banner, 3:1 as the slot is.
std::string bannerPicture() {
  constexpr int kWidth = 480, kHeight = 160;
  return drawn(kWidth, kHeight, [](int x, int y) {
    int dx = x - kWidth * 3 / 4, dy = y - kHeight / 2;
    // The ball's centre is (360, 80). Squared distances spare a root, and the ring test sees only
    // pixels the ball test let through, so the dark edge is 3 pixels wide.
    if (dx * dx + dy * dy < 40 * 40) return Rgba{250, 250, 250, 255};
    if (dx * dx + dy * dy < 43 * 43) return Rgba{30, 30, 30, 255};
    bool light = (x / 40) % 2 == 0;
    return light ? Rgba{60, 170, 80, 255} : Rgba{45, 140, 65, 255};
  });
}

// A pitch-side board: a dark field with a yellow band, wide as the boards on the gates.
std::string boardPicture() {
  constexpr int kWidth = 512, kHeight = 128;
  return drawn(kWidth, kHeight, [](int, int y) {
    if (y > kHeight / 3 && y < kHeight * 2 / 3) return Rgba{250, 200, 40, 255};
    return Rgba{20, 40, 110, 255};
  });
}

bool plainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}

HttpResponse text(int status, std::string body) {
  return HttpResponse{status, std::move(body), "text/plain; charset=utf-8"};
}

}  // namespace

bool isMediaPath(std::string_view path) {
  constexpr std::string_view kPrefix = "/media/", kSuffix = ".png";
  if (path.size() <= kPrefix.size() + kSuffix.size() || !path.starts_with(kPrefix) ||
      !path.ends_with(kSuffix))
    return false;
  return plainName(path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size()));
}

MediaFiles::MediaFiles(std::filesystem::path dataDir) : folder_(std::move(dataDir) / "media") {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  for (auto [path, draw] :
       {std::pair{kSeededBanner, &bannerPicture}, std::pair{kSeededBoard, &boardPicture}}) {
    // Joining the absolute /media/banner.png to folder_ would replace folder_, so only its last
    // component is used.
    auto file = folder_ / std::filesystem::path(path).filename();
    // An existing file is left as it is, so an operator's own banner.png survives a restart.
    if (std::filesystem::exists(file, error)) continue;
    std::ofstream out(file, std::ios::binary);
    out << draw();
    if (!out) base::logWarning("server", "cannot seed " + file.string());
  }
}

std::optional<HttpResponse> MediaFiles::dispatch(const HttpRequest& request) const {
  std::string_view target = request.target;
  std::string_view path = target.substr(0, target.find('?'));
  if (!path.starts_with("/media/")) return std::nullopt;
  if (request.method != "GET") return text(405, "method not allowed");
  if (!isMediaPath(path)) return text(404, "no such picture");
  auto file = folder_ / std::filesystem::path(path).filename();
  std::error_code error;
  // This also fails for a missing file, and it lets the size be checked before the whole file is
  // read into memory.
  auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxFileBytes) return text(404, "no such picture");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) return text(404, "no such picture");
  return HttpResponse{200, bytes.str(), "image/png"};
}

}  // namespace vandrel::server
