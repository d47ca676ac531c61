/*
 * Keeps shared pictures in a map ordered by id, so ids() comes out sorted. addFile loads the
 * picture before touching the map, then goes through add like any other.
 */
#include "engine/ui/picture_catalogue.hpp"

namespace vandrel::engine::ui {

void PictureCatalogue::add(std::shared_ptr<const Picture> picture) {
  if (!picture) return;
  // The id is copied out first because the picture itself is moved in the next call.
  std::string id = picture->id();
  pictures_.insert_or_assign(std::move(id), std::move(picture));
}

Result<void> PictureCatalogue::addFile(std::string id, const std::string& path) {
  auto loaded = loadPictureFile(std::move(id), path);
  if (!loaded.ok()) return fail(loaded.error());
  add(std::move(loaded).value());
  return ok();
}

std::shared_ptr<const Picture> PictureCatalogue::find(std::string_view id) const {
  auto it = pictures_.find(id);
  return it == pictures_.end() ? nullptr : it->second;
}

bool PictureCatalogue::remove(std::string_view id) {
  auto it = pictures_.find(id);
  if (it == pictures_.end()) return false;
  // Only the catalogue's share is dropped; an image still holding the picture keeps it alive.
  pictures_.erase(it);
  return true;
}

std::vector<std::string> PictureCatalogue::ids() const {
  std::vector<std::string> out;
  for (auto& [id, picture] : pictures_) out.push_back(id);
  return out;
}

}  // namespace vandrel::engine::ui
