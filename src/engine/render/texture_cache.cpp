#include "engine/render/texture_cache.hpp"

#include "engine/gfx/texture.hpp"

namespace vandrel::engine::render {

const gfx::GlTexture& TextureCache::texture(const std::shared_ptr<const ui::Picture>& picture) {
  auto found = entries_.find(picture.get());
  // A new picture may reuse the address of one that is gone: the weak pointer tells them apart.
  if (found != entries_.end() && found->second.picture.lock() == picture) return found->second.texture;
  gfx::Image image(picture->width(), picture->height());
  std::copy(picture->pixels().begin(), picture->pixels().end(), image.data());
  Entry entry{picture, gfx::uploadTexture(image)};
  return entries_.insert_or_assign(picture.get(), std::move(entry)).first->second.texture;
}

void TextureCache::prune() {
  std::erase_if(entries_, [](const auto& item) { return item.second.picture.expired(); });
}

}  // namespace vandrel::engine::render
