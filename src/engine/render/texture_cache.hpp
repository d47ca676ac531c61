#pragma once
// GL textures of the UI's pictures, made the first time a picture is drawn and dropped once
// nothing holds the picture any more.

#include <memory>
#include <unordered_map>

#include "engine/gfx/gl_objects.hpp"
#include "engine/ui/picture.hpp"

namespace vandrel::engine::render {

class TextureCache {
 public:
  const gfx::GlTexture& texture(const std::shared_ptr<const ui::Picture>& picture);
  // Forgets textures of pictures that are gone; once a frame.
  void prune();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const ui::Picture> picture;
    gfx::GlTexture texture;
  };
  std::unordered_map<const ui::Picture*, Entry> entries_;
};

}  // namespace vandrel::engine::render
