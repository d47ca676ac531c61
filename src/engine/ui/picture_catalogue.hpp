#pragma once
// The game's pictures by identifier (avatars, chests, ball skins), made in code or read from
// image files.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "engine/ui/picture.hpp"

namespace vandrel::engine::ui {

class PictureCatalogue {
 public:
  // Adds or replaces the picture under its own id.
  void add(std::shared_ptr<const Picture> picture);
  // Reads a PNG or JPEG file into the catalogue; fails with the message when it cannot (nothing
  // changes).
  Result<void> addFile(std::string id, const std::string& path);
  // nullptr when there is none.
  std::shared_ptr<const Picture> find(std::string_view id) const;
  bool contains(std::string_view id) const { return find(id) != nullptr; }
  bool remove(std::string_view id);
  std::vector<std::string> ids() const;
  std::size_t size() const { return pictures_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Picture>, std::less<>> pictures_;
};

}  // namespace vandrel::engine::ui
